// SPDX-License-Identifier: MIT
// The page's program under Node, with a stand-in for the page: the title's first frame is
// the page's golden title frame, keys play into a game, the page put away keeps the board
// aside and writes no saved game, the page going away keeps the board of the turn's start,
// a damaged file is refused with the reader's reason and nothing stored is touched, and a
// good one is stored and continued.
// Usage: node page_smoke.cjs PAGE_DIR GOLDEN_DIR (runs about ten seconds: the title stands
// its 3.75 s twice, in real time).
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const assert = require('assert');

const [pageDir, goldenDir] = process.argv.slice(2);
const W = 720, H = 400;

// An 8-bit RGB or RGBA PNG, unfiltered into 0xRRGGBB pixels.
function readPng(file) {
  const data = fs.readFileSync(file);
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < data.length) {
    const length = data.readUInt32BE(at);
    const type = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.strictEqual(body[8], 8, 'PNG bit depth');
      channels = { 2: 3, 6: 4 }[body[9]];
      assert.ok(channels && body[12] === 0, 'PNG colour type or interlace');
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = new Uint8Array(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      out[y * stride + x] = (v + [0, a, b, (a + b) >> 1, paeth][filter]) & 0xFF;
    }
  }
  const pixels = new Uint32Array(width * height);
  for (let i = 0; i < pixels.length; i++) {
    pixels[i] = out[i * channels] << 16 | out[i * channels + 1] << 8 | out[i * channels + 2];
  }
  return { width, height, pixels };
}

// The text of a screen row, read back from the frame by the table's shapes.
let shapes = null;
function loadShapes(table) {
  shapes = new Map();
  let at = table.indexOf(0) + 1;
  for (; at + 36 <= table.length; at += 36) {
    const ch = table[at] | table[at + 1] << 8 | table[at + 2] << 16;
    const key = Array.from(table.subarray(at + 4, at + 36)).join(',');
    if (!shapes.has(key) || ch < 0x80) shapes.set(key, String.fromCodePoint(ch));
  }
}
function cellText(pixels, row, col, polarity) {
  const x0 = (col - 1) * 9, y0 = (row - 1) * 16, ground = pixels[y0 * W + x0];
  const bytes = [];
  for (let y = 0; y < 16; y++) {
    let bits = 0;
    for (let x = 0; x < 9; x++) bits = bits << 1 | ((pixels[(y0 + y) * W + x0 + x] !== ground) !== polarity ? 1 : 0);
    bytes.push(bits & 0xFF, bits >> 8);
  }
  return shapes.get(bytes.join(','));
}
function rowText(pixels, row) {
  let text = '';
  for (let col = 1; col <= 80; col++) text += cellText(pixels, row, col, false) || cellText(pixels, row, col, true) || '\u00bf';
  return text;
}
const screenText = () => Array.from({ length: 25 }, (_, r) => rowText(frame, r + 1)).join('\n');

// --- The stand-in page ---------------------------------------------------------------

const frame = new Uint32Array(W * H);
const frames = [];
const files = new Map();
const events = [];
let waker = null, timer = null, notice = '', ended = null, away = null, lines = null;

function wakeNow() {
  if (!waker) return;
  const wake = waker;
  waker = null;
  clearTimeout(timer);
  wake();
}
function push(kind, payload) {
  events.push({ kind, bytes: typeof payload === 'string' ? new TextEncoder().encode(payload) : payload || new Uint8Array(0) });
  wakeNow();
}
const key = (name) => push(1, name);

const Module = {
  page: {
    wait(ms, blinkOnly, wake) {
      waker = wake;
      if (events.length) wakeNow();
      else if (ms >= 0) timer = setTimeout(wakeNow, ms);
    },
    takeEvent: () => events.shift() || null,
    claim: () => Promise.resolve(true),
    releaseClaim() {},
    glyphTable() {
      const table = new Uint8Array(fs.readFileSync(path.join(pageDir, 'estatium-glyphs.bin')));
      loadShapes(table);
      return Promise.resolve(table);
    },
    draw(heap, rgba, x, y, w, h) {
      for (let r = y; r < y + h; r++) {
        for (let c = x; c < x + w; c++) {
          const i = r * W + c, p = rgba + 4 * i;
          frame[i] = heap[p] << 16 | heap[p + 1] << 8 | heap[p + 2];
        }
      }
      frames.push(frame.slice());
    },
    tone() {},
    sounding: () => false,
    fileRead(name) {
      return files.has(name) ? { status: 0, bytes: files.get(name) } : { status: 1, bytes: new Uint8Array(0) };
    },
    fileWrite(name, bytes) { files.set(name, Uint8Array.from(bytes)); return null; },
    awayKeep(bytes) { away = Uint8Array.from(bytes); return null; },
    awayRead: () => null,
    awayRefused() {},
    ended(code, message, how) { ended = { code, message, how }; },
    gameStarts() {},
    notice(text) { notice = text; },
    lines(asked, caret, menu) { lines = { asked, caret, menu }; },
    // A page with no room beside the screen: the panel is never drawn.
    panelRoom: () => ({ shown: false, numbers: [0, 0, 0, 0, 0, 0, 0] }),
    drawPanel() { throw new Error('the panel was drawn on a page with no room for it'); },
  },
  printErr: (text) => console.error(text),
  onAbort: (what) => { console.error('aborted: ' + what); process.exit(1); },
};

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
async function until(what, test, seconds = 20) {
  for (let waited = 0; !test(); waited += 20) {
    if (waited > seconds * 1000) throw new Error('timed out waiting for ' + what);
    await sleep(20);
  }
}
async function type(text) {
  for (const ch of text) { key(ch); await sleep(30); }
  key('Enter');
  await sleep(200);
}
const same = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);

