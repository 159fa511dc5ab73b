// The replay link's query: the page's keys as scripted keys after the
// frames they came after, merged with the run's own settings.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageModule } from './harness.mjs';

const { keyText, replayQuery } = await pageModule('replay_link.js');

test('a key is its code, an extended key ext: and its scan code', () => {
  assert.equal(keyText({ character: 13, scanCode: 0 }), '13');
  assert.equal(keyText({ character: 32, scanCode: 57 }), '32');
  assert.equal(keyText({ character: 0, scanCode: 72 }), 'ext:72');
  // The upper half of code page 437 and the scan codes above 127 (Ctrl and
  // Alt with the cursor keys, F11 and F12) stay whole: no sign, no 7 bits.
  for (const character of [128, 130, 200, 255]) assert.equal(keyText({ character, scanCode: 0 }), String(character));
  for (const scanCode of [128, 141, 152, 255]) assert.equal(keyText({ character: 0, scanCode }), `ext:${scanCode}`);
});

test('the link holds the run\'s keys in the order they reached the keyboard', () => {
  const cases = [
    { name: 'nothing pressed, nothing set', settings: [], delivered: [], query: '' },
    {
      name: 'keys and a break from the page',
      settings: [],
      delivered: [{ frame: 60, character: 13, scanCode: 0 }, { frame: 60, character: 0, scanCode: 72 }, { frame: 90, break: true }],
      query: '?press=60:13&press=60:ext:72&break=90',
    },
    {
      // Within a frame the page's keys went in before the scripted ones.
      name: 'merged with scripted keys, by frame',
      settings: [['press', '477'], ['press', '60:esc'], ['press', '30:ext:80']],
      delivered: [{ frame: 60, character: 97, scanCode: 0 }, { frame: 200, character: 98, scanCode: 0 }],
      query: '?press=30:ext:80&press=60:97&press=60:esc&press=200:98&press=477',
    },
    {
      name: 'keys above 127 as their own codes',
      settings: [['pretype', '255,ext:133']],
      delivered: [{ frame: 70, character: 130, scanCode: 0 }, { frame: 71, character: 0, scanCode: 141 }, { frame: 72, character: 225, scanCode: 0 }],
      query: '?pretype=255,ext:133&press=70:130&press=71:ext:141&press=72:225',
    },
    {
      name: 'pre-typed keys, the pace and the bound kept; the frame log left out',
      settings: [['log', '1'], ['pretype', 'space,enter'], ['fps', '30'], ['max-frames', '900'], ['break', '700']],
      delivered: [{ frame: 700, break: true }, { frame: 300, break: true }],
      query: '?pretype=space,enter&fps=30&max-frames=900&break=300&break=700',
    },
  ];
  for (const { name, settings, delivered, query } of cases) assert.equal(replayQuery(settings, delivered), query, name);
});
