// The page's recorder at work beside the page, so that the show goes on
// playing while a GIF is made: it plays a run's keys again (recorder.js and
// its .wasm) and answers with the GIF's bytes, written with omggif, or with
// one frame's picture for the page to write as a PNG.
// Asked with {id, what: 'gif', query, lastFrame} or {id, what: 'frame',
// query, frame, scale}; answers {id, bytes}, {id, picture} or {id, error},
// and while a GIF is made, {id, progress} now and then: the frames played.
importScripts('recorder.js', 'lib/omggif.js');

const SCREEN = { width: 320, height: 200 };
// How often, at most, the page hears how far a GIF has come.
const PROGRESS_MS = 100;

const palette = (bytes) => Array.from({ length: bytes.length / 3 }, (_, i) => (bytes[i * 3] << 16) | (bytes[i * 3 + 1] << 8) | bytes[i * 3 + 2]);

// The GIF is written image by image as the recorder hands them over, so
// that a long run needs room only for the file itself: each image goes
// through a writer of its own, and only what it wrote after the file's
// header is kept.
class GifFile {
  constructor(fileColours) {
    this.options = { palette: fileColours, loop: 0 };
    this.scratch = new Uint8Array(4096);
    const header = new GifWriter(this.scratch, SCREEN.width, SCREEN.height, this.options);
    this.headerLength = header.end() - 1;  // without the trailer
    this.chunks = [this.scratch.slice(0, this.headerLength)];
  }

  add(left, top, width, height, pixels, transparentIndex, colours, delay) {
    // Room for the worst an image's codes can take: 12 bits a pixel, the
    // block lengths, its colour table and headers.
    const room = this.headerLength + 1024 + width * height * 2 + (colours ? colours.length * 3 : 0);
    if (this.scratch.length < room) this.scratch = new Uint8Array(room);
    const writer = new GifWriter(this.scratch, SCREEN.width, SCREEN.height, this.options);
    const options = { delay, disposal: 1 };
    if (colours) options.palette = palette(colours);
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

const recorder = createVerluheRecorder({ keep: {} });

// The exit code of a run that failed in the program itself (its one line says why).
const EXIT_PORT_FAILURE = 1;

// Hands the recorder one setting on its heap (never its small C stack), with
// the lengths in bytes: whether it was taken.
function giveSetting(program, name, value) {
  const encoder = new TextEncoder();
  const nameBytes = encoder.encode(name);
  const valueBytes = encoder.encode(value);
  const at = program._malloc(nameBytes.length + valueBytes.length + 1);
  if (!at) throw new Error('the recorder has no room for the setting');
  try {
    program.HEAPU8.set(nameBytes, at);
    program.HEAPU8.set(valueBytes, at + nameBytes.length);
    return program._verluhe_recorder_setting(at, nameBytes.length, at + nameBytes.length, valueBytes.length) === 0;
  } finally {
    program._free(at);
  }
}

// Hands the recorder the run's settings, from the query of its replay link.
function setUp(program, query) {
  program._verluhe_recorder_reset();
  for (const [name, value] of new URLSearchParams(query)) {
    if (!giveSetting(program, name, value)) throw new Error(`?${name}=${value.slice(0, 60)}: not a setting of a run`);
  }
}

// A run that failed inside the recorder makes no file.
function played(program, exitCode) {
  if (exitCode === EXIT_PORT_FAILURE) throw new Error(program.UTF8ToString(program._verluhe_recorder_failure()) || 'the run failed');
}

function makeGif(program, { id, query, lastFrame }) {
  setUp(program, query);
  let file = null;
  let toldAt = 0;
  program.keep.progress = (frame) => {
    const now = performance.now();
    if (now - toldAt < PROGRESS_MS) return;
    toldAt = now;
    postMessage({ id, progress: frame });
  };
  program.keep.gifStart = (colours) => { file = new GifFile(palette(colours)); };
  program.keep.gifImage = (...image) => file.add(...image);
  played(program, program._verluhe_recorder_gif(lastFrame));
  return file.bytes();
}

function takeFrame(program, { query, frame, scale }) {
  setUp(program, query);
  let picture = null;
  program.keep.progress = () => {};
  program.keep.picture = (width, height, pixels, colours) => { picture = { width, height, pixels, colours }; };
  played(program, program._verluhe_recorder_frame(frame, scale));
  if (!picture) throw new Error(`the run has no frame ${frame}`);
  return picture;
}

onmessage = async ({ data }) => {
  try {
    const program = await recorder;
    if (data.what === 'gif') {
      const bytes = makeGif(program, data);
      postMessage({ id: data.id, bytes }, [bytes.buffer]);
    } else {
      const picture = takeFrame(program, data);
      postMessage({ id: data.id, picture }, [picture.pixels.buffer]);
    }
  } catch (error) {
    postMessage({ id: data.id, error: String(error.message ?? error) });
  }
};
