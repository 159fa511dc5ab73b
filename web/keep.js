// Keeps a run as a file: the recorder (recorder.js and its .wasm) plays the
// run's keys again, from its replay link, and hands over the GIF's images
// or one frame's picture; omggif writes the GIF and fast-png the indexed PNG.
// The page loads this module, and what it loads, only when first asked.

// The scale of a picture: 640 x 480, the 4:3 picture as --scale-png 2 writes it.
const PICTURE_SCALE = 2;
const SCREEN = { width: 320, height: 200 };

function loadScript(src) {
  return new Promise((loaded, failed) => {
    const script = document.createElement('script');
    script.src = src;
    script.onload = loaded;
    script.onerror = () => failed(new Error(`${src} did not load`));
    document.head.append(script);
  });
}

let recorder = null;
async function theRecorder() {
  recorder ??= Promise.all([loadScript('recorder.js'), loadScript('lib/omggif.js')])
    .then(() => window.createVerluheRecorder({ keep: {} }));
  return recorder;
}

// Hands the recorder the run's settings, from the query of its replay link.
function setUp(program, query) {
  program._verluhe_recorder_reset();
  for (const [name, value] of new URLSearchParams(query)) {
    if (program.ccall('verluhe_recorder_setting', 'number', ['string', 'string'], [name, value]) !== 0) {
      throw new Error(`?${name}=${value}: not a valid setting`);
    }
  }
}

const palette = (bytes) => Array.from({ length: bytes.length / 3 }, (_, i) => (bytes[i * 3] << 16) | (bytes[i * 3 + 1] << 8) | bytes[i * 3 + 2]);

// The GIF is written image by image as the recorder hands them over, so
// that a long run needs room only for the file itself: each image goes
// through a writer of its own, and only what it wrote after the file's
// header is kept.
class GifFile {
  constructor(fileColours) {
    this.options = { palette: fileColours, loop: 0 };
    this.scratch = new Uint8Array(4096);
    const header = new window.GifWriter(this.scratch, SCREEN.width, SCREEN.height, this.options);
    this.headerLength = header.end() - 1;  // without the trailer
    this.chunks = [this.scratch.slice(0, this.headerLength)];
  }

  add({ left, top, width, height, pixels, transparentIndex, colours, delay }) {
    // Room for the worst an image's codes can take: 12 bits a pixel, the
    // block lengths, its colour table and headers.
    const room = this.headerLength + 1024 + width * height * 2 + (colours ? colours.length * 3 : 0);
    if (this.scratch.length < room) this.scratch = new Uint8Array(room);
    const writer = new window.GifWriter(this.scratch, SCREEN.width, SCREEN.height, this.options);
    const options = { delay, disposal: 1 };
    if (colours) options.palette = colours;
    if (transparentIndex >= 0) options.transparent = transparentIndex;
    writer.addFrame(left, top, width, height, pixels, options);
    this.chunks.push(this.scratch.slice(this.headerLength, writer.end() - 1));
  }

  bytes() {
    const chunks = [...this.chunks, Uint8Array.of(0x3b)];  // the trailer
    const bytes = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }
}

// The run of `query` up to frame `lastFrame` (0: all of it) as the bytes of a looping GIF.
export async function makeGif(query, lastFrame) {
  const program = await theRecorder();
  setUp(program, query);
  let file = null;
  program.keep.gifStart = (colours) => { file = new GifFile(palette(colours)); };
  program.keep.gifImage = (left, top, width, height, pixels, transparentIndex, colours, delay) => {
    file.add({ left, top, width, height, pixels, transparentIndex, colours: colours && palette(colours), delay });
  };
  program._verluhe_recorder_gif(lastFrame);
  return file.bytes();
}

// Frame `frame` of the run of `query` as the bytes of an indexed PNG, 4:3.
export async function makePng(query, frame) {
  const program = await theRecorder();
  setUp(program, query);
  let picture = null;
  program.keep.picture = (width, height, pixels, colours) => { picture = { width, height, pixels, colours }; };
  program._verluhe_recorder_frame(frame, PICTURE_SCALE);
  if (!picture) throw new Error(`the run has no frame ${frame}`);
  const { encode: encodePng } = await import('fast-png');
  const colours = Array.from({ length: 256 }, (_, i) => [picture.colours[i * 3], picture.colours[i * 3 + 1], picture.colours[i * 3 + 2]]);
  return encodePng({ width: picture.width, height: picture.height, data: picture.pixels, depth: 8, channels: 1, palette: colours });
}
