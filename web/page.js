// The page around the show: loads the program, hands it the settings of the
// address, draws its frames, forwards keys, clicks and breaks, keeps the
// frame log, shows the text screen at the end and plays again on request.
// Everything the show does happens in the program; this only connects it.
import { characterOf } from './code_page.js';
import { keyAction } from './keys.js';

const SETTINGS = ['press', 'pretype', 'break', 'fps', 'max-frames', 'log'];
// A click waits this long for a second one: a double-click means fullscreen.
const DOUBLE_CLICK_MS = 250;

const stage = document.getElementById('stage');
const picture = document.getElementById('picture');
const textScreen = document.getElementById('text-screen');
const playAgain = document.getElementById('play-again');
const breakButton = document.getElementById('break');
const status = document.getElementById('status');
const context = picture.getContext('2d', { alpha: false });
const image = context.createImageData(320, 200);

// What a test (or a curious visitor) can read: window.verluhe.
const TITLE = document.title;

const state = {
  phase: 'loading',   // loading, running, ended, failed
  paused: false,      // held by Pause until the next key
  runs: 0,
  framesDrawn: 0,     // in the current run
  firstFrameAt: null, // page clock of the first frame drawn
  exitCode: null,
  stopMessage: '',
  logLines: [],       // promises of "N FORMATION SHA256", in frame order
  busyMs: 0,          // time the program ran between its waits, in the current run
  keysPressed: [],    // {frame, character, scanCode} of every key from the page, {frame, break: true} for a break
  frameLog: () => Promise.all(state.logLines).then((lines) => lines.join('\n') + (lines.length ? '\n' : '')),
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
    context.putImageData(image, 0, 0);
    state.framesDrawn += 1;
    if (state.firstFrameAt === null) state.firstFrameAt = performance.now();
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
    picture.hidden = true;
    textScreen.hidden = false;
  },
  paused(held) {
    state.paused = held;
    document.title = held ? `${TITLE} (paused)` : TITLE;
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
  status.textContent = `verluhe: ${message}`;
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
  status.textContent = '';
  playAgain.hidden = true;
  breakButton.hidden = false;
  textScreen.hidden = true;
  picture.hidden = false;
  resumedAt = performance.now();
  await program.ccall('verluhe_run', 'number', [], [], { async: true });
  state.phase = 'ended';
  breakButton.hidden = true;
  playAgain.hidden = false;
}

function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else if (stage.requestFullscreen) {
    stage.requestFullscreen().catch(() => {});
  }
}

// The host's commands, numbered as the program's HostCommand.
const HOST_COMMAND = { break: 0, quit: 1, fullscreen: 2, pause: 3, step: 4, screenshot: 5 };

// Keys and host commands go straight to the exports: a ccall while the run
// sleeps would take over the promise of the run itself.
function connect(program) {
  const running = () => state.phase === 'running';
  const pressKey = (key) => {
    state.keysPressed.push({ frame: state.framesDrawn, ...key });
    program._verluhe_key(key.character, key.scanCode);
  };
  const pressBreak = () => {
    state.keysPressed.push({ frame: state.framesDrawn, break: true });
    program._verluhe_command(HOST_COMMAND.break);
  };

  window.addEventListener('keydown', (event) => {
    const action = keyAction({
      key: event.key, code: event.code, shiftKey: event.shiftKey, ctrlKey: event.ctrlKey, altKey: event.altKey,
      altGraph: event.getModifierState('AltGraph'),
    });
    if (!action) return;
    if (action.effect === 'fullscreen') {
      event.preventDefault();
      toggleFullscreen();
      return;
    }
    if (!running()) return;
    event.preventDefault();
    if (action.effect === 'break') pressBreak();
    else if (action.effect === 'pause') program._verluhe_command(HOST_COMMAND.pause);
    else pressKey(action.key);
  });

  // A tap or click on the picture is a key (space); two clicks in a row go fullscreen.
  let pendingClick = null;
  picture.addEventListener('click', () => {
    if (pendingClick !== null) {
      clearTimeout(pendingClick);
      pendingClick = null;
      return;
    }
    pendingClick = setTimeout(() => {
      pendingClick = null;
      if (running()) pressKey({ character: 32, scanCode: 0 });
    }, DOUBLE_CLICK_MS);
  });
  stage.addEventListener('dblclick', (event) => {
    event.preventDefault();
    toggleFullscreen();
  });

  const button = (id, action) => document.getElementById(id).addEventListener('click', (event) => {
    event.currentTarget.blur();  // so that space goes to the show, not to the button
    action();
  });
  button('fullscreen', toggleFullscreen);
  button('break', () => { if (running()) pressBreak(); });
  button('play-again', () => { if (state.phase === 'ended') run(program); });
}

async function start() {
  let program;
  try {
    program = await window.createVerluhe({ page });
  } catch (error) {
    fail(`the program did not load: ${error}`);
    return;
  }
  const params = new URLSearchParams(window.location.search);
  for (const [name, value] of params) {
    if (!SETTINGS.includes(name)) continue;
    if (program.ccall('verluhe_script', 'number', ['string', 'string'], [name, value]) !== 0) {
      fail(`?${name}=${value}: not a valid setting`);
      return;
    }
  }
  if (params.has('log') && params.get('log') !== '0' && !window.crypto?.subtle) {
    fail('the frame log needs WebCrypto, which a browser gives only over https or on localhost');
    return;
  }
  connect(program);
  await run(program);
}

start();
