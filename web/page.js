// The page around the show: loads the program, hands it the settings of the
// address, draws its frames, forwards keys, clicks and breaks, keeps the
// frame log, shows the text screen at the end and plays again on request;
// it shows the picture plain or in the monitor's look (?crt=1, the CRT button;
// drawn by look_worker.js beside the page, loaded only when asked);
// it gives a link that plays the run again and keeps the run as a GIF or a
// frame as a PNG (with its progress, and a way to give it up). It says what
// the show waits for (a key, in the flicker), that it is held (paused), and
// what a shared run replays. Everything the show does happens in the
// program; this only connects it.
import { characterOf } from './code_page.js';
import { keyAction } from './keys.js';
import { hideWhenIdle, placeControls, placeTextScreen } from './layout.js';
import { FLICKER_FORMATION } from './pc_tables.js';
import { replayQuery, sharedRun } from './replay_link.js';
import { REPEATABLE, SETTINGS as PROGRAM_SETTINGS, SWITCHES } from './settings.js';

// The settings of the address: the program's options that the page takes
// (from its option table), and the embedding, which is the page's alone.
const EMBED = 'embed';
const SETTINGS = [...PROGRAM_SETTINGS, EMBED];
// The page's own settings, which the program never sees: the monitor's look and the embedding.
const PAGE_SETTINGS = ['crt', EMBED];
// The longest value a setting takes, as the program bounds it (its
// page_settings.h says why): a longer one is refused before the program
// sees it. An address as a whole is bounded too: a replay link holds one
// press for each key the visitor gave, and no run takes more than a few.
const MAX_SETTING_LENGTH = 4096;
const MAX_ADDRESS_LENGTH = 65536;
// How much of a value or of a fault the status line shows.
const SHOWN_LENGTH = 60;
const SHOWN_FAULT_LENGTH = 160;
// A mouse click waits this long for a second one: a double-click means
// fullscreen. A tap does not wait.
const DOUBLE_CLICK_MS = 250;
// How long the hint stays before it fades, and a note that goes by itself.
const HINT_MS = 6000;
const NOTE_MS = 5000;
// The flicker waits for a key (its formation is the show's own); the page
// speaks of it once it has run this many frames.
const FLICKER_WAITS = 3;
// Across an upright phone the text screen shows the columns written on it,
// at least this many, so that the closing line fills the width.
const NARROW_COLUMNS = 16;

const stage = document.getElementById('stage');
let picture = document.getElementById('picture');  // a fresh one once the look draws it
const textScreen = document.getElementById('text-screen');
const flickerNote = document.getElementById('flicker-note');
const playAgain = document.getElementById('play-again');
const pauseButton = document.getElementById('pause');
const stepButton = document.getElementById('step');
const saveGifButton = document.getElementById('save-gif');
const cancelGifButton = document.getElementById('cancel-gif');
const controls = document.getElementById('controls');
const pausedBox = document.getElementById('paused');
const replayNote = document.getElementById('replay');
const crtButton = document.getElementById('crt');
const hint = document.getElementById('hint');
const status = document.getElementById('status');
const told = document.getElementById('told');
// Buttons that act on a run under way, hidden at its end.
const runButtons = ['pause', 'break', 'screenshot'].map((id) => document.getElementById(id));
let context = picture.getContext('2d', { alpha: false });  // null once the look draws the picture
const image = context.createImageData(320, 200);  // the frame on screen

// What a test (or a curious visitor) can read: window.verluhe.
const state = {
  phase: 'loading',   // loading, running, ended, failed
  runs: 0,
  framesDrawn: 0,     // in the current run
  firstFrameAt: null, // page clock of the first frame drawn
  exitCode: null,
  stopMessage: '',
  logLines: [],       // promises of "N FORMATION SHA256", in frame order
  busyMs: 0,          // time the program ran between its waits, in the current run
  paused: false,
  formation: 0,       // the formation on screen (0 before the first frame)
  crt: false,         // the picture in the monitor's look
  lookSize: null,     // [width, height] of the canvas the look's worker draws on, once it does
  lookDrawn: 0,       // frames it drew, and its time drawing them
  lookBusyMs: 0,
  keysPressed: [],    // {frame, character, scanCode} of every key from the page that reached the PC, {frame, break: true} for a break
  settings: [],       // [name, value] of the address's settings, in their order
  // What the address replays of a shared run, if it does: {keys, breaks,
  // lastFrame}; and whether the run has become the visitor's own (the
  // shared run has played out, or a key of theirs has joined it).
  shared: null,
  ownRun: false,
  gif: null,          // {done, total} frames while a GIF is made from a button
  frameLog: () => Promise.all(state.logLines).then((lines) => lines.join('\n') + (lines.length ? '\n' : '')),
  // The address that plays this run again (its keys so far), then goes on live.
  replayLink: () => `${window.location.origin}${window.location.pathname}${replayQuery(state.settings, state.keysPressed)}`,
  // The run so far (the whole run at its end) as GIF bytes; saved as a file too unless {save: false}.
  saveGif: (options) => keepRun('gif', options),
  // The picture on screen as PNG bytes (4:3, as --scale-png 2 writes it); saved too unless {save: false}.
  savePicture: (options) => keepRun('png', options),
  // Gives up the GIF under way, if any.
  cancelGif: () => cancelGif(),
  // Hold the show at the next frame boundary / let it go on (set once the program runs).
  pause: () => {},
  resume: () => {},
};
window.verluhe = state;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// A message channel wakes the program sooner than a zero timeout, which
// browsers stretch to 4 ms when timeouts nest.
const wakeChannel = new MessageChannel();
const wakeQueue = [];
let resumedAt = 0;  // when the program last got control back
wakeChannel.port1.onmessage = () => wakeQueue.shift()();

