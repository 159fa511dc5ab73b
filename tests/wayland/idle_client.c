// The application the tests' kiosk compositor runs: a Wayland client that
// shows nothing and stays connected until the compositor goes away (the
// compositor ends when its application does). The window under test comes
// and goes beside it as a client of its own.
#include <stdio.h>
#include <wayland-client.h>

int main(void)
{
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "idle_client: no Wayland display\n");
        return 1;
    }
    while (wl_display_dispatch(display) != -1) {}
    wl_display_disconnect(display);
    return 0;
}
