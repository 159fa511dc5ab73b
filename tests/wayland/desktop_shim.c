// What a desktop compositor has and the kiosk compositor of the window's
// tests lacks, added to it from outside: loaded into cage with LD_PRELOAD,
// it stands in front of some of the wlroots calls cage makes and adds
//   - a virtual keyboard manager, each virtual keyboard handed to cage as
//     a new keyboard, so that a tool such as wtype types into the focused
//     window with its own keymap;
//   - an output scale, DESKTOP_SHIM_SCALE, given to each output before cage
//     first commits it;
//   - the list of shown windows, one a line in the order they were mapped,
//     each its title, a tab and its app id, rewritten whole into the file
//     DESKTOP_SHIM_WINDOWS whenever it changes;
//   - SIGUSR1 closing the window shown last, as a user closes a window
//     (the compositor asks the client to close its toplevel);
//   - each frame drawn by the compositor, as for a window on a desktop;
// and it keeps cage from starting an X server for X clients, so that the
// window under test finds only the Wayland display.
// It takes LD_PRELOAD out of the environment at once, so that nothing cage
// starts loads it too.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-server-core.h>
#include <wlr/backend.h>
#include <wlr/types/wlr_buffer.h>
#include <wlr/types/wlr_input_device.h>
#include <wlr/types/wlr_output.h>
#include <wlr/types/wlr_virtual_keyboard_v1.h>
#include <wlr/types/wlr_xdg_shell.h>
#include <wlr/util/log.h>
#include <wlr/xwayland.h>

struct shown_window {
    struct wlr_xdg_surface* surface;
    struct wl_list link;  // shim.windows, while mapped
    struct wl_listener map;
    struct wl_listener unmap;
    struct wl_listener destroy;
    struct wl_listener set_title;
    struct wl_listener set_app_id;
};

static struct {
    struct wlr_backend* backend;
    float scale;
    struct wl_list windows;
    struct wl_listener new_output;
    struct wl_listener new_virtual_keyboard;
    struct wl_listener new_surface;
} shim;

__attribute__((constructor)) static void shim_init(void)
{
    unsetenv("LD_PRELOAD");
    wl_list_init(&shim.windows);
    const char* scale = getenv("DESKTOP_SHIM_SCALE");
    shim.scale = scale ? strtof(scale, NULL) : 0.0f;
}

static void write_window_list(void)
{
    const char* path = getenv("DESKTOP_SHIM_WINDOWS");
    if (!path) return;
    char partial[4096];
    if (snprintf(partial, sizeof partial, "%s.partial", path) >= (int)sizeof partial) return;
    FILE* file = fopen(partial, "w");
    if (!file) {
        wlr_log(WLR_ERROR, "desktop shim: cannot write %s", partial);
        return;
    }
    struct shown_window* window;
    wl_list_for_each(window, &shim.windows, link)
    {
        const char* title = window->surface->toplevel->title;
        const char* app_id = window->surface->toplevel->app_id;
        fprintf(file, "%s\t%s\n", title ? title : "", app_id ? app_id : "");
    }
    // Whole or not at all: a reader never sees half a list.
    if (fclose(file) != 0 || rename(partial, path) != 0) wlr_log(WLR_ERROR, "desktop shim: cannot write %s", path);
}

static void handle_set_name(struct wl_listener* listener, void* data)
{
    (void)listener;
    (void)data;
    write_window_list();
}

static void handle_map(struct wl_listener* listener, void* data)
{
    (void)data;
    struct shown_window* window = wl_container_of(listener, window, map);
    if (window->surface->role != WLR_XDG_SURFACE_ROLE_TOPLEVEL) return;
    wl_list_insert(shim.windows.prev, &window->link);
    window->set_title.notify = handle_set_name;
    wl_signal_add(&window->surface->toplevel->events.set_title, &window->set_title);
    window->set_app_id.notify = handle_set_name;
    wl_signal_add(&window->surface->toplevel->events.set_app_id, &window->set_app_id);
    write_window_list();
}

static void forget_window(struct shown_window* window)
{
    if (wl_list_empty(&window->link)) return;
    wl_list_remove(&window->link);
    wl_list_init(&window->link);
    wl_list_remove(&window->set_title.link);
    wl_list_remove(&window->set_app_id.link);
    write_window_list();
}

static void handle_unmap(struct wl_listener* listener, void* data)
{
    (void)data;
    struct shown_window* window = wl_container_of(listener, window, unmap);
    forget_window(window);
}

static void handle_destroy(struct wl_listener* listener, void* data)
{
    (void)data;
    struct shown_window* window = wl_container_of(listener, window, destroy);
    forget_window(window);
    wl_list_remove(&window->map.link);
    wl_list_remove(&window->unmap.link);
    wl_list_remove(&window->destroy.link);
    free(window);
}

static void handle_new_surface(struct wl_listener* listener, void* data)
{
    (void)listener;
    struct wlr_xdg_surface* surface = data;
    struct shown_window* window = calloc(1, sizeof *window);
    if (!window) return;
    window->surface = surface;
    wl_list_init(&window->link);
    window->map.notify = handle_map;
    wl_signal_add(&surface->events.map, &window->map);
    window->unmap.notify = handle_unmap;
    wl_signal_add(&surface->events.unmap, &window->unmap);
    window->destroy.notify = handle_destroy;
    wl_signal_add(&surface->events.destroy, &window->destroy);
}