const page = {
  draw(rgba) {
    image.data.set(rgba);
    showFrame();
    state.framesDrawn += 1;
    if (state.firstFrameAt === null) {
      state.firstFrameAt = performance.now();
      page.holdIfUnseen?.();
      stage.classList.remove('loading');
      layOut();
      keepOffline();
      tellOfFlicker();
    }
    // A flicker that ends at once had a key waiting: the hint is for one that waits.
    if (flickerFrom > 0 && state.framesDrawn === flickerFrom + FLICKER_WAITS) showHint();
    if (sharing() && state.framesDrawn >= state.shared.lastFrame) {
      state.ownRun = true;
      tellReplay('The shared run has played out: from here on the show is yours.', NOTE_MS);
    }
  },
  formation(frame, formation) {
    state.formation = formation;
    flickerFrom = formation === FLICKER_FORMATION ? frame : 0;
    if (formation !== FLICKER_FORMATION) fadeHint();
  },
  logFrame(frame, formation, rgb) {
    // digest takes its copy of the picture now, before the program goes on.
    state.logLines.push(crypto.subtle.digest('SHA-256', rgb).then((digest) => `${frame} ${formation} ${hex(digest)}`));
  },
  showText(cells, colours, cursorRow, cursorColumn) {
    const colour = (index) => `rgb(${colours[index * 3]}, ${colours[index * 3 + 1]}, ${colours[index * 3 + 2]})`;
    textScreen.replaceChildren();
    for (let row = 0; row < 25; row += 1) {
      const line = document.createElement('div');
      line.className = 'text-row';
      for (let column = 0; column < 80; column += 1) {
        const cell = cells[row * 80 + column];
        const attribute = cell >> 8;
        const character = characterOf(cell & 0xff);
        const atCursor = row === cursorRow && column === cursorColumn;
        const last = line.lastElementChild;
        if (last && !atCursor && !last.classList.contains('cursor') && Number(last.dataset.attribute) === attribute) {
          last.textContent += character;
          continue;
        }
        const span = document.createElement('span');
        span.dataset.attribute = attribute;
        span.dataset.colour = attribute & 0x0f;
        span.style.color = colour(attribute & 0x0f);
        span.style.backgroundColor = colour((attribute >> 4) & 0x07);
        if (atCursor) span.className = 'cursor';
        span.textContent = character;
        line.append(span);
      }
      textScreen.append(line);
    }
    const written = Array.from(textScreen.children, (line) => line.textContent.trimEnd().length);
    textColumns = Math.max(NARROW_COLUMNS, ...written);
    picture.hidden = true;
    textScreen.hidden = false;
    layOut();
  },
  inputTaken(frame, character, scanCode, isBreak) {
    state.keysPressed.push(isBreak ? { frame, break: true } : { frame, character, scanCode });
  },
  paused(paused) {
    state.paused = paused;
    page.pauseAnswered?.(paused);
    // Its name says what it does next; it is no pressed button as well.
    pauseButton.textContent = paused ? 'Resume' : 'Pause';
    stepButton.hidden = !paused;
    pausedBox.hidden = !paused;
    tell(pausedBox, paused);
    document.title = paused ? 'Verluhe 1995 (paused)' : 'Verluhe 1995';
    keepScreenOn();
    layOut();
  },
  // Called from inside the program: the picture is made once it has gone on.
  screenshot(frame) {
    setTimeout(() => keepAndSay('png', frame));
  },
  ended(exitCode, stopMessage) {
    state.exitCode = exitCode;
    state.stopMessage = stopMessage;
    if (stopMessage) status.textContent = `verluhe: ${stopMessage}`;
  },
  wait(milliseconds, wakeUp) {
    state.busyMs += performance.now() - resumedAt;
    const resume = () => {
      resumedAt = performance.now();
      wakeUp();
    };
    if (milliseconds > 0) {
      setTimeout(resume, milliseconds);
    } else {
      wakeQueue.push(resume);
      wakeChannel.port2.postMessage(null);
    }
  },
};

