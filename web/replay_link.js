// The address that plays a run again: every run is fully decided by its
// keys and the frames they came after, so the page's own settings (?press=,
// ?pretype=, ?break=) can hold a whole run. A key the page delivered into
// the keyboard buffer right after frame N is exactly the scripted key
// press=N:KEY, and a break right after frame N is break=N.
import { RUN_SETTINGS } from './settings.js';

// A link carries the settings that decide which frames are drawn and how
// fast, the run's (from the program's option table): the presses and breaks
// merged with the page's own keys and breaks, the others as given. The
// switches (the frame log, the monitor's look) stay out.
const MERGED = ['press', 'break'];
const KEPT = RUN_SETTINGS.filter((name) => !MERGED.includes(name));

// A key as the page's settings write it: a decimal code, or ext:S for an
// extended key (0 and then the scan code).
export function keyText({ character, scanCode }) {
  return character === 0 ? `ext:${scanCode}` : String(character);
}

const frameOf = (press) => Number.parseInt(press, 10);

// The query string ("?press=...") of a run that began from `settings` (the
// [name, value] pairs of its own address) and got `delivered` from the page:
// {frame, character, scanCode} for a key, {frame, break: true} for a break,
// in the order they reached the keyboard.
export function replayQuery(settings, delivered) {
  const query = new URLSearchParams();
  for (const [name, value] of settings) if (KEPT.includes(name)) query.append(name, value);

  // Within one frame the page's keys reach the buffer before the scripted
  // ones (those are pressed once the frame has been shown and its input
  // taken), so they come first; otherwise the order given is kept.
  const presses = [];
  for (const key of delivered) if (!key.break) presses.push({ frame: key.frame, live: true, text: `${key.frame}:${keyText(key)}` });
  for (const [name, value] of settings) if (name === 'press') presses.push({ frame: frameOf(value), live: false, text: value });
  presses.sort((a, b) => a.frame - b.frame || Number(b.live) - Number(a.live));
  for (const press of presses) query.append('press', press.text);

  const breaks = new Set();
  for (const [name, value] of settings) if (name === 'break') breaks.add(frameOf(value));
  for (const key of delivered) if (key.break) breaks.add(key.frame);
  for (const frame of [...breaks].sort((a, b) => a - b)) query.append('break', String(frame));

  const text = query.toString().replaceAll('%3A', ':').replaceAll('%2C', ',');
  return text ? `?${text}` : '';
}

// What an address replays of a shared run: {keys, breaks, lastFrame} (the
// frame after which its last key or break comes; 0 when its keys were all
// typed before the start), or null when it replays none.
export function sharedRun(settings) {
  let keys = 0;
  let breaks = 0;
  let lastFrame = 0;
  for (const [name, value] of settings) {
    if (name === 'pretype') keys += value.split(',').filter((key) => key !== '').length;
    if (name === 'press') keys += 1;
    if (name === 'break') breaks += 1;
    if (name === 'press' || name === 'break') lastFrame = Math.max(lastFrame, frameOf(value));
  }
  return keys + breaks > 0 ? { keys, breaks, lastFrame } : null;
}
