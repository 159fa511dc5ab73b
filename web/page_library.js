// The page's side of page_bridge.h: each call is handed to the page's script
// (the object it set as Module.page before the first run).
mergeInto(LibraryManager.library, {
  verluhe_page_draw: function (rgba) {
    Module.page.draw(HEAPU8.subarray(rgba, rgba + 320 * 200 * 4));
  },
  verluhe_page_log_frame: function (frame, formation, rgb, size) {
    Module.page.logFrame(frame, formation, HEAPU8.subarray(rgb, rgb + size));
  },
  verluhe_page_formation: function (frame, formation) {
    Module.page.formation(frame, formation);
  },
  verluhe_page_show_text: function (cells, textColours, cursorRow, cursorColumn) {
    Module.page.showText(HEAPU16.slice(cells >> 1, (cells >> 1) + 80 * 25),
                         HEAPU8.slice(textColours, textColours + 16 * 3), cursorRow, cursorColumn);
  },
  verluhe_page_input_taken: function (frame, character, scanCode, isBreak) {
    Module.page.inputTaken(frame, character, scanCode, isBreak !== 0);
  },
  verluhe_page_paused: function (paused) {
    Module.page.paused(paused !== 0);
  },
  verluhe_page_screenshot: function (frame) {
    Module.page.screenshot(frame);
  },
  verluhe_page_ended: function (exitCode, stopMessage) {
    Module.page.ended(exitCode, UTF8ToString(stopMessage));
  },
  verluhe_page_now: function () {
    return performance.now();
  },
  verluhe_page_wait: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.wait(milliseconds, wakeUp);
    });
  },
});