function fail(message) {
  state.phase = 'failed';
  keepScreenOn();
  stage.classList.remove('loading');
  status.textContent = `verluhe: ${message}`;
}

// `text` on one line of at most `length` characters.
function shortened(text, length) {
  const line = String(text).split('\n')[0];
  return line.length > length ? `${line.slice(0, length - 1)}…` : line;
}

// A value from the address as the status line shows it: control characters
// as the address writes them (%00), a long one cut short.
function shownValue(value) {
  const escaped = value.replace(/[\u0000-\u001f\u007f-\u009f%]/g, (c) => `%${c.charCodeAt(0).toString(16).toUpperCase().padStart(2, '0')}`);
  return shortened(escaped, SHOWN_LENGTH);
}

// What the program threw, for the status line: a JavaScript error's own
// words, or what is known of a C++ exception (only its address).
function faultText(error) {
  const words = error instanceof Error ? `${error.name}: ${error.message}` : `an exception it did not catch (${error})`;
  return shortened(words, SHOWN_FAULT_LENGTH);
}

// Hands the program one setting on its heap (never its small C stack), with
// the lengths in bytes, so that a NUL in a value is part of it. Null when
// taken, else what the value had to be.
function giveSetting(program, name, value) {
  const encoder = new TextEncoder();
  const nameBytes = encoder.encode(name);
  const valueBytes = encoder.encode(value);
  const at = program._malloc(nameBytes.length + valueBytes.length + 1);
  if (!at) throw new Error('the program has no room for the setting');
  try {
    program.HEAPU8.set(nameBytes, at);
    program.HEAPU8.set(valueBytes, at + nameBytes.length);
    const expected = program._verluhe_script(at, nameBytes.length, at + nameBytes.length, valueBytes.length);
    return expected ? program.UTF8ToString(expected) : null;
  } finally {
    program._free(at);
  }
}

// Why the page refuses a value before handing it over, if it does.
function refusal(name, value) {
  if (value.length > MAX_SETTING_LENGTH) return `is longer than any setting: ${MAX_SETTING_LENGTH} characters at most`;
  if ((SWITCHES.includes(name) || name === EMBED) && value !== '0' && value !== '1') return 'is not 0 or 1';
  return null;
}

// A line for the visitor: news (a link copied) or what went wrong, the run
// going on; news given `fade` milliseconds goes away by itself then.
let noteTimer = null;
function note(message, { error = false, selectable = false, fade = 0 } = {}) {
  clearTimeout(noteTimer);
  // With nothing else to say, the line says that a newer version is there, once it is.
  status.textContent = message || (newerVersion ? NEWER_VERSION : '');
  status.classList.toggle('note', !error);
  status.classList.toggle('selectable', selectable);
  if (fade > 0) noteTimer = setTimeout(() => note(''), fade);
}

// The line about the shared run the address replays: what it is, and when
// it has become the visitor's own; given `fade`, it goes away then.
let replayTimer = null;
function tellReplay(message, fade = 0) {
  clearTimeout(replayTimer);
  replayNote.textContent = message;
  replayNote.hidden = message === '';
  if (fade > 0) replayTimer = setTimeout(() => tellReplay(''), fade);
}

// Whether the run is still the shared run of the address, replaying its
// keys: until its last key has come, or until a key of the visitor's joins
// it and makes the run theirs (the link's later keys still come).
function sharing() {
  return state.shared !== null && state.shared.lastFrame > 0 && !state.ownRun && state.phase === 'running';
}

function sharedRunText({ keys, breaks, lastFrame }) {
  const count = (n, one, many) => `${n} ${n === 1 ? one : many}`;
  const what = [keys > 0 ? count(keys, 'key', 'keys') : '', breaks > 0 ? count(breaks, 'break', 'breaks') : ''].filter(Boolean).join(' and ');
  if (lastFrame === 0) return `A shared run: ${what} typed before it began; from here on the show is yours.`;
  return `Replaying a shared run: ${what}, to frame ${lastFrame}. A key or a tap of yours joins it and makes the run your own.`;
}

// The controls in the letterbox where they fit, else over the picture; at
// the end the text screen in the room they leave.
let textColumns = NARROW_COLUMNS;  // the columns written on the text screen, NARROW_COLUMNS at least
function layOut() {
  // An embed's few controls sit in its corner over the picture, the end's
  // text screen above them.
  const embedded = stage.classList.contains('embed');
  const mode = embedded ? 'over' : placeControls(stage, controls);
  if (!textScreen.hidden) placeTextScreen(stage, textScreen, controls, embedded ? 'below' : mode, textColumns);
}

