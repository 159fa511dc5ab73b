// The page's picture drawn beside the page, once the monitor's look has been
// asked for: the look (look.js and its .wasm, the window's own code for it)
// makes each frame into as many pixels as the picture's box has, and the
// worker puts them on the canvas the page handed over (an OffscreenCanvas),
// so that the page's own thread only hands over the frame. Without the look
// the canvas is the 320 x 200 frame, as the page draws it.
// Once loaded it says {ready: true}, or {failure} where the look could not
// be had. Asked with {canvas} once, then {frame, crt, width, height} (the frame's
// RGBA bytes, the box in device pixels); answers each frame with {frame,
// width, height, busyMs}: its bytes back, for the next frame, the canvas's
// size and the worker's time spent drawing so far.
// Where the page cannot hand its canvas over it asks with {frame, ...,
// answerPicture: true} and gets the picture's bytes as {frame, picture,
// width, height}, to put on its canvas itself.
// {read: true} answers {shown, width, height}: the canvas's pixels as it
// holds them now (for the page's tests).
const SCREEN = { width: 320, height: 200 };
let looking;
try {
  importScripts('look.js');
  looking = createVerluheLook();
} catch (error) {
  looking = Promise.reject(error);
}
looking.then(() => postMessage({ ready: true }), (error) => postMessage({ failure: String(error) }));
let canvas = null;
let context = null;
let planned = '';  // the box the look is planned for
let busyMs = 0;    // time spent drawing frames

// The frame as the visitor sees it: in the look, or plain.
function picture(look, { frame, crt, width, height }) {
  const pixels = new Uint8ClampedArray(frame);
  if (!crt || width <= 0 || height <= 0) return new ImageData(pixels, SCREEN.width, SCREEN.height);
  if (planned !== `${width}x${height}`) {
    look._verluhe_look_plan(width, height);
    planned = `${width}x${height}`;
  }
  look.HEAPU8.set(pixels, look._verluhe_look_frame());
  const [lookWidth, lookHeight] = [look._verluhe_look_width(), look._verluhe_look_height()];
  const drawn = new Uint8ClampedArray(look.HEAPU8.buffer, look._verluhe_look_draw(), lookWidth * lookHeight * 4);
  return new ImageData(drawn, lookWidth, lookHeight);
}

onmessage = async ({ data }) => {
  const look = await looking;
  if (data.canvas) {
    canvas = data.canvas;
    context = canvas.getContext('2d', { alpha: false });
    return;
  }
  if (data.read) {
    const shown = context.getImageData(0, 0, canvas.width, canvas.height).data;
    postMessage({ shown, width: canvas.width, height: canvas.height }, [shown.buffer]);
    return;
  }
  const started = performance.now();
  const shown = picture(look, data);
  if (data.answerPicture) {
    const copy = shown.data.slice();
    busyMs += performance.now() - started;
    postMessage({ frame: data.frame, picture: copy, width: shown.width, height: shown.height, busyMs }, [data.frame, copy.buffer]);
    return;
  }
  if (canvas.width !== shown.width || canvas.height !== shown.height) {
    canvas.width = shown.width;
    canvas.height = shown.height;
  }
  context.putImageData(shown, 0, 0);
  busyMs += performance.now() - started;
  postMessage({ frame: data.frame, width: canvas.width, height: canvas.height, busyMs }, [data.frame]);
};
