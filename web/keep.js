// Keeps a run as a file. The recorder plays the run's keys again, from its
// replay link, beside the page (recorder_worker.js), and answers with the
// GIF's bytes or one frame's picture, which fast-png writes as an indexed
// PNG here. The page loads this module, and what it loads, only when first
// asked.

// The scale of a picture: 640 x 480, the 4:3 picture as --scale-png 2 writes it.
const PICTURE_SCALE = 2;

let worker = null;
let asked = 0;
const waiting = new Map();  // request id -> {resolve, reject, progress}

function ask(request, progress) {
  if (!worker) {
    worker = new Worker('recorder_worker.js');
    worker.onmessage = ({ data }) => {
      const request = waiting.get(data.id);
      if (!request) return;  // the answer to a request given up
      if (data.progress !== undefined) {
        request.progress?.(data.progress);
        return;
      }
      const { resolve, reject } = request;
      waiting.delete(data.id);
      if (data.error) reject(new Error(data.error));
      else resolve(data);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      for (const { reject } of waiting.values()) reject(new Error(event.message || 'the recorder did not load'));
      waiting.clear();
      worker = null;
    };
  }
  asked += 1;
  const id = asked;
  return new Promise((resolve, reject) => {
    waiting.set(id, { resolve, reject, progress });
    worker.postMessage({ id, ...request });
  });
}

// Gives up everything asked and not yet answered: the recorder stops where
// it is (it is loaded afresh when next asked) and each request rejects with
// `reason`.
export function cancel(reason) {
  if (!worker) return;
  worker.terminate();
  worker = null;
  for (const { reject } of waiting.values()) reject(reason);
  waiting.clear();
}

// The run of `query` up to frame `lastFrame` (0: all of it) as the bytes of
// a looping GIF; `progress(frame)` hears now and then how far it has come.
export async function makeGif(query, lastFrame, progress) {
  return (await ask({ what: 'gif', query, lastFrame }, progress)).bytes;
}

// Frame `frame` of the run of `query` as the bytes of an indexed PNG, 4:3.
export async function makePng(query, frame) {
  const [{ picture }, { encode }] = await Promise.all([ask({ what: 'frame', query, frame, scale: PICTURE_SCALE }), import('fast-png')]);
  // The palette ends at the highest entry the picture uses, as in the program's own PNGs.
  let entries = 1;
  for (const index of picture.pixels) if (index >= entries) entries = index + 1;
  const colours = Array.from({ length: entries }, (_, i) => [picture.colours[i * 3], picture.colours[i * 3 + 1], picture.colours[i * 3 + 2]]);
  return encode({ width: picture.width, height: picture.height, data: picture.pixels, depth: 8, channels: 1, palette: colours });
}