// Whether the controls lie over the picture, hidden while idle (page.css
// hides them alike): a tap then is theirs.
function controlsHidden() {
  return stage.classList.contains('controls-over') && stage.classList.contains('idle') && !controls.contains(document.activeElement);
}

// The monitor's look (look.js and its .wasm, the window's own code for it)
// draws the frame into as many pixels as the picture's box has, which the
// canvas then shows pixel for pixel; without it the canvas is the 320 x 200
// frame, enlarged crisply. It is loaded when first asked for, into a worker
// (look_worker.js) that from then on draws every frame, plain too, on a
// fresh canvas it holds (an OffscreenCanvas): the page hands it the frame,
// in one of two buffers that go to and fro, and a frame that finds neither
// here waits for one, only the newest. A browser that cannot hand over a
// canvas gets the look's pixels back and puts them itself.
let box = { width: 0, height: 0 };  // the picture's box in device pixels
let look = null;                    // the look's worker, once it draws the picture
let looking = false;                // whether it is asked for
let lookPutsPicture = false;        // whether the worker holds the canvas
const lookBuffers = [];             // the frame's buffers here, free for the next frame
let lookWaits = false;              // whether a frame waits for a buffer

function showFrame() {
  if (!look) {
    putPicture(image);
    return;
  }
  const buffer = lookBuffers.pop();
  lookWaits = !buffer;
  if (!buffer) return;
  new Uint8ClampedArray(buffer).set(image.data);
  look.postMessage({ frame: buffer, crt: state.crt, width: box.width, height: box.height, answerPicture: !lookPutsPicture }, [buffer]);
  if (lookReadAsked) askLookRead();
}

function putPicture(shown) {
  if (picture.width !== shown.width || picture.height !== shown.height) {
    picture.width = shown.width;
    picture.height = shown.height;
  }
  context.putImageData(shown, 0, 0);
}

function lookAnswered({ data }) {
  if (data.shown) {
    page.lookRead?.(data);
    return;
  }
  if (data.picture) putPicture(new ImageData(new Uint8ClampedArray(data.picture), data.width, data.height));
  state.lookSize = [data.width, data.height];
  state.lookDrawn += 1;
  state.lookBusyMs = data.busyMs;
  lookBuffers.push(data.frame);
  if (lookWaits) showFrame();
}

// The look's worker, loaded; the page draws the plain picture itself until
// it says that it is ready, and goes on so where it cannot be had.
function startLook() {
  const worker = new Worker('look_worker.js');
  const failed = (why) => {
    worker.terminate();
    looking = false;
    note(`verluhe: the CRT look could not be had: ${why}`, { error: true });
  };
  worker.onerror = (event) => {
    event.preventDefault();
    failed(event.message || 'look_worker.js did not load');
  };
  worker.onmessage = ({ data }) => {
    if (!data.ready) {
      failed(data.failure);
      return;
    }
    worker.onerror = null;
    worker.onmessage = lookAnswered;
    lookPutsPicture = 'transferControlToOffscreen' in picture;
    if (lookPutsPicture) {
      // A canvas drawn here already cannot be handed over: a fresh one takes its place.
      const fresh = picture.cloneNode();
      pictureBox.unobserve(picture);
      picture.replaceWith(fresh);
      picture = fresh;
      context = null;
      pictureBox.observe(picture);
      page.newPicture?.(picture);
      const canvas = picture.transferControlToOffscreen();
      worker.postMessage({ canvas }, [canvas]);
    }
    lookBuffers.push(new ArrayBuffer(image.data.length), new ArrayBuffer(image.data.length));
    look = worker;
    showFrame();
  };
}

// The look on or off, at once, even while the show is held.
function setLook(crt) {
  state.crt = crt;
  crtButton.setAttribute('aria-pressed', String(crt));
  if (crt && !looking) {
    looking = true;
    startLook();
  }
  showFrame();
}

// The canvas's pixels as the look's worker holds them, once it has drawn the
// newest frame (for the page's tests): {shown, width, height}.
let lookReadAsked = false;
state.lookPicture = () => new Promise((read) => {
  page.lookRead = read;
  lookReadAsked = true;
  if (!lookWaits) askLookRead();
});
function askLookRead() {
  lookReadAsked = false;
  look.postMessage({ read: true });
}

const pictureBox = new ResizeObserver(([entry]) => {
  // The exact device pixels where the browser knows them and they agree
  // with the pixel ratio (an emulated ratio gives CSS pixels there).
  const size = entry.devicePixelContentBoxSize?.[0];
  const width = Math.round(entry.contentRect.width * devicePixelRatio);
  const height = Math.round(entry.contentRect.height * devicePixelRatio);
  const exact = size && Math.abs(size.inlineSize - width) <= 1 && Math.abs(size.blockSize - height) <= 1;
  box = exact ? { width: size.inlineSize, height: size.blockSize } : { width, height };
  if (state.crt) showFrame();
});
pictureBox.observe(picture);

