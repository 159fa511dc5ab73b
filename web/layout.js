// Where the page's controls sit: in the letterbox beside the picture (a wide
// window, a phone on its side) or below it (a phone upright) when they fit
// there whole, else over the picture's top, where they hide when idle and
// come back on a pointer move, a tap or a focus. Nothing of theirs is ever
// dimmed: shown, they read as well as the page's text. At the end the text
// screen takes the room they leave, so that they never lie over its text.

// How long over the picture the controls stay after the pointer last moved.
const IDLE_MS = 2500;

// The picture's box: 4:3, as large as the window allows, centred (page.css
// sizes it alike).
function pictureBox() {
  const width = Math.min(window.innerWidth, (window.innerHeight * 4) / 3);
  const height = Math.min(window.innerHeight, (window.innerWidth * 3) / 4);
  return { left: (window.innerWidth - width) / 2, top: (window.innerHeight - height) / 2, right: (window.innerWidth + width) / 2, bottom: (window.innerHeight + height) / 2 };
}

const inside = (rect, area) => rect.left >= area.left - 0.5 && rect.right <= area.right + 0.5 && rect.top >= area.top - 0.5 && rect.bottom <= area.bottom + 0.5;

// Whether a shown button lies inside `area`, its box and its whole label:
// a label wider than the box it was squeezed into runs out of it (and is
// cut at the window's edge), though the box itself fits.
function fitsIn(button, area) {
  const box = button.getBoundingClientRect();
  const range = document.createRange();
  range.selectNodeContents(button);
  const label = range.getBoundingClientRect();
  return inside(box, area) && (label.width === 0 || (inside(label, area) && inside(label, box)));
}

// The letterbox bars the controls may take, in the order they are tried,
// each with its room and its area.
function bars(box) {
  return [
    { mode: 'side', area: { left: box.right, right: window.innerWidth, top: 0, bottom: window.innerHeight } },
    { mode: 'below', area: { left: 0, right: window.innerWidth, top: box.bottom, bottom: window.innerHeight } },
  ].map((bar) => ({ ...bar, room: bar.mode === 'side' ? bar.area.right - bar.area.left : bar.area.bottom - bar.area.top }));
}

const MODES = ['controls-side', 'controls-below', 'controls-over'];

// Puts the controls where they fit; `stage` gets controls-side,
// controls-below or controls-over. Called again whenever the window or the
// set of shown buttons changes.
export function placeControls(stage, controls) {
  const shown = () => Array.from(controls.querySelectorAll('button')).filter((button) => !button.hidden);
  for (const { mode, room, area } of bars(pictureBox())) {
    if (room < 1) continue;
    stage.classList.remove(...MODES);
    stage.classList.add(`controls-${mode}`);
    controls.style.setProperty('--room', `${Math.floor(room)}px`);
    if (shown().every((button) => fitsIn(button, area))) return mode;
  }
  stage.classList.remove(...MODES);
  stage.classList.add('controls-over');
  controls.style.removeProperty('--room');
  return 'over';
}

// Over the picture the controls hide once the pointer has rested a while
// (the stage gets `idle`); a pointer move, a tap or a focus brings them back.
// `keepShown()` says when they stay whatever the pointer does (paused, ended).
export function hideWhenIdle(stage, controls, keepShown) {
  let timer = null;
  const wake = () => {
    stage.classList.remove('idle');
    clearTimeout(timer);
    timer = setTimeout(rest, IDLE_MS);
  };
  const rest = () => {
    if (keepShown() || controls.contains(document.activeElement)) wake();
    else stage.classList.add('idle');
  };
  for (const type of ['pointermove', 'pointerdown']) window.addEventListener(type, wake, { passive: true });
  controls.addEventListener('focusin', wake);
  wake();
  return wake;
}

// Puts the text screen of the end where the controls (placed in `mode`)
// leave room for it, in the PC's cells (0.6 em wide, 2.4 times as high):
// 80 x 25 of them in the picture's 4:3 box (page.css) when the controls
// are clear of it, else as large as the room left of them, above them, or
// below them where they lie over the picture's top takes; on a phone held
// upright, `columns` across the whole width and as many rows as there is
// room for. The status line keeps to the foot of that room (the stage's
// --room-bottom and --room-width).
export function placeTextScreen(stage, screen, controls, mode, columns) {
  const bar = controls.getBoundingClientRect();
  const room = { left: 0, top: 0, right: window.innerWidth, bottom: window.innerHeight };
  if (mode === 'side') room.right = bar.left;
  else if (mode === 'below') room.bottom = bar.top;
  else room.top = Math.min(room.bottom, bar.bottom + bar.top);  // as far below them as they are below the top
  const width = room.right - room.left;
  const height = room.bottom - room.top;
  const upright = window.innerHeight >= window.innerWidth;
  const across = upright ? columns : 80;
  screen.removeAttribute('style');
  if (upright || mode === 'over') {
    // Across the picture's box, 4:3 in whole pixels.
    const box = { width: upright ? width : Math.floor(Math.min(width, (height * across) / 60) / 4) * 4 };
    box.height = Math.min(height, (box.width * 60) / across);
    box.left = room.left + (width - box.width) / 2;
    box.top = room.top + (height - box.height) / 2;
    for (const [name, value] of Object.entries(box)) screen.style.setProperty(`--text-${name}`, `${value}px`);
  }
  screen.style.setProperty('--columns', across);
  stage.style.setProperty('--room-bottom', `${window.innerHeight - room.bottom}px`);
  stage.style.setProperty('--room-width', `${width}px`);
}
