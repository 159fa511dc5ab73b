// The page's side of recorder_bridge.h: each call is handed to the object
// recorder_worker.js set as Module.keep.
mergeInto(LibraryManager.library, {
  verluhe_recorder_gif_start: function (colours, count) {
    Module.keep.gifStart(HEAPU8.slice(colours, colours + count * 3));
  },
  verluhe_recorder_progress: function (frame) {
    Module.keep.progress(frame);
  },
  verluhe_recorder_gif_image: function (left, top, width, height, pixels, transparentIndex, colours, count, delay) {
    Module.keep.gifImage(left, top, width, height, HEAPU8.subarray(pixels, pixels + width * height), transparentIndex,
                         count > 0 ? HEAPU8.slice(colours, colours + count * 3) : null, delay);
  },
  verluhe_recorder_picture: function (width, height, pixels, colours) {
    Module.keep.picture(width, height, HEAPU8.slice(pixels, pixels + width * height), HEAPU8.slice(colours, colours + 256 * 3));
  },
});