// A box that says what the show waits for (the hint, paused) is told to a
// screen reader as it appears, in the words shown (the touch screen's or
// the keyboard's), through the polite live region; once it goes, its words
// go too.
let toldBy = null;
function tell(box, shown) {
  if (shown) {
    toldBy = box;
    told.textContent = box.innerText.replace(/\s+/g, ' ').trim();
  } else if (toldBy === box) {
    toldBy = null;
    told.textContent = '';
  }
}

// The hint shows once the flicker has waited a few frames for a key, and
// fades after a while, at a key or when the flicker ends.
let hintTimer = null;
let flickerFrom = 0;  // the flicker's first frame, while it is on screen
function showHint() {
  if (sharing()) return;  // the shared run's own key is on its way
  clearTimeout(hintTimer);
  hint.classList.remove('faded');
  hint.hidden = false;
  tell(hint, true);
  hintTimer = setTimeout(fadeHint, HINT_MS);
}

function fadeHint() {
  if (hint.hidden || hint.classList.contains('faded')) return;
  clearTimeout(hintTimer);
  tell(hint, false);
  hint.classList.add('faded');
  hint.addEventListener('transitionend', () => { hint.hidden = true; }, { once: true });
}

// The program's wasm, fetched by the page so that the loading line can say
// how much has come (a slow line waits seconds for it), and compiled while
// it arrives, as the program would do by itself.
function instantiateWasm(imports, receive) {
  const loading = document.getElementById('loading');
  fetch('verluhe.wasm', { credentials: 'same-origin' }).then((response) => {
    if (!response.ok) throw new Error(`verluhe.wasm: ${response.status} ${response.statusText}`);
    const [counted, compiled] = response.body.tee();
    // The length said is of what went on the wire; with a compressed copy the body counts more.
    const total = response.headers.get('Content-Encoding') ? 0 : Number(response.headers.get('Content-Length'));
    const kilobytes = (bytes) => `${Math.round(bytes / 1000)} KB`;
    let received = 0;
    const reader = counted.getReader();
    const count = () => reader.read().then(({ done, value }) => {
      if (done) return;
      received += value.length;
      loading.textContent = `Loading the show… ${kilobytes(received)}${total ? ` of ${kilobytes(total)}` : ''}`;
      count();
    });
    count();
    return WebAssembly.instantiateStreaming(new Response(compiled, { headers: { 'Content-Type': 'application/wasm' } }), imports);
  }).then(({ instance, module }) => receive(instance, module), (error) => fail(`the program did not load: ${error}`));
  return {};
}

// At the first frame, for a while: the show flickers fast near its end.
function tellOfFlicker() {
  flickerNote.hidden = false;
  setTimeout(() => { flickerNote.hidden = true; }, HINT_MS);
}

// Where the visitor asks for little motion, or the page is embedded in
// another (?embed=1), the show waits for a Play press, with a word on its
// flicker; elsewhere it begins at once.
function playPressed(embedded) {
  if (!embedded && !window.matchMedia('(prefers-reduced-motion: reduce)').matches) return Promise.resolve();
  const box = document.getElementById('reduced-motion');
  const play = document.getElementById('play');
  stage.classList.remove('loading');
  box.hidden = false;
  // An embed leaves the focus with the page around it (whose keys are its
  // own) until the visitor turns to it.
  if (!embedded) play.focus();
  return new Promise((pressed) => play.addEventListener('click', () => {
    box.hidden = true;
    pressed();
  }, { once: true }));
}

// The screen kept on while the show plays (a phone would dim and lock in
// the flicker's wait for a key), and let go while it is paused, once it is
// over, or out of sight (the browser lets go of it then too).
let screenLock = null;  // the promise of the lock asked for, while it is wanted
function keepScreenOn() {
  const wanted = state.phase === 'running' && !state.paused && document.visibilityState === 'visible';
  if (wanted && !screenLock && navigator.wakeLock) {
    const asked = navigator.wakeLock.request('screen');
    screenLock = asked;
    const gone = () => { if (screenLock === asked) screenLock = null; };
    asked.then((lock) => lock.addEventListener('release', gone), gone);
  } else if (!wanted && screenLock) {
    const asked = screenLock;
    screenLock = null;
    asked.then((lock) => lock.release(), () => {});
  }
}

// Whether the visitor has turned to the page: a key, a click or a tap in it.
let visitorCame = false;
for (const type of ['pointerdown', 'keydown']) window.addEventListener(type, () => { visitorCame = true; }, { capture: true, passive: true });

// Embedded in another page (?embed=1): the picture alone, with a small
// link to the full page (the same address without the embedding).
function embed() {
  stage.classList.remove('controls-side', 'controls-below');
  stage.classList.add('embed', 'controls-over');
  const full = new URLSearchParams(window.location.search);
  full.delete('embed');
  const link = document.getElementById('full-page');
  link.href = `${window.location.pathname}${full.size ? `?${full}` : ''}`;
  link.hidden = false;
}