static int close_shown_window(int signal_number, void* data)
{
    (void)signal_number;
    (void)data;
    if (wl_list_empty(&shim.windows)) return 0;
    struct shown_window* last = wl_container_of(shim.windows.prev, last, link);
    wlr_xdg_toplevel_send_close(last->surface);
    return 0;
}

// A virtual keyboard is a keyboard like any other: cage gives it its seat.
static void handle_new_virtual_keyboard(struct wl_listener* listener, void* data)
{
    (void)listener;
    struct wlr_virtual_keyboard_v1* keyboard = data;
    wl_signal_emit(&shim.backend->events.new_input, &keyboard->input_device);
}

static void handle_new_output(struct wl_listener* listener, void* data)
{
    (void)listener;
    struct wlr_output* output = data;
    if (shim.scale > 0.0f) wlr_output_set_scale(output, shim.scale);
}

// The function this library stands in front of, wlroots' own.
static void next_definition(const char* name, void* function, size_t size)
{
    void* found = dlsym(RTLD_NEXT, name);
    memcpy(function, &found, size);
}

struct wlr_backend* wlr_backend_autocreate(struct wl_display* display)
{
    struct wlr_backend* (*real)(struct wl_display*) = NULL;
    next_definition("wlr_backend_autocreate", &real, sizeof real);
    struct wlr_backend* backend = real ? real(display) : NULL;
    if (!backend) return NULL;
    shim.backend = backend;

    // Before cage's own listener: the scale is pending when cage commits.
    shim.new_output.notify = handle_new_output;
    wl_signal_add(&backend->events.new_output, &shim.new_output);

    struct wlr_virtual_keyboard_manager_v1* keyboards = wlr_virtual_keyboard_manager_v1_create(display);
    if (keyboards) {
        shim.new_virtual_keyboard.notify = handle_new_virtual_keyboard;
        wl_signal_add(&keyboards->events.new_virtual_keyboard, &shim.new_virtual_keyboard);
    }
    wl_event_loop_add_signal(wl_display_get_event_loop(display), SIGUSR1, close_shown_window, NULL);
    return backend;
}

struct wlr_xdg_shell* wlr_xdg_shell_create(struct wl_display* display)
{
    struct wlr_xdg_shell* (*real)(struct wl_display*) = NULL;
    next_definition("wlr_xdg_shell_create", &real, sizeof real);
    struct wlr_xdg_shell* shell = real ? real(display) : NULL;
    if (!shell) return NULL;
    shim.new_surface.notify = handle_new_surface;
    wl_signal_add(&shell->events.new_surface, &shim.new_surface);
    return shell;
}

// The compositor draws the shown window into the output's picture each
// frame, as a desktop compositor draws a window that is not fullscreen.
// Cage would rather hand a lone window's own buffer to the output, and on
// the headless output screenshots then keep an early picture of it; that
// buffer is not attached and the commit after it is refused, so cage
// draws the frame instead.
static struct wlr_output* refused_output;

void wlr_output_attach_buffer(struct wlr_output* output, struct wlr_buffer* buffer)
{
    if (wlr_client_buffer_get(buffer)) {
        refused_output = output;
        return;
    }
    void (*real)(struct wlr_output*, struct wlr_buffer*) = NULL;
    next_definition("wlr_output_attach_buffer", &real, sizeof real);
    if (real) real(output, buffer);
}

bool wlr_output_commit(struct wlr_output* output)
{
    if (output == refused_output) {
        refused_output = NULL;
        return false;
    }
    bool (*real)(struct wlr_output*) = NULL;
    next_definition("wlr_output_commit", &real, sizeof real);
    return real && real(output);
}

// An X server for X clients that never starts: cage wants one, and its
// lazy one would hold an X display number and leave its lock file behind
// when the compositor is ended at once.
struct wlr_xwayland* wlr_xwayland_create(struct wl_display* display, struct wlr_compositor* compositor, bool lazy)
{
    (void)lazy;
    struct wlr_xwayland* none = calloc(1, sizeof *none);
    if (!none) return NULL;
    none->display_name = "";
    none->wl_display = display;
    none->compositor = compositor;
    wl_signal_init(&none->events.ready);
    wl_signal_init(&none->events.new_surface);
    wl_signal_init(&none->events.remove_startup_info);
    return none;
}

void wlr_xwayland_destroy(struct wlr_xwayland* none) { free(none); }

void wlr_xwayland_set_seat(struct wlr_xwayland* none, struct wlr_seat* seat) { none->seat = seat; }

void wlr_xwayland_set_cursor(struct wlr_xwayland* none, uint8_t* pixels, uint32_t stride, uint32_t width, uint32_t height,
                             int32_t hotspot_x, int32_t hotspot_y)
{
    (void)none;
    (void)pixels;
    (void)stride;
    (void)width;
    (void)height;
    (void)hotspot_x;
    (void)hotspot_y;
}