async function main() {
  // As a page's script runs it: with the page's Module in hand.
  const program = fs.readFileSync(path.join(pageDir, 'estatium.js'), 'utf8');
  new Function('Module', 'require', '__dirname', program)(Module, require, path.resolve(pageDir));
  await until('the first frame', () => frames.length > 0);
  const shown = readPng(path.join(goldenDir, 'page_title_shown.png')).pixels;
  const hidden = readPng(path.join(goldenDir, 'page_title_hidden.png')).pixels;
  assert.ok(same(frames[0], shown) || same(frames[0], hidden), 'the first frame is the page\'s title frame');

  // A game of one player and the computer, to its first turn; then the page goes away.
  const asks = (text) => until(JSON.stringify(text), () => screenText().includes(text));
  await asks('Are You Playing on a Color Computer');
  await until('the question told to the page', () => lines && lines.asked === 'Are You Playing on a Color Computer (Y-N)?');
  for (const answer of ['Y', 'N', '1', 'AB', 'Y', 'N']) await type(answer);
  await asks('<F3>ROLL');
  await until('the key menu told to the page',
    () => lines.menu === 'F1=NXT\nF2=BUY HOUSES\nF3=ROLL\nF4=MOR\nF5=TRADE\nF6=UN-MOR\nF9=SND\nF10=END\n');
  assert.ok(!files.has('ESTAT.DAT'), 'nothing is saved while the game plays');
  push(9);  // the page is put away: the board kept aside before push returns
  assert.ok(away !== null && away[away.length - 1] === 0x1A, 'the board is kept aside as the page is put away');
  assert.ok(!files.has('ESTAT.DAT'), 'a page put away writes no saved game');
  push(7);  // shown again
  const before = frames.length;
  push(4);  // the page goes away: kept before push returns
  assert.ok(files.has('ESTAT.DAT'), 'the board of the turn\'s start is kept as the page goes away');
  const kept = files.get('ESTAT.DAT');
  assert.strictEqual(kept[kept.length - 1], 0x1A, 'the saved game ends with its end-of-file byte');
  assert.ok(!files.has('ESTAT.BAK'), 'no earlier saved game to keep aside');
  await until('the game starting again', () => frames.length > before);

  // A damaged file is refused with the reader's one-line reason; nothing stored changes.
  const damaged = Uint8Array.from(kept);
  damaged[0] = 0x7F;
  push(6, damaged);
  assert.match(notice, /^Not opened: ESTAT\.DAT line 1: /, 'the reader\'s reason is on the page');
  assert.ok(same(files.get('ESTAT.DAT'), kept) && !files.has('ESTAT.BAK'), 'nothing stored is touched');
  push(6, new TextEncoder().encode('not a saved game at all'));
  assert.match(notice, /^Not opened: ESTAT\.DAT/, 'a foreign file is refused too');

  // A good file is stored and continued: the continuation question, then the page goes
  // away again, and the file it replaces is kept aside.
  files.delete('ESTAT.DAT');
  push(6, kept);
  assert.strictEqual(notice, '', 'a good file opens without a notice');
  assert.ok(same(files.get('ESTAT.DAT'), kept), 'the file opened is stored byte for byte');
  await asks('Are You Playing on a Color Computer');
  for (const answer of ['Y', 'Y']) await type(answer);
  await asks('<F3>ROLL');
  push(4);
  assert.ok(same(files.get('ESTAT.BAK'), kept), 'the saved game replaced is kept as ESTAT.BAK');
  const resumed = files.get('ESTAT.DAT');
  assert.strictEqual(resumed[resumed.length - 1], 0x1A, 'the resumed board is kept as the page goes away');
  push(6, resumed);
  assert.strictEqual(notice, '', 'the board kept is one the reader takes');
  assert.strictEqual(ended, null, 'no game ended by itself');
  console.log('page smoke test passed:', frames.length, 'frames');
  process.exit(0);
}

main().catch((e) => { console.error(e.stack || e); process.exit(1); });