// Once the show plays, the service worker keeps the page for use without a
// network (where the browser allows one: https or this machine). A newer
// build's worker waits until no page of this one is open, so this page
// keeps to its own build's files; the page says in one line that the newer
// one is there, and looks for one whenever it is seen again.
const NEWER_VERSION = 'A newer version of the page is ready: it plays once this page (and any other tab of it) is closed and opened again.';
let newerVersion = false;
function keepOffline() {
  navigator.serviceWorker?.register('service_worker.js', { updateViaCache: 'none' }).then((registration) => {
    if (!registration) return;  // a browser that keeps workers out
    const tellIfWaiting = () => {
      if (!registration.waiting || !navigator.serviceWorker.controller || newerVersion) return;
      newerVersion = true;
      note(NEWER_VERSION);
    };
    tellIfWaiting();
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker?.addEventListener('statechange', () => { if (worker.state === 'installed') tellIfWaiting(); });
    });
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible') registration.update().catch(() => {});
    });
  }, () => {});
}

function saveFile(bytes, name, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// The GIF and the PNG come from playing the run's keys again in the
// recorder (keep.js), which the page loads only when first asked.
let keeping = null;
async function keepRun(what, { save = true, frame = state.framesDrawn, progress } = {}) {
  if (state.phase !== 'ended' && (state.phase !== 'running' || frame < 1)) throw new Error('the show has not drawn a frame yet');
  keeping ??= import('./keep.js');
  const { makeGif, makePng } = await keeping;
  const query = replayQuery(state.settings, state.keysPressed);
  if (what === 'gif') {
    const lastFrame = state.phase === 'ended' ? 0 : frame;
    const frames = lastFrame || state.framesDrawn;
    const bytes = await makeGif(query, lastFrame, progress && ((done) => progress(done, frames)));
    if (save) saveFile(bytes, gifName(frames), 'image/gif');
    return bytes;
  }
  const bytes = await makePng(query, frame);
  if (save) saveFile(bytes, `verluhe-${frame}.png`, 'image/png');
  return bytes;
}

// A GIF's file name, apart from every other this page saves: its frames and
// the moment it was made (and a count, should two share the second).
const gifNames = new Set();
function gifName(frames) {
  const now = new Date();
  const two = (n) => String(n).padStart(2, '0');
  const stamp = `${now.getFullYear()}${two(now.getMonth() + 1)}${two(now.getDate())}-${two(now.getHours())}${two(now.getMinutes())}${two(now.getSeconds())}`;
  let name = `verluhe-${frames}-frames-${stamp}`;
  for (let n = 2; gifNames.has(name); n += 1) name = `verluhe-${frames}-frames-${stamp}-${n}`;
  gifNames.add(name);
  return `${name}.gif`;
}

// From a button or a key: the picture, with a line while it is made.
function keepAndSay(what, frame = state.framesDrawn) {
  note('Making the picture…');
  keepRun(what, { frame }).then(() => note(''), (error) => note(`verluhe: the picture could not be made: ${error}`, { error: true }));
}

// Save GIF: one at a time, its progress on the status line, Cancel GIF
// beside it while it is made.
const GIF_CANCELLED = new Error('the GIF was cancelled');
function saveGifFromButton() {
  if (state.gif) return;  // one is under way: a second click starts no other
  state.gif = { done: 0, total: state.framesDrawn };
  const shown = (gif) => note(`Making the GIF: ${gif.done} of ${gif.total} frames…`);
  const progress = (done, total) => {
    if (!state.gif) return;
    state.gif = { done, total };
    shown(state.gif);
  };
  saveGifButton.setAttribute('aria-disabled', 'true');
  cancelGifButton.hidden = false;
  layOut();
  shown(state.gif);
  keepRun('gif', { progress }).then(() => note('The GIF is saved.', { fade: NOTE_MS }), (error) => {
    if (error === GIF_CANCELLED) note('The GIF was cancelled.', { fade: NOTE_MS });
    else note(`verluhe: the GIF could not be made: ${error}`, { error: true });
  }).finally(() => {
    state.gif = null;
    saveGifButton.removeAttribute('aria-disabled');
    cancelGifButton.hidden = true;
    layOut();
  });
}

function cancelGif() {
  if (!state.gif) return;
  keeping?.then(({ cancel }) => cancel(GIF_CANCELLED));
}

// On a phone the link goes to the share sheet, elsewhere to the clipboard.
async function copyLink() {
  const link = state.replayLink();
  if (navigator.share && window.matchMedia('(pointer: coarse)').matches) {
    navigator.share({ title: document.title, url: link }).catch(() => {});  // a sheet closed unused is fine
    return;
  }
  try {
    await navigator.clipboard.writeText(link);
    note('A link that plays this run is on the clipboard.', { fade: NOTE_MS });
  } catch {
    note(link, { selectable: true });  // no clipboard here: the link to copy by hand
  }
}

async function run(program) {
  state.phase = 'running';
  state.runs += 1;
  state.framesDrawn = 0;
  state.exitCode = null;
  state.stopMessage = '';
  state.logLines = [];
  state.keysPressed = [];
  state.busyMs = 0;
  state.paused = false;
  state.formation = 0;
  state.ownRun = false;
  if (state.shared) tellReplay(sharedRunText(state.shared), state.shared.lastFrame === 0 ? NOTE_MS : 0);
  note('');
  pausedBox.hidden = true;
  stepButton.hidden = true;
  playAgain.hidden = true;
  for (const button of runButtons) button.hidden = false;
  textScreen.hidden = true;
  picture.hidden = false;
  stage.classList.add('playing');
  stage.classList.remove('ended');
  layOut();
  keepScreenOn();
  resumedAt = performance.now();
  try {
    await program.ccall('verluhe_run', 'number', [], [], { async: true });
  } catch (error) {
    stage.classList.remove('playing');
    for (const button of runButtons) button.hidden = true;
    pausedBox.hidden = true;
    stepButton.hidden = true;
    fail(`the program failed: ${faultText(error)}`);
    layOut();
    return;
  }
  state.phase = 'ended';
  keepScreenOn();
  clearTimeout(hintTimer);
  hint.hidden = true;
  tell(hint, false);
  flickerNote.hidden = true;
  tellReplay('');
  pausedBox.hidden = true;
  tell(pausedBox, false);
  stepButton.hidden = true;
  stage.classList.remove('playing');
  stage.classList.add('ended');
  for (const button of runButtons) button.hidden = true;
  playAgain.hidden = false;
  layOut();
  // Enter or Space start the next run (in an embed only once the visitor
  // has turned to it: the focus is the page around it's until then).
  if (!stage.classList.contains('embed') || visitorCame) playAgain.focus();
}

function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else if (stage.requestFullscreen) {
    stage.requestFullscreen().catch(() => {});
  }
}


// Keys and host commands go straight to the exports: a ccall while the run
// sleeps would take over the promise of the run itself. The program tells
// the page which of them reached the keyboard buffer, and after which frame
// (page.inputTaken): a key that resumes a paused show never does.
function connect(program) {
  const running = () => state.phase === 'running';
  // The host's commands by name, numbered as the program numbers them.
  const HOST_COMMAND = {};
  for (let number = 0, name; (name = program._verluhe_command_name(number)); number += 1) HOST_COMMAND[program.UTF8ToString(name)] = number;
  // A fault of the program as it takes a key or a command ends in one line.
  const guarded = (call) => {
    try {
      call();
    } catch (error) {
      fail(`the program failed: ${faultText(error)}`);
    }
  };
  const command = (name) => guarded(() => program._verluhe_command(HOST_COMMAND[name]));
  const pressKey = (key) => {
    fadeHint();
    guarded(() => program._verluhe_key(key.character, key.scanCode));
  };
  const pressBreak = () => command('break');
  // A key of the visitor's reaches the show; during a shared run's replay
  // it joins the link's keys and the run becomes the visitor's own (the
  // line at the top said it would, and now says it has). A key that only
  // lets a paused show go on changes nothing.
  const visitorKey = (key) => {
    if (sharing() && !state.paused) {
      state.ownRun = true;
      tellReplay('Your key joined the shared run: it is your own run now (the link\'s later keys still come).', NOTE_MS);
    }
    pressKey(key);
  };
  // Pause and resume as asked, whatever the program has yet to take of it.
  let pauseAsked = false;
  const askPause = (paused) => {
    if (!running() || paused === pauseAsked) return;
    pauseAsked = paused;
    command('pause');
  };
  page.pauseAnswered = (paused) => { pauseAsked = paused; };
  // Out of sight (another tab, a phone's screen off) the show holds, as the
  // Pause key holds it (the frame log is the same), and goes on when it is
  // seen again, its pace started afresh. A show the visitor held stays held.
  let heldUnseen = false;
  page.holdIfUnseen = () => {
    if (document.visibilityState !== 'hidden' || !running() || pauseAsked) return;
    heldUnseen = true;
    askPause(true);
  };
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') {
      page.holdIfUnseen();
    } else if (heldUnseen) {
      heldUnseen = false;
      askPause(false);
    }
    keepScreenOn();
  });
  page.takeScreenshot = () => { if (running()) command('screenshot'); };
  state.pause = () => askPause(true);
  state.resume = () => askPause(false);

  window.addEventListener('keydown', (event) => {
    const action = keyAction({
      key: event.key, code: event.code, shiftKey: event.shiftKey, ctrlKey: event.ctrlKey, altKey: event.altKey,
      altGraph: event.getModifierState('AltGraph'),
    });
    if (!action || action.effect === 'focus') return;  // Tab: the browser moves the focus
    // A focused control takes Enter and Space as its own press.
    const onControl = event.target instanceof HTMLButtonElement;
    if (onControl && !event.ctrlKey && !event.altKey && (event.key === 'Enter' || event.key === ' ')) return;
    if (action.effect === 'fullscreen') {
      event.preventDefault();
      toggleFullscreen();
      return;
    }
    if (!running()) return;
    event.preventDefault();
    if (action.effect === 'break') pressBreak();
    else if (action.effect === 'pause') askPause(!pauseAsked);
    else if (action.effect === 'screenshot') page.takeScreenshot();
    else visitorKey(action.key);
  });

  // A tap or click on the picture is a key (space). A tap is one at once;
  // two mouse clicks in a row go fullscreen.
  const space = { character: 32, scanCode: 0 };
  let tapped = false;
  let pendingClick = null;
  // On the fresh canvas too that the look's worker draws on, once it does.
  const takeTaps = (canvas) => {
    canvas.addEventListener('pointerdown', (event) => {
      if (event.pointerType !== 'touch' || !running()) return;
      tapped = true;
      // While the controls over the picture are hidden, a tap only brings
      // them back (hideWhenIdle hears it too); the next tap is the show's.
      if (controlsHidden()) return;
      visitorKey(space);
    });
    canvas.addEventListener('click', () => {
      if (tapped) {
        tapped = false;
        return;
      }
      if (pendingClick !== null) {
        clearTimeout(pendingClick);
        pendingClick = null;
        return;
      }
      pendingClick = setTimeout(() => {
        pendingClick = null;
        if (running()) visitorKey(space);
      }, DOUBLE_CLICK_MS);
    });
  };
  takeTaps(picture);
  page.newPicture = takeTaps;
  stage.addEventListener('dblclick', (event) => {
    event.preventDefault();
    toggleFullscreen();
  });

  // A button clicked with the pointer gives the focus back, so that the next
  // space goes to the show; one pressed from the keyboard keeps it.
  const button = (id, action) => document.getElementById(id).addEventListener('click', (event) => {
    if (event.detail > 0) event.currentTarget.blur();
    action();
  });
  button('fullscreen', toggleFullscreen);
  button('break', () => { if (running()) pressBreak(); });
  button('pause', () => askPause(!pauseAsked));
  button('crt', () => setLook(!state.crt));
  button('play-again', () => { if (state.phase === 'ended') run(program); });
  button('copy-link', copyLink);
  button('save-gif', saveGifFromButton);
  button('cancel-gif', cancelGif);
  button('step', () => { if (running() && state.paused) command('step'); });
  button('screenshot', page.takeScreenshot);
}

async function start() {
  layOut();
  window.addEventListener('resize', layOut);
  // Over the picture the controls rest hidden, except while the show is held or over.
  hideWhenIdle(stage, controls, () => state.paused || state.phase !== 'running' || state.gif !== null);
  let program;
  try {
    program = await window.createVerluhe({ page, instantiateWasm });
  } catch (error) {
    fail(`the program did not load: ${error}`);
    return;
  }
  if (window.location.search.length > MAX_ADDRESS_LENGTH) {
    fail(`the address is longer than any run needs: ${MAX_ADDRESS_LENGTH} characters at most`);
    return;
  }
  const params = new URLSearchParams(window.location.search);
  try {
    for (const [name, value] of params) {
      if (!SETTINGS.includes(name)) continue;
      // As on the command line, a setting that takes one value is given once.
      if (!REPEATABLE.includes(name) && state.settings.some(([given]) => given === name)) {
        fail(`?${name} is given ${params.getAll(name).length} times; it takes one value`);
        return;
      }
      state.settings.push([name, value]);
      // The look and the embedding are the page's own.
      const expected = refusal(name, value) ?? (PAGE_SETTINGS.includes(name) ? null : giveSetting(program, name, value));
      if (expected) {
        fail(`?${name}=${shownValue(value)} ${expected}`);
        return;
      }
    }
  } catch (error) {
    fail(`the program failed: ${faultText(error)}`);
    return;
  }
  if (params.has('log') && params.get('log') !== '0' && !window.crypto?.subtle) {
    fail('the frame log needs WebCrypto, which a browser gives only over https or on localhost');
    return;
  }
  if (params.has('crt')) setLook(params.get('crt') === '1');
  state.shared = sharedRun(state.settings);
  const embedded = params.get(EMBED) === '1';
  if (embedded) embed();
  await playPressed(embedded);
  connect(program);
  await run(program);
}

start();
