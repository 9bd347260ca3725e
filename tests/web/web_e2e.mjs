// SPDX-License-Identifier: MIT
// End-to-end tests of the browser page: the built page served on 127.0.0.1, played in
// headless Chromium, its canvas compared pixel for pixel with the window's frames (the
// title with the page's own, which speaks of the browser).
// Usage: node web_e2e.mjs --page DIR --saved-files PROGRAM --golden DIR CASE
// Exits 77 (skipped) when the page is not built.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { spawn, spawnSync } from 'node:child_process';
import { fileURLToPath, pathToFileURL } from 'node:url';

const kSkipped = 77;
const kSource = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

function parseArgs(argv) {
  const args = { page: null, savedFiles: null, golden: null, cases: [] };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    if (a === '--page') args.page = argv[++i];
    else if (a === '--saved-files') args.savedFiles = argv[++i];
    else if (a === '--golden') args.golden = argv[++i];
    else args.cases.push(a);
  }
  return args;
}

const args = parseArgs(process.argv.slice(2));
if (!args.page || !fs.existsSync(path.join(args.page, 'index.html'))) {
  console.log(`skipped: no built page in ${args.page} (build it with: cmake --preset web && cmake --build --preset web)`);
  process.exit(kSkipped);
}

let h;
try {
  h = await import('./harness.mjs');
} catch (e) {
  console.error(`the browser driver is not installed (run scripts/setup.sh test, or npm ci in tests/web): ${e.message}`);
  process.exit(1);
}

// The key menu's cells on row 25: "<F1>NXT <F2>BUY HOUSES <F3>ROLL ... <F10>END".
const kKeyMenu = '<F1>NXT <F2>BUY HOUSES <F3>ROLL <F4>MOR <F5>TRADE <F6>UN-MOR <F9>SND <F10>END';
function menuColumn(label) {
  const at = kKeyMenu.indexOf(label);
  assert.ok(at >= 0, label);
  return at + 1 + Math.floor(label.length / 2);
}

// Everything one case works with: the browser, the server, the native files and frames,
// and every request any page made.
class Session {
  constructor(browser, server, native) {
    this.browser = browser;
    this.server = server;
    this.native = native;
    this.requests = [];
    this.goldens = new Map();
    this.downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'estatium-downloads-'));
  }

  frame(name) {
    if (!this.goldens.has(name)) {
      const inGolden = path.join(args.golden, `${name}.png`);
      const file = fs.existsSync(inGolden) ? inGolden : path.join(this.native, `${name}.png`);
      this.goldens.set(name, h.readPng(file));
    }
    return this.goldens.get(name);
  }

  nativeFile(name) {
    return path.join(this.native, name);
  }

  // A new tab on the page at that address of the site (muted: no sound device here), in
  // the viewport given (a desktop's 1024 x 768 without).
  async open(query = '?mute', at = '/', viewport = null) {
    const page = await this.browser.newPage();
    if (viewport) await page.setViewport(viewport);
    // Every request is noted; one for another host is refused, so that a faulty page
    // reaches nothing outside this machine.
    await page.setRequestInterception(true);
    page.on('request', (r) => {
      this.requests.push(r.url());
      if (this.sameOrigin(r.url())) r.continue();
      else r.abort('blockedbyclient');
    });
    page.on('pageerror', (e) => console.error(`page error: ${e.message}`));
    await page.evaluateOnNewDocument(watchKeys);
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: this.downloads, eventsEnabled: true });
    await page.goto(this.server.origin + at + query, { waitUntil: 'load' });
    return page;
  }

  async expectFrame(page, name, timeout = 15000) {
    const missed = await h.waitForGolden(page, name, this.frame(name), { timeout });
    assert.equal(missed, null, missed ?? '');
  }

  // Waits for the help screen with the colour question, then resumes the stored game.
  async resume(page, colour = 'Y', golden = 'playing_colour') {
    await this.expectFrame(page, 'help_screen');
    await h.typeText(page, colour);
    await h.typeText(page, 'Y');
    await this.expectFrame(page, golden);
  }

  // Puts the file into the browser's store through the page's "Open a saved game". With an
  // answer ('open' or 'keep') the page must ask first, and is answered; without one it
  // must not ask. Gives the question asked.
  async upload(page, file, answer) {
    const input = await page.$(kUpload);
    assert.ok(input, `the page has no ${kUpload}`);
    await input.uploadFile(file);
    const question = await page.evaluate(() => {
      const asking = document.querySelector('dialog[open]');
      return asking ? asking.textContent.replace(/\s+/g, ' ').trim() : null;
    });
    if (answer === undefined) {
      assert.equal(question, null, 'the page asked before opening the file');
      return null;
    }
    assert.notEqual(question, null, 'the page opened the file without asking');
    const [button] = await page.$$(`xpath/.//dialog[@open]//button[@value="${answer}"]`);
    assert.ok(button, `the question has no answer ${answer}`);
    await button.click();
    return question;
  }

  // A tab of the page's origin without the page (a path it is not served at): its storage
  // is the page's, readable while the page's own tab is out of sight or frozen.
  async reader() {
    return this.open('', '/reader/');
  }

  // The file of that name the browser keeps for the page at that address, or null.
  async storedFile(page, name, at = '/') {
    const text = await page.evaluate((key) => localStorage.getItem(key), storeKey(at, name));
    return text === null ? null : Buffer.from(text, 'latin1');
  }

  // "Download ESTAT.DAT": the bytes the browser saved.
  async download(page) {
    const file = path.join(this.downloads, 'ESTAT.DAT');
    fs.rmSync(file, { force: true });
    await page.click(kDownload);
    const until = Date.now() + 10000;
    // Read once the browser has finished writing it: there, and the same on a second look.
    let last = null;
    for (;;) {
      const now = fs.existsSync(file) ? fs.readFileSync(file) : null;
      if (now && last && now.length > 0 && now.equals(last)) return now;
      assert.ok(Date.now() < until, 'no ESTAT.DAT was downloaded');
      last = now;
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  async message(page) {
    return page.$eval(kMessage, (e) => e.textContent.trim());
  }

  async waitForMessage(page, text) {
    const until = Date.now() + 10000;
    for (;;) {
      const shown = await this.message(page);
      if (shown.includes(text)) return;
      assert.ok(Date.now() < until, `the page says "${shown}", not "${text}"`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  // A fresh tab with the native board stored and resumed (the game stored before, if any,
  // replaced when the page asks).
  async resumedBoard(at = '/') {
    const page = await this.open('?mute', at);
    const stored = await page.evaluate(() => window.estatium.savedGame() !== null);
    await this.upload(page, this.nativeFile('played.dat'), stored ? 'open' : undefined);
    await this.waitForStored(page, 'played.dat');
    await page.reload({ waitUntil: 'load' });
    await this.resume(page);
    return page;
  }

  // Waits until the stored game is the native file of that name, then checks that the
  // page's download gives those bytes. A download asked for before the page has stored
  // anything would bring no file at all, so the page's store is watched first.
  async waitForStored(page, name) {
    const want = fs.readFileSync(this.nativeFile(name));
    const until = Date.now() + 10000;
    for (;;) {
      const stored = await page.evaluate(() => {
        const bytes = window.estatium && window.estatium.savedGame();
        return bytes ? Array.from(bytes) : null;
      });
      if (stored !== null && Buffer.from(stored).equals(want)) break;
      assert.ok(Date.now() < until, `the stored game is not ${name}`);
      await new Promise((r) => setTimeout(r, 100));
    }
    const got = await this.download(page);
    if (!got.equals(want)) {
      const at = [...got].findIndex((b, i) => b !== want[i]);
      const now = await page.evaluate(() => window.estatium.savedGame()?.length ?? null);
      assert.fail(`the download of ${name} is not its bytes: ${got.length} bytes against ${want.length}, ` +
                  `the first differing at ${at}; the page now stores ${now} bytes`);
    }
  }

  sameOrigin(url) {
    return url.startsWith(this.server.origin + '/') || /^(data|blob):/.test(url);
  }

  expectSameOrigin() {
    const foreign = this.requests.filter((u) => !this.sameOrigin(u));
    assert.deepEqual(foreign, [], 'requests outside the page\'s origin');
  }
}

// The page's key in the browser's storage for a file of the page at that address.
function storeKey(at, name) {
  return `estatium:${at}${name}`;
}

// The addresses of the site the page is served at.
const kAddresses = ['/', '/a/', '/b/', '/m/'];

// Fills the site's storage to its last byte with keys of its own, as another page of the
// site could.
async function fillStore(page) {
  const keys = await page.evaluate(() => {
    let n = 0;
    for (let size = 1 << 22; size >= 1; size >>= 1) {
      const text = 'x'.repeat(size);
      for (;;) {
        try {
          localStorage.setItem(`another/${n}`, text);
          n += 1;
        } catch {
          break;
        }
      }
    }
    return n;
  });
  assert.ok(keys > 0, 'the store took nothing');
}

// The page's controls.
const kUpload = 'input[type=file]';
const kDownload = '#download';
const kMessage = '[role=status]';

// Runs in each page before its own script: notes every key press and, once the page has
// handled it, whether the page kept it from the browser.
function watchKeys() {
  window.__estatiumKeys = [];
  window.addEventListener('keydown', (e) => {
    const seen = [e.key];
    window.__estatiumKeys.push(seen);
    setTimeout(() => seen.push(e.defaultPrevented));
  }, true);
}

// Waits until the canvas has left the frame for good: it has not shown it for longer than
// a blink of the cursor.
async function expectLeavesFrame(s, page, name, what) {
  const until = Date.now() + 5000;
  let since = null;
  for (;;) {
    const equal = (await h.waitForGolden(page, name, s.frame(name), { timeout: 0 })) === null;
    if (equal) since = null;
    else since ??= Date.now();
    if (since !== null && Date.now() - since > 700) return;
    assert.ok(Date.now() < until, `${what}: the screen stayed as it was`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

// Marks the page, so that a reload (which would lose the mark) shows.
async function markPage(page) {
  await page.evaluate(() => {
    window.__estatiumMark = 1;
  });
}
async function expectNotReloaded(page, what) {
  assert.equal(await page.evaluate(() => window.__estatiumMark), 1, `${what} reloaded the page`);
}

// --- The page as an app ----------------------------------------------------------

// A tab on a server of its own case, neither watched nor held to one origin: the service
// worker sees the page's requests as any browser makes them.
async function openOn(browser, server, query = '?mute') {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.error(`page error: ${e.message}`));
  await page.goto(server.url + query, { waitUntil: 'load' });
  return page;
}

// The version the page runs: the one its index.html carries.
async function pageVersion(page) {
  return page.evaluate(() => document.documentElement.getAttribute('data-version'));
}

// The version the built page in that folder is (the one its service worker names).
function builtVersion(dir) {
  return /"version": "([0-9a-f]+)"/.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1];
}

// Waits until the page's service worker is active with its version kept; gives the names
// of the caches the site holds.
async function workerActive(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    while (registration.active.state !== 'activated') await new Promise((r) => setTimeout(r, 50));
    return caches.keys();
  });
}

// A copy of the built page as its next version: index.html changed by one line, the whole
// made a version again by the build's own step (without brotli: the copy is served plain).
function nextVersion(dir) {
  const next = fs.mkdtempSync(path.join(os.tmpdir(), 'estatium-next-'));
  for (const name of fs.readdirSync(dir)) {
    if (!name.endsWith('.br')) fs.copyFileSync(path.join(dir, name), path.join(next, name));
  }
  const index = path.join(os.tmpdir(), `estatium-next-index-${process.pid}.html`);
  fs.writeFileSync(index, fs.readFileSync(path.join(dir, 'index.html'), 'utf8')
    .replace('<head>', '<head>\n<meta name="estatium-next" content="1">'));
  const stamp = spawnSync('python3', [path.join(kSource, 'platform/web/stamp_page.py'), index,
    path.join(kSource, 'platform/web/page/sw.js'), next], { encoding: 'utf8' });
  fs.rmSync(index, { force: true });
  assert.equal(stamp.status, 0, `stamp_page.py failed: ${stamp.stderr}`);
  return next;
}

// A PNG the page names, as the browser fetches it.
async function pagePng(page, address) {
  const b64 = await page.evaluate(async (a) => {
    const bytes = new Uint8Array(await (await fetch(a)).arrayBuffer());
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }, address);
  const file = path.join(os.tmpdir(), `estatium-icon-${process.pid}.png`);
  fs.writeFileSync(file, Buffer.from(b64, 'base64'));
  try {
    return h.readPng(file);
  } finally {
    fs.rmSync(file, { force: true });
  }
}

// --- A page put away ----------------------------------------------------------------

// What the page says at the start after it was discarded out of sight.
const kAwayNotice = 'The browser closed this page while it was out of sight';

// The ways a page goes out of sight; each gives the ways on: shown again, or discarded as
// a browser does when it needs the memory (the renderer killed: no pagehide, nothing more
// run in the page).
const kPutAway = {
  // Another tab brought to the front, as a phone's other app comes up.
  async tab(s, page) {
    const front = await s.reader();
    await front.bringToFront();
    await untilVisibility(page, 'hidden');
    return {
      show: async () => {
        await page.bringToFront();
        await untilVisibility(page, 'visible');
      },
      discard: () => crash(page),
    };
  },
  // Frozen through the browser's lifecycle controls, as a phone freezes a page in the
  // background: hidden, then frozen, and no script runs until it is made active again.
  async frozen(s, page) {
    const cdp = await page.createCDPSession();
    await cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
    // Made active, a page stays hidden until it is brought to the front anew.
    const active = () => cdp.send('Page.setWebLifecycleState', { state: 'active' });
    return {
      show: async () => {
        await active();
        await (await s.reader()).bringToFront();
        await page.bringToFront();
        await untilVisibility(page, 'visible');
      },
      // A frozen renderer takes no order to crash: it is let run, still hidden (its
      // resume event asks nothing of the page), and killed at once.
      discard: async () => {
        await active();
        await crash(page);
      },
    };
  },
};

async function untilVisibility(page, state) {
  const until = Date.now() + 5000;
  while ((await page.evaluate(() => document.visibilityState)) !== state) {
    assert.ok(Date.now() < until, `the page did not become ${state}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

async function crash(page) {
  const cdp = await page.createCDPSession();
  const crashed = new Promise((resolve) => page.once('error', resolve));
  cdp.send('Page.crash').catch(() => {});
  await crashed;
  await page.close().catch(() => {});
}

// Waits until the file of that name the browser keeps for the page is those bytes (null:
// none; undefined: any), read in the tab given; gives it.
async function untilStored(s, tab, name, want, what) {
  const until = Date.now() + 10000;
  for (;;) {
    const stored = await s.storedFile(tab, name);
    if (want === undefined ? stored !== null : want === null ? stored === null : stored?.equals(want)) return stored;
    assert.ok(Date.now() < until, `${what}: ${name} is ${stored === null ? 'not there' : 'another file'}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// --- The screen's scale and the phone's layout ---------------------------------------

// A phone: three device pixels a CSS px, touch and no mouse.
const kPhone = { deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// The sizes the screen is measured at: a small window, a laptop's browser, a large window,
// a phone held upright and the same phone turned, with the browser's bars.
const kViewports = [
  { width: 900, height: 500 },
  { width: 1366, height: 650 },
  { width: 1280, height: 800 },
  { width: 390, height: 844, ...kPhone },
  { width: 844, height: 340, ...kPhone },
];
const viewportName = (v) => `${v.width} x ${v.height}${v.isMobile ? ' (phone)' : ''}`;

// The least share of the page's limiting side the screen fills.
const kLeastFill = 0.9;
// How far a channel of the display at the sharp scale may stand from the reference's
// blending (a browser may blend with fewer bits), and on average: a glyph row doubled or
// lost, or a blend wider than the edge between two pixels, stands off by far more.
const kBlendSlack = 12;
const kMeanSlack = 0.5;

// What the page shows of its screen, read at one moment: where it stands and its size in
// CSS px, its own pixels, the frame it shows, and how it scales it.
async function shownScreen(page) {
  const shown = await page.evaluate((frameSelector, screenSelector) => {
    const encode = (data) => {
      let s = '';
      for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
      return btoa(s);
    };
    const frame = document.querySelector(frameSelector);
    const screen = document.querySelector(screenSelector);
    const box = screen.getBoundingClientRect();
    return {
      box: { x: box.left, y: box.top, width: box.width, height: box.height },
      page: { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight },
      ratio: window.devicePixelRatio,
      width: screen.width,
      height: screen.height,
      view: { ...window.estatium.view },
      layout: document.documentElement.dataset.layout,
      frame: encode(frame.getContext('2d').getImageData(0, 0, frame.width, frame.height).data),
      pixels: encode(screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data),
    };
  }, h.kCanvas, h.kScreen);
  shown.frame = Buffer.from(shown.frame, 'base64');
  shown.pixels = Buffer.from(shown.pixels, 'base64');
  return shown;
}

// The frame at a whole scale n, each pixel a square of n x n.
function nearestScaled(frame, n) {
  const w = h.kFrameWidth * n;
  const out = Buffer.alloc(w * h.kFrameHeight * n * 4);
  for (let y = 0; y < h.kFrameHeight * n; ++y) {
    for (let x = 0; x < w; ++x) frame.copy(out, (y * w + x) * 4, (Math.floor(y / n) * h.kFrameWidth + Math.floor(x / n)) * 4, (Math.floor(y / n) * h.kFrameWidth + Math.floor(x / n)) * 4 + 4);
  }
  return out;
}

// The frame at the sharp scale, as the reference computes it: enlarged by n with nearest
// pixels, then reduced to width x height by blending the two nearest pixels each way.
// Gives the RGB channels.
function sharpScaled(frame, n, width, height) {
  const taps = (size, enlarged) => Array.from({ length: size }, (_, d) => {
    const u = Math.max(0, ((d + 0.5) * enlarged) / size - 0.5);
    const i = Math.floor(u);
    return [Math.floor(i / n), Math.floor(Math.min(i + 1, enlarged - 1) / n), u - i];
  });
  const xs = taps(width, h.kFrameWidth * n);
  const ys = taps(height, h.kFrameHeight * n);
  const out = new Float32Array(width * height * 3);
  const at = (x, y, c) => frame[(y * h.kFrameWidth + x) * 4 + c];
  for (let j = 0; j < height; ++j) {
    const [y0, y1, fy] = ys[j];
    for (let i = 0; i < width; ++i) {
      const [x0, x1, fx] = xs[i];
      for (let c = 0; c < 3; ++c) {
        const top = at(x0, y0, c) * (1 - fx) + at(x1, y0, c) * fx;
        const bottom = at(x0, y1, c) * (1 - fx) + at(x1, y1, c) * fx;
        out[(j * width + i) * 3 + c] = top * (1 - fy) + bottom * fy;
      }
    }
  }
  return out;
}

// Checks that the screen holds its frame as its scale says: each frame pixel a square of
// n x n (at a whole scale beside a few black pixels the layout needs), on a box of whole
// device pixels that stands on whole device pixels: one canvas pixel a device pixel at a
// whole scale; reduced by the browser at the sharp scale, from the next whole number up.
function expectShownCrisp(shown, what) {
  const { box, ratio, view } = shown;
  const device = [box.x, box.y, box.width, box.height].map((v) => v * ratio);
  for (const v of device) assert.ok(Math.abs(v - Math.round(v)) < 0.01, `${what}: the screen's box is at ${device} device pixels`);
  const n = view.enlarge;
  if (view.whole) {
    assert.equal(n, view.scale, `${what}: a whole scale enlarged by ${n}`);
    assert.ok(Math.abs(device[2] - shown.width) < 0.01 && Math.abs(device[3] - shown.height) < 0.01,
      `${what}: ${shown.width} x ${shown.height} pixels are shown on ${device[2]} x ${device[3]} device pixels`);
  } else {
    assert.equal(n, Math.max(1, Math.ceil(view.scale)), `${what}: enlarged by ${n} for ${view.scale}`);
    assert.ok(Math.abs(device[2] - view.width) < 0.01 && Math.abs(device[3] - view.height) < 0.01,
      `${what}: the frame's ${view.width} x ${view.height} shown on ${device[2]} x ${device[3]} device pixels`);
    assert.deepEqual([shown.width, shown.height], [h.kFrameWidth * n, h.kFrameHeight * n], `${what}: the canvas is not the frame at ${n} x`);
  }
  assert.ok(shown.width - h.kFrameWidth * n < 8 && shown.height - h.kFrameHeight * n < 8, `${what}: a canvas of ${shown.width} x ${shown.height}`);
  const squared = nearestScaled(shown.frame, n);
  const w = h.kFrameWidth * n;
  let differing = 0;
  for (let y = 0; y < shown.height; ++y) {
    for (let x = 0; x < shown.width; ++x) {
      const i = (y * shown.width + x) * 4;
      if (x < w && y < h.kFrameHeight * n) {
        differing += shown.pixels.readUInt32LE(i) !== squared.readUInt32LE((y * w + x) * 4);
      } else {
        differing += shown.pixels[i] + shown.pixels[i + 1] + shown.pixels[i + 2] !== 0;
      }
    }
  }
  assert.equal(differing, 0, `${what}: ${differing} pixels of the screen are not the frame's squared by ${n}`);
}

// The screen fills its share of the page's limiting side, all of it in the page.
function expectFills(shown, what) {
  const { box, page } = shown;
  const fill = Math.max(box.width / page.width, box.height / page.height);
  assert.ok(fill >= kLeastFill, `${what}: the screen fills ${(fill * 100).toFixed(1)} % of the page's limiting side`);
  assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= page.width + 0.01 && box.y + box.height <= page.height + 0.01,
    `${what}: the screen is not all in the page (${JSON.stringify(box)})`);
}

// The cells of the frame that blink (the cursor, blinking text): those that change over a
// little more than a blink's two phases.
async function blinkingCells(page) {
  const cells = new Set();
  const first = await h.canvasPixels(page);
  for (let i = 0; i < 8; ++i) {
    await new Promise((r) => setTimeout(r, 100));
    const now = await h.canvasPixels(page);
    for (let p = 0; p < h.kFrameWidth * h.kFrameHeight; ++p) {
      if (now.readUInt32LE(p * 4) !== first.readUInt32LE(p * 4)) {
        cells.add(Math.floor(p / h.kFrameWidth / 16) * h.kCols + Math.floor((p % h.kFrameWidth) / 9));
      }
    }
  }
  return cells;
}

// What the browser puts on the display where the screen stands: at a whole scale the
// screen's own pixels, one to a device pixel; at the sharp scale the reference's blending
// of the frame enlarged by the next whole number, within the browser's slack; reduced below
// 1 x, something at least. The blinking cells and their neighbours, which may change
// between the screenshot and the reading of the screen, are left out.
async function expectOnDevicePixels(page, shown, what) {
  const { box, ratio, view } = shown;
  const blinking = await blinkingCells(page);
  const steady = (x, y) => {
    const col = Math.floor((x / view.width) * h.kCols);
    const row = Math.floor((y / view.height) * h.kRows);
    for (let r = row - 1; r <= row + 1; ++r) {
      for (let c = col - 1; c <= col + 1; ++c) if (blinking.has(r * h.kCols + c)) return false;
    }
    return true;
  };
  // Whole CSS px round the screen, so that the shot's pixels are whole device pixels.
  const clip = { x: Math.floor(box.x), y: Math.floor(box.y) };
  clip.width = Math.ceil(box.x + box.width) - clip.x;
  clip.height = Math.ceil(box.y + box.height) - clip.y;
  const left = Math.round((box.x - clip.x) * ratio);
  const top = Math.round((box.y - clip.y) * ratio);
  // A loaded machine may show a layout just changed a frame late: the display is looked at
  // again a few times before it is judged.
  const compare = async () => {
    const shot = h.decodePng(await page.screenshot({ clip, type: 'png', captureBeyondViewport: false }));
    const now = await shownScreen(page);
    if (shot.width !== Math.round(clip.width * ratio)) return `${what}: the shot is ${shot.width} pixels wide`;
    const at = (x, y) => ((top + y) * shot.width + left + x) * 4;
    if (!view.whole && view.scale < 1) {
      let lit = 0;
      for (let y = 0; y < view.height; ++y) for (let x = 0; x < view.width; ++x) lit += shot.data[at(x, y)] + shot.data[at(x, y) + 1] + shot.data[at(x, y) + 2] > 60;
      return lit > 0 ? null : `${what}: the display shows nothing of the screen`;
    }
    const width = view.whole ? shown.width : view.width;
    const height = view.whole ? shown.height : view.height;
    const want = view.whole ? null : sharpScaled(now.frame, view.enlarge, width, height);
    let worst = 0;
    let sum = 0;
    let compared = 0;
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        if (!steady(x, y)) continue;
        compared += 1;
        for (let c = 0; c < 3; ++c) {
          const d = Math.abs(shot.data[at(x, y) + c] - (view.whole ? now.pixels[(y * width + x) * 4 + c] : want[(y * width + x) * 3 + c]));
          worst = Math.max(worst, d);
          sum += d;
        }
      }
    }
    if (compared <= width * height * 0.9) return `${what}: too much of the screen blinks to be compared`;
    const mean = sum / (compared * 3);
    if (view.whole) {
      return worst === 0 ? null : `${what}: the display does not show the screen's pixels one to a device pixel (up to ${worst} off)`;
    }
    return worst <= kBlendSlack && mean <= kMeanSlack ? null
      : `${what}: the display at ${view.scale.toFixed(3)} x stands up to ${worst.toFixed(0)} (on average ${mean.toFixed(2)}) from the sharp scale`;
  };
  let missed = null;
  for (let attempt = 0; attempt < 5; ++attempt) {
    if (attempt) await new Promise((r) => setTimeout(r, 200));
    missed = await compare();
    if (missed === null) return;
  }
  assert.fail(missed);
}

// Taps the middle of an element with a finger.
async function tapOn(page, selector) {
  const box = await page.$eval(selector, (e) => {
    const b = e.getBoundingClientRect();
    return { x: b.left + b.width / 2, y: b.top + b.height / 2, width: b.width, height: b.height };
  });
  assert.ok(box.width > 0 && box.height > 0, `${selector} is not shown`);
  await page.touchscreen.tap(box.x, box.y);
}

// What the line below the screen says the game asks now.
async function asked(page) {
  return page.$eval('#asked', (e) => e.textContent.trimEnd());
}

async function waitForAsked(page, test, what, timeout = 10000) {
  const until = Date.now() + timeout;
  for (;;) {
    const text = await asked(page);
    if (test(text)) return text;
    assert.ok(Date.now() < until, `the page says it asks "${text}", not ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Waits until the playing screen is up: its key menu, on row 25, as the game draws it.
async function untilKeyMenu(s, page) {
  const golden = s.frame('playing_colour');
  const rowBytes = h.kFrameWidth * 4;
  const menu = { width: h.kFrameWidth, height: 16, data: golden.data.subarray(24 * 16 * rowBytes) };
  const until = Date.now() + 15000;
  for (;;) {
    const pixels = await h.canvasPixels(page);
    if (Buffer.from(pixels.subarray(24 * 16 * rowBytes)).equals(Buffer.from(menu.data))) return;
    assert.ok(Date.now() < until, 'the playing screen did not come');
    await new Promise((r) => setTimeout(r, 50));
  }
}

// At the help screen: a new game of two, the properties dealt, its first turn waiting.
async function newGameOfTwo(s, page) {
  await s.expectFrame(page, 'help_screen');
  for (const answer of ['Y', 'N', '2', 'ANN', 'BEN', 'N', 'Y']) {
    await h.typeText(page, answer);
    await new Promise((r) => setTimeout(r, 150));
  }
  await untilKeyMenu(s, page);
  await new Promise((r) => setTimeout(r, 300));
}

// The key menu's buttons shown: their keys and labels.
async function menuButtons(page) {
  return page.$$eval('#keys button[data-key^="F"]', (buttons) =>
    buttons.filter((b) => !b.hidden && b.getBoundingClientRect().width > 0).map((b) => b.textContent.trim()));
}

// Types the text as a phone's keyboard does, into the page's typing field (brought up by
// its Type button), and answers with the Enter button.
async function typeOnPhone(page, text, { enter = true } = {}) {
  const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
  if (focused !== 'typing') await tapOn(page, '#type');
  for (const ch of text) await page.keyboard.sendCharacter(ch);
  if (enter) await tapOn(page, '#keys button[data-key="Enter"]');
}

async function waitForPanel(page, shown, what) {
  const until = Date.now() + 10000;
  for (;;) {
    const place = await page.evaluate(() => {
      const c = document.getElementById('panel');
      return c && !c.hidden ? document.getElementById('stage').dataset.panel : 'none';
    });
    if (shown ? place === shown : place === 'none') return;
    assert.ok(Date.now() < until, `${what}: the panel is ${place}, not ${shown || 'hidden'}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// The panel on the page is the native game's panel of the same board for the same room.
async function expectNativePanel(s, page, place) {
  const panel = await h.panelCanvas(page);
  assert.ok(panel, 'no panel on the page');
  const cols = panel.width / 9;
  const rows = panel.height / 16;
  const file = path.join(s.downloads, `panel-${place}-${cols}x${rows}.png`);
  const run = spawnSync(args.savedFiles, ['--panel', place, String(cols), String(rows), file], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  const native = h.readPng(file);
  assert.equal(native.width, panel.width);
  assert.equal(native.height, panel.height);
  let differing = 0;
  for (let i = 0; i < panel.rgba.length; i += 4) {
    if (panel.rgba[i] !== native.data[i] || panel.rgba[i + 1] !== native.data[i + 1] || panel.rgba[i + 2] !== native.data[i + 2]) {
      ++differing;
    }
  }
  assert.equal(differing, 0, `${differing} pixels of the ${place} panel (${cols} x ${rows}) differ from the native game's`);
  return { cols, rows };
}

// The resumed board on a page of that viewport, at its playing screen.
async function resumedAt(s, viewport) {
  const page = await s.open();
  await page.setViewport(viewport);
  const stored = await page.evaluate(() => window.estatium.savedGame() !== null);
  await s.upload(page, s.nativeFile('played.dat'), stored ? 'open' : undefined);
  await s.waitForStored(page, 'played.dat');
  await page.reload({ waitUntil: 'load' });
  await s.resume(page);
  return page;
}

const cases = {
  // A desktop page wider than the screen's shape: the panel beside the screen, as the native
  // game draws it, the screen's canvas as it is alone; F8 hides it, the choice outlives a
  // reload, the button shows it again, and it follows the game as F3 throws.
  async panel_desktop(s) {
    const page = await resumedAt(s, { width: 1600, height: 640 });
    await waitForPanel(page, 'side', 'a wide page');
    await expectNativePanel(s, page, 'side');
    // A page the screen would fill alone (16:9): the panel takes its room at the side.
    await page.setViewport({ width: 1920, height: 1080 });
    await new Promise((r) => setTimeout(r, 500));
    await waitForPanel(page, 'side', 'a page of 16:9');
    const { cols } = await expectNativePanel(s, page, 'side');
    assert.ok(cols >= 34, `${cols} columns beside the screen`);
    await s.expectFrame(page, 'playing_colour', 5000);
    await page.setViewport({ width: 1600, height: 640 });
    await page.keyboard.press('F8');
    await waitForPanel(page, null, 'after F8');
    assert.equal(await page.evaluate(() => localStorage.getItem('estatium:panel')), 'hidden');
    await s.expectFrame(page, 'playing_colour', 5000);
    await page.reload({ waitUntil: 'load' });
    await s.resume(page);
    await new Promise((r) => setTimeout(r, 300));
    await waitForPanel(page, null, 'after a reload');
    await page.click('#panel-button');
    await waitForPanel(page, 'side', 'the button');
    const before = await h.panelCanvas(page);
    await page.keyboard.press('F3');
    const until = Date.now() + 10000;
    for (;;) {
      const now = await h.panelCanvas(page);
      if (now && !now.rgba.equals(before.rgba)) break;
      assert.ok(Date.now() < until, 'the panel did not follow the throw');
      await new Promise((r) => setTimeout(r, 100));
    }
    await page.close();
  },

  // A phone held upright, with touch: the panel below the screen, as the native game draws it;
  // a tap on the button hides it.
  async panel_phone(s) {
    const page = await resumedAt(s, { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
    await waitForPanel(page, 'below', 'a phone upright');
    await expectNativePanel(s, page, 'below');
    await page.tap('#panel-button');
    await waitForPanel(page, null, 'after a tap on the button');
    await s.expectFrame(page, 'playing_colour', 5000);
    await page.close();
  },

  // At each size the screen fills nine tenths of the page's limiting side or more, crisp:
  // on whole device pixels, shown as the display shows it, each glyph whole. Upright it
  // runs across the whole width; a page of 100 x 60 shows it too.
  async screen_fills_crisp(s) {
    for (const viewport of [...kViewports, { width: 100, height: 60 }]) {
      const what = viewportName(viewport);
      const page = await s.open('?mute', '/', viewport);
      await s.expectFrame(page, 'help_screen');
      const shown = await shownScreen(page);
      expectFills(shown, what);
      expectShownCrisp(shown, what);
      await expectOnDevicePixels(page, shown, what);
      const fill = Math.max(shown.box.width / shown.page.width, shown.box.height / shown.page.height);
      console.log(`  ${what}: ${shown.layout}, ${shown.view.whole ? 'whole' : 'sharp'} ${shown.view.scale.toFixed(3)} x, ` +
        `${shown.view.width} x ${shown.view.height} device px, ${(fill * 100).toFixed(1)} % of the limiting side`);
      if (viewport.height > viewport.width) {
        assert.equal(shown.layout, 'upright', what);
        assert.ok(Math.abs(shown.box.width - viewport.width) < 0.5, `${what}: the screen is ${shown.box.width} px wide`);
      }
      await page.close();
    }
  },

  // Whole pixels only, a setting the browser keeps: the screen by a whole number, pixel for
  // pixel, until it is set off again. A page with room for 2 x takes it by itself.
  async whole_pixels_setting(s) {
    const viewport = { width: 1366, height: 650 };
    const page = await s.open('?mute', '/', viewport);
    await s.expectFrame(page, 'help_screen');
    assert.equal((await shownScreen(page)).view.whole, false, 'the sharp scale fills 1366 x 650');
    await page.click('#whole');
    for (const reload of [false, true]) {
      if (reload) {
        await page.reload({ waitUntil: 'load' });
        await s.expectFrame(page, 'help_screen');
      }
      const shown = await shownScreen(page);
      assert.deepEqual([shown.view.whole, shown.view.scale], [true, 1], `whole pixels${reload ? ' after a reload' : ''}`);
      expectShownCrisp(shown, 'whole pixels');
      await expectOnDevicePixels(page, shown, 'whole pixels');
      assert.equal(await page.$eval('#whole', (b) => b.getAttribute('aria-pressed')), 'true');
    }
    await page.click('#whole');
    await page.reload({ waitUntil: 'load' });
    await s.expectFrame(page, 'help_screen');
    assert.equal((await shownScreen(page)).view.whole, false, 'whole pixels set off stays off');
    await page.close({ runBeforeUnload: true });
    const wide = await s.open('?mute', '/', { width: 1500, height: 900 });
    await s.expectFrame(wide, 'help_screen');
    const shown = await shownScreen(wide);
    assert.deepEqual([shown.view.whole, shown.view.scale], [true, 2], '1500 x 900');
    expectFills(shown, '1500 x 900');
    expectShownCrisp(shown, '1500 x 900');
    await expectOnDevicePixels(wide, shown, '1500 x 900');
  },

  // A phone held upright, played by touch alone: the question in large type below the
  // screen, answered through the typing field as a phone's keyboard types; the key menu as
  // buttons of the game's keys alone, 44 px or more; a tap on the screen answers PRESS ANY
  // KEY, and types nothing at a question. Turned, the screen fills the page again.
  async phone_played_by_touch(s) {
    const page = await s.open('?mute', '/', { width: 390, height: 844, ...kPhone });
    await s.expectFrame(page, 'help_screen');
    const look = await page.evaluate(() => {
      const line = document.querySelector('#asked');
      return {
        size: parseFloat(getComputedStyle(line).fontSize),
        top: line.getBoundingClientRect().top,
        screenBottom: document.querySelector('#screen').getBoundingClientRect().bottom,
      };
    });
    assert.ok(look.size >= 18, `the question is in type of ${look.size} px`);
    assert.ok(look.top >= look.screenBottom - 0.5, 'the question is not below the screen');
    const colour = await waitForAsked(page, (t) => t === "Are You Playing on a Color Computer (Y-N)?", 'the colour question');
    const middle = await h.cellPoint(page, 12, 40);
    await page.touchscreen.tap(middle.x, middle.y);
    await new Promise((r) => setTimeout(r, 300));
    await s.expectFrame(page, 'help_screen', 2000);
    assert.equal(await asked(page), colour, 'a tap typed into the answer');
    assert.deepEqual(await menuButtons(page), [], 'function keys offered before the game reads them');

    const answers = [
      [/Color Computer/, 'Y'], [/continuation of a prior game/, 'N'], [/How Many Players/, '1'],
      [/please enter your name/, 'ANN'], [/May I play too/, 'Y'], [/properties distributed/, 'N'],
    ];
    for (const [question, answer] of answers) {
      const text = await waitForAsked(page, (t) => question.test(t), String(question));
      // What is typed shows on the line as it is typed.
      await typeOnPhone(page, answer, { enter: false });
      await waitForAsked(page, (t) => t.startsWith(text) && t.endsWith(answer), `the answer ${answer} typed`);
      await tapOn(page, '#keys button[data-key="Enter"]');
    }
    const menu = ['F1 NXT', 'F2 BUY HOUSES', 'F3 ROLL', 'F4 MOR', 'F5 TRADE', 'F6 UN-MOR', 'F9 SND', 'F10 END'];
    const until = Date.now() + 10000;
    while (JSON.stringify(await menuButtons(page)) !== JSON.stringify(menu)) {
      assert.ok(Date.now() < until, `the key menu's buttons are ${JSON.stringify(await menuButtons(page))}`);
      await new Promise((r) => setTimeout(r, 50));
    }
    const buttons = await page.$$eval('button', (all) => all.filter((b) => b.getBoundingClientRect().width > 0).map((b) => {
      const r = b.getBoundingClientRect();
      return { text: b.textContent.trim(), key: b.dataset.key || '', width: r.width, height: r.height };
    }));
    for (const b of buttons) assert.ok(b.width >= 44 && b.height >= 44, `"${b.text}" is ${b.width} x ${b.height} px`);
    assert.deepEqual(buttons.filter((b) => /^F[78]$/.test(b.key) || /^F[78]\b/.test(b.text)), [], 'F7 or F8 is offered');
    assert.equal(await page.$$eval('[data-key="F7"], [data-key="F8"]', (e) => e.length), 0, 'the page has F7 or F8 buttons');

    // Turns, by touch: PRESS ANY KEY tapped on the screen, every question answered N, F3
    // tapped to throw, until three PRESS ANY KEYs were answered by a tap. Each touch waits
    // for the game to wait for its next key.
    const asks = () => page.evaluate(() => window.estatium.asks);
    // The computer's turn, with its pauses, can come between a touch and the next wait.
    const touched = async (touch) => {
      const before = await asks();
      await touch();
      const until = Date.now() + 40000;
      while ((await asks()) === before) {
        assert.ok(Date.now() < until, `the game waits for no key after a touch; it asks "${await asked(page)}"`);
        await new Promise((r) => setTimeout(r, 25));
      }
    };
    let answered = 0;
    for (let step = 0; answered < 3; ++step) {
      assert.ok(step < 150, `only ${answered} PRESS ANY KEYs answered in ${step} steps; the page asks "${await asked(page)}"`);
      const text = await asked(page);
      const caret = await page.$('#asked .caret');
      if (/PRESS ANY KEY/.test(text)) {
        await touched(() => page.touchscreen.tap(middle.x, middle.y));
        assert.doesNotMatch(await asked(page), /PRESS ANY KEY/, 'the tap did not answer PRESS ANY KEY');
        answered += 1;
      } else if (caret && /(\.\.|\?)$/.test(text)) {
        await touched(() => typeOnPhone(page, 'N', { enter: false }));
        // An answer of a line ends with Enter; one of a key needs none.
        if ((await asked(page)).startsWith(text) && (await asked(page)).endsWith('N')) {
          await touched(() => tapOn(page, '#keys button[data-key="Enter"]'));
        }
      } else {
        await touched(() => tapOn(page, '#keys button[data-key="F3"]'));
      }
    }
    assert.equal(await page.evaluate(() => window.estatium.state), 'playing');

    // Turned: the screen fills the page's height beside the controls; upright again, the
    // width, and the frame is what it was.
    for (const viewport of [{ width: 844, height: 340, ...kPhone }, { width: 390, height: 844, ...kPhone }]) {
      await page.setViewport(viewport);
      await new Promise((r) => setTimeout(r, 300));
      const shown = await shownScreen(page);
      expectFills(shown, viewportName(viewport));
      expectShownCrisp(shown, viewportName(viewport));
      assert.equal(shown.layout, viewport.height > viewport.width ? 'upright' : 'beside', viewportName(viewport));
    }
    // The phone's keyboard up for typing takes the page's lower part: still upright.
    await tapOn(page, '#type');
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setDeviceMetricsOverride', {
      width: 390, height: 300, deviceScaleFactor: 3, mobile: true, screenWidth: 390, screenHeight: 844,
    });
    await new Promise((r) => setTimeout(r, 300));
    assert.equal(await page.evaluate(() => document.documentElement.dataset.layout), 'upright', 'the keyboard up');
    const shown = await shownScreen(page);
    assert.ok(Math.abs(shown.box.width - 390) < 0.5, `with the keyboard up the screen is ${shown.box.width} px wide`);
  },

  // The title in both phases of its blinking name, its address line the browser's.
  async title(s) {
    const page = await s.open();
    await s.expectFrame(page, 'page_title_shown', 8000);
    await s.expectFrame(page, 'page_title_hidden', 8000);
  },

  async help(s) {
    const page = await s.open();
    await s.expectFrame(page, 'help_screen');
  },

  // The native saved board resumed, in colour and in monochrome.
  async resumed_playing_screen(s) {
    for (const [answer, golden, stored] of [['Y', 'playing_colour', false], ['N', 'playing_mono', true]]) {
      const page = await s.open();
      await s.upload(page, s.nativeFile('played.dat'), stored ? 'open' : undefined);
      await s.waitForStored(page, 'played.dat');
      await page.reload({ waitUntil: 'load' });
      await s.resume(page, answer, golden);
      await page.close();
    }
  },

  // F10 asks the save question and F5 starts a trade, as in the native game, and neither
  // reloads the page; Escape then the digit does the same; F3 throws the dice.
  async keys_reach_the_game(s) {
    const table = [
      [['F10'], 'after_f10'],
      [['F5'], 'after_f5'],
      [['Escape', '0'], 'after_f10'],
      [['Escape', '5'], 'after_f5'],
    ];
    for (const [keys, frame] of table) {
      const page = await s.resumedBoard();
      await markPage(page);
      for (const key of keys) await page.keyboard.press(key);
      await s.expectFrame(page, frame, 5000);
      await expectNotReloaded(page, keys.join(' '));
      await page.close();
    }
    const page = await s.resumedBoard();
    await page.keyboard.press('F3');
    await expectLeavesFrame(s, page, 'playing_colour', 'F3');
  },

  // The keys a browser would take for itself are kept from it while the game has focus.
  async taken_keys(s) {
    const page = await s.open();
    await s.expectFrame(page, 'help_screen');
    await markPage(page);
    await page.evaluate(() => {
      window.__estatiumKeys = [];
    });
    const keys = ['F1', 'F3', 'F5', 'F6', 'F7', 'F10', 'Backspace', 'Tab', 'Quote', 'Slash', 'Escape'];
    for (const key of keys) await page.keyboard.press(key);
    await new Promise((r) => setTimeout(r, 100));
    const seen = await page.evaluate(() => window.__estatiumKeys);
    const kept = seen.filter(([, prevented]) => !prevented).map(([key]) => key);
    assert.deepEqual(kept, [], 'keys left to the browser');
    assert.equal(seen.length, keys.length, 'keys that did not reach the page');
    await expectNotReloaded(page, 'the keys');
  },

  // A click with the mouse and a tap on a touch screen on the key menu act as its keys.
  async key_menu(s) {
    for (const [how, label, frame] of [['click', '<F10>END', 'after_f10'], ['tap', '<F5>TRADE', 'after_f5']]) {
      const page = await s.resumedBoard();
      const at = await h.cellPoint(page, h.kRows, menuColumn(label));
      if (how === 'click') await page.mouse.click(at.x, at.y);
      else await page.touchscreen.tap(at.x, at.y);
      await s.expectFrame(page, frame, 5000);
      await page.close();
    }
  },

  // The board saved with F10 is there after a reload, the file the native game writes.
  async saved_game_survives_reload(s) {
    const page = await s.resumedBoard();
    await page.keyboard.press('F10');
    await s.expectFrame(page, 'after_f10', 5000);
    await h.typeText(page, 'Y');
    await s.waitForStored(page, 'resaved.dat');
    await page.reload({ waitUntil: 'load' });
    await s.resume(page);
    assert.ok((await s.download(page)).equals(fs.readFileSync(s.nativeFile('resaved.dat'))));
  },

  // The native file uploaded comes back byte for byte; saved in the browser it is the file
  // writeSavedGame writes natively; that file uploaded again comes back the same.
  async download_upload_native(s) {
    const page = await s.resumedBoard();
    await page.keyboard.press('F10');
    await s.expectFrame(page, 'after_f10', 5000);
    await h.typeText(page, 'Y');
    await s.waitForStored(page, 'resaved.dat');
    const saved = await s.download(page);
    const again = path.join(s.downloads, 'again.dat');
    fs.writeFileSync(again, saved);
    const other = await s.open();
    await s.upload(other, s.nativeFile('played.dat'), 'open');
    await s.waitForStored(other, 'played.dat');
    await s.upload(other, again, 'open');
    await s.waitForStored(other, 'resaved.dat');
  },

  // The tab whose game plays holds the saved games: a tab opened meanwhile is asked
  // whether to play without saving. Once that game is over, the first tab's next game is
  // its own again, and a third tab is asked in its turn.
  async second_tab_asked(s) {
    const page = await s.resumedBoard();
    const second = await s.open();
    await s.expectFrame(second, 'claimed_elsewhere');
    await page.bringToFront();
    await page.keyboard.press('F10');
    await s.expectFrame(page, 'after_f10', 5000);
    await h.typeText(page, 'Y');
    await s.waitForMessage(page, 'The board is saved in this browser');
    await page.click('#new-game');
    await s.expectFrame(page, 'page_title_shown', 8000);
    const third = await s.open();
    await s.expectFrame(third, 'claimed_elsewhere');
  },

  // A damaged or foreign file is refused with the reader's reason, the stored game kept.
  async damaged_upload_refused(s) {
    const page = await s.open();
    await s.upload(page, s.nativeFile('played.dat'));
    await s.waitForStored(page, 'played.dat');
    for (const name of ['damaged', 'foreign']) {
      await s.upload(page, s.nativeFile(`${name}.dat`), 'open');
      await s.waitForMessage(page, fs.readFileSync(s.nativeFile(`${name}.txt`), 'utf8').trim());
      assert.ok((await s.download(page)).equals(fs.readFileSync(s.nativeFile('played.dat'))), `${name}: the stored game changed`);
    }
    await page.reload({ waitUntil: 'load' });
    await s.resume(page);
  },

  // A tab closed in mid-turn keeps the board of the turn's start, as a hang-up does.
  async tab_closed_mid_game(s) {
    const page = await s.resumedBoard();
    await page.keyboard.press('F3');
    await expectLeavesFrame(s, page, 'playing_colour', 'F3');
    await page.close({ runBeforeUnload: true });
    const again = await s.open();
    await s.waitForStored(again, 'resaved.dat');
    const backup = await s.storedFile(again, 'ESTAT.BAK');
    assert.ok(backup !== null, 'no ESTAT.BAK was kept');
    assert.ok(backup.equals(fs.readFileSync(s.nativeFile('played.dat'))), 'ESTAT.BAK is not the game saved before');
    await s.resume(again);
  },

  // A page put away (another tab in front, or frozen) and then discarded without pagehide
  // resumes at its next start the board a hang-up would have kept: a new game's, or the
  // turn's start in mid-turn. The page says so; the saved games are as they were until
  // that board is saved. A start closed normally before playing it leaves it for the
  // next (tried once). A save an older page made since it was kept is newer, and wins.
  async hidden_then_discarded(s) {
    const played = fs.readFileSync(s.nativeFile('played.dat'));
    const resaved = fs.readFileSync(s.nativeFile('resaved.dat'));
    const table = [
      ['a new game, another tab in front', 'new game', 'tab', false, true],
      ['a new game, frozen', 'new game', 'frozen', false, false],
      ['in mid-turn, frozen', 'mid-turn', 'frozen', false, false],
      ['an older page saved since', 'new game', 'tab', true, false],
    ];
    for (const [what, play, how, olderSave, closedFirst] of table) {
      const page = await s.open();
      const stored = await page.evaluate(() => window.estatium.savedGame() !== null);
      await s.upload(page, s.nativeFile('played.dat'), stored ? 'open' : undefined);
      await s.waitForStored(page, 'played.dat');
      const reader = await s.reader();
      const backup = await s.storedFile(reader, 'ESTAT.BAK');
      await page.bringToFront();
      await page.reload({ waitUntil: 'load' });
      if (play === 'new game') {
        await newGameOfTwo(s, page);
      } else {
        await s.resume(page);
        await page.keyboard.press('F3');
        await expectLeavesFrame(s, page, 'playing_colour', 'F3');
      }
      const away = await kPutAway[how](s, page);
      // Mid-turn, the board of the turn's start, as a hang-up keeps it.
      const kept = await untilStored(s, reader, 'ESTAT.HID', play === 'mid-turn' ? resaved : undefined, what);
      if (play === 'new game') {
        assert.ok(!kept.equals(played) && !kept.equals(resaved), `${what}: the board kept is not the new game's`);
      }
      await away.discard();
      assert.ok((await s.storedFile(reader, 'ESTAT.DAT')).equals(played), `${what}: ESTAT.DAT changed`);
      assert.deepEqual(await s.storedFile(reader, 'ESTAT.BAK'), backup, `${what}: ESTAT.BAK changed`);
      if (olderSave) {
        // A page of an earlier version, which knows nothing of the kept board, saves.
        await reader.evaluate((key, dat) => localStorage.setItem(key, dat), storeKey('/', 'ESTAT.DAT'),
          resaved.toString('latin1'));
        const again = await s.open();
        await s.resume(again);
        assert.doesNotMatch(await s.message(again), new RegExp(kAwayNotice), what);
      } else {
        if (closedFirst) {
          // Closed normally at the start, before the board is played: it stays for the next.
          const first = await s.open();
          await s.expectFrame(first, 'help_screen');
          await s.waitForMessage(first, kAwayNotice);
          // A file opened in its place would drop it: the page asks first, and keeps it.
          const question = await s.upload(first, s.nativeFile('resaved.dat'), 'keep');
          assert.match(question, /the board kept when the browser closed this page is dropped/, what);
          assert.ok((await s.storedFile(first, 'ESTAT.HID')).equals(kept), `${what}: the board kept changed`);
          await first.close({ runBeforeUnload: true });
        }
        const again = await s.open();
        await s.expectFrame(again, 'help_screen');
        await s.waitForMessage(again, kAwayNotice);
        await h.typeText(again, 'Y');
        await h.typeText(again, 'Y');
        if (play === 'mid-turn') {
          await s.expectFrame(again, 'playing_colour');
        } else {
          await untilKeyMenu(s, again);
          const same = await h.waitForGolden(again, 'playing_colour', s.frame('playing_colour'), { timeout: 1000 });
          assert.notEqual(same, null, `${what}: the saved game was resumed, not the board kept`);
        }
        assert.doesNotMatch(await s.message(again), new RegExp(kAwayNotice), `${what}: the notice stays in play`);
        // Saved, it is the board kept, the saved game before it kept aside.
        await again.keyboard.press('F10');
        await new Promise((r) => setTimeout(r, 300));
        await h.typeText(again, 'Y');
        // The board kept, as the game saves it once resumed: the names of the empty seats,
        // blank in a new game, are read as none.
        const board = (bytes) => bytes.toString('latin1').replace(/ +\r\n/g, '\r\n');
        const until = Date.now() + 10000;
        for (;;) {
          const dat = await s.storedFile(reader, 'ESTAT.DAT');
          if (board(dat) === board(play === 'mid-turn' ? resaved : kept)) break;
          assert.ok(Date.now() < until, `${what}: the board saved is not the board kept`);
          await new Promise((r) => setTimeout(r, 50));
        }
        assert.ok((await s.storedFile(reader, 'ESTAT.BAK')).equals(played), `${what}: the saved game was not kept aside`);
        await untilStored(s, reader, 'ESTAT.HID', null, `${what}: saved`);
      }
      for (const p of await s.browser.pages()) await p.close();
    }
  },

  // Put away and shown again, a page goes on as if nothing happened: the same screen, no
  // tone, the saved games as they were, the game answering its keys.
  async hidden_and_shown_changes_nothing(s) {
    const played = fs.readFileSync(s.nativeFile('played.dat'));
    const resaved = fs.readFileSync(s.nativeFile('resaved.dat'));
    for (const how of ['tab', 'frozen']) {
      const page = await s.resumedBoard();
      const reader = await s.reader();
      const backup = await s.storedFile(reader, 'ESTAT.BAK');
      await page.bringToFront();
      await markPage(page);
      const tones = await page.evaluate(() => JSON.stringify(window.estatium.tones));
      const notice = await s.message(page);
      for (let i = 0; i < 2; ++i) {
        const away = await kPutAway[how](s, page);
        await untilStored(s, reader, 'ESTAT.HID', resaved, how);
        await new Promise((r) => setTimeout(r, 1000));
        await away.show();
        await s.expectFrame(page, 'playing_colour');
        assert.equal(await page.evaluate(() => JSON.stringify(window.estatium.tones)), tones, `${how}: a tone sounded`);
        assert.equal(await s.message(page), notice, `${how}: the line below the screen changed`);
        assert.ok((await s.storedFile(page, 'ESTAT.DAT')).equals(played), `${how}: ESTAT.DAT changed`);
        assert.deepEqual(await s.storedFile(page, 'ESTAT.BAK'), backup, `${how}: ESTAT.BAK changed`);
      }
      await expectNotReloaded(page, how);
      await page.keyboard.press('F10');
      await s.expectFrame(page, 'after_f10', 5000);
      for (const p of await s.browser.pages()) await p.close();
    }
  },

  // An F10 save, and the one kept before it, survive any number of hidings and a discard:
  // hidings before it and after it, of its game and of the next, which resumes it.
  async f10_save_survives_hidings(s) {
    const played = fs.readFileSync(s.nativeFile('played.dat'));
    const resaved = fs.readFileSync(s.nativeFile('resaved.dat'));
    const page = await s.resumedBoard();
    const reader = await s.reader();
    const hideAndShow = async (times, kept) => {
      for (let i = 0; i < times; ++i) {
        const away = await kPutAway[i % 2 ? 'frozen' : 'tab'](s, page);
        if (kept) await untilStored(s, reader, 'ESTAT.HID', kept, `hiding ${i + 1}`);
        await away.show();
      }
    };
    await page.bringToFront();
    await hideAndShow(3, resaved);
    await page.keyboard.press('F10');
    await s.expectFrame(page, 'after_f10', 5000);
    await h.typeText(page, 'Y');
    await s.waitForStored(page, 'resaved.dat');
    assert.ok((await s.storedFile(page, 'ESTAT.BAK')).equals(played), 'the game saved before is not kept aside');
    assert.equal(await s.storedFile(page, 'ESTAT.HID'), null, 'a board kept before the save outlives it');
    await s.waitForMessage(page, 'The board is saved in this browser');
    // The last screen of the game saved: nothing in play, nothing kept.
    await hideAndShow(2, null);
    assert.equal(await s.storedFile(page, 'ESTAT.HID'), null, 'the last screen kept a board');
    await page.click('#new-game');
    await s.resume(page);
    await hideAndShow(4, resaved);
    const away = await kPutAway.tab(s, page);
    await untilStored(s, reader, 'ESTAT.HID', resaved, 'the last hiding');
    await away.discard();
    const again = await s.open();
    await s.expectFrame(again, 'help_screen');
    assert.ok((await s.storedFile(again, 'ESTAT.DAT')).equals(resaved), 'the F10 save is gone');
    assert.ok((await s.storedFile(again, 'ESTAT.BAK')).equals(played), 'the game kept before the F10 save is gone');
    await s.waitForMessage(again, kAwayNotice);
    await h.typeText(again, 'Y');
    await h.typeText(again, 'Y');
    await s.expectFrame(again, 'playing_colour');
  },

  // A page put away and then closed normally does what a page closed does: the board of
  // the turn's start saved, the saved game before kept aside, and nothing else resumed.
  async hidden_then_closed(s) {
    const played = fs.readFileSync(s.nativeFile('played.dat'));
    const resaved = fs.readFileSync(s.nativeFile('resaved.dat'));
    const page = await s.resumedBoard();
    const reader = await s.reader();
    await page.bringToFront();
    await kPutAway.tab(s, page);
    await untilStored(s, reader, 'ESTAT.HID', resaved, 'hidden');
    await page.close({ runBeforeUnload: true });
    await untilStored(s, reader, 'ESTAT.HID', null, 'closed');
    const again = await s.open();
    await s.waitForStored(again, 'resaved.dat');
    assert.ok((await s.storedFile(again, 'ESTAT.BAK')).equals(played), 'ESTAT.BAK is not the game saved before');
    await s.resume(again);
    assert.doesNotMatch(await s.message(again), new RegExp(kAwayNotice));
  },

  // Of two tabs, only the one whose game holds the saved games keeps its board when put
  // away: the other, playing without saving, keeps nothing and drops nothing.
  async hidden_second_tab_keeps_nothing(s) {
    const played = fs.readFileSync(s.nativeFile('played.dat'));
    const resaved = fs.readFileSync(s.nativeFile('resaved.dat'));
    const first = await s.resumedBoard();
    const second = await s.open();
    await s.expectFrame(second, 'claimed_elsewhere');
    await h.typeText(second, 'Y');
    await newGameOfTwo(s, second);
    const reader = await s.reader();
    await untilStored(s, reader, 'ESTAT.HID', resaved, 'the first tab behind the second');
    await second.bringToFront();
    await first.bringToFront();
    await untilVisibility(second, 'hidden');
    await new Promise((r) => setTimeout(r, 500));
    assert.ok((await s.storedFile(reader, 'ESTAT.HID')).equals(resaved), 'the second tab kept its board');
    await second.bringToFront();
    await untilVisibility(first, 'hidden');
    await crash(first);
    await second.close({ runBeforeUnload: true });
    const again = await s.open();
    await s.waitForMessage(again, kAwayNotice);
    await s.resume(again);
    assert.ok((await s.storedFile(again, 'ESTAT.DAT')).equals(played), 'ESTAT.DAT changed');
  },

  // Once loaded, the page asks for nothing more: cut off, it opens a file and plays on.
  async offline_once_loaded(s) {
    const page = await s.open();
    await s.expectFrame(page, 'help_screen');
    const asked = s.server.requests.length;
    await page.setOfflineMode(true);
    await s.upload(page, s.nativeFile('played.dat'));
    // The file is read as it comes: the keys wait until the game has started again with it.
    await s.waitForStored(page, 'played.dat');
    await s.resume(page);
    await page.keyboard.press('F10');
    await s.expectFrame(page, 'after_f10', 5000);
    assert.equal(s.server.requests.length, asked, 'the page asked for more after it was loaded');
  },

  // Ten thousand keys at once: the page goes on and answers the next questions.
  async key_flood(s) {
    const page = await s.open();
    await s.upload(page, s.nativeFile('played.dat'));
    await s.waitForStored(page, 'played.dat');
    await page.reload({ waitUntil: 'load' });
    await s.expectFrame(page, 'help_screen');
    await page.evaluate(() => {
      const target = document.activeElement || document.body;
      for (let i = 0; i < 10000; ++i) {
        for (const type of ['keydown', 'keyup']) {
          target.dispatchEvent(new KeyboardEvent(type, { key: 'x', code: 'KeyX', bubbles: true, cancelable: true }));
        }
      }
    });
    // The page answers a script at once, the keys have reached the game, and the typed
    // line is wiped and answered.
    assert.equal(await page.evaluate(() => 1 + 1), 2);
    // The typed keys show once the game has drawn them, which a loaded machine may delay.
    let typed = null;
    for (const end = Date.now() + 10000; typed === null && Date.now() < end; ) {
      typed = await h.waitForGolden(page, 'help_screen', s.frame('help_screen'), { timeout: 300 });
      if (typed === null) await new Promise((r) => setTimeout(r, 100));
    }
    assert.notEqual(typed, null, 'the flood left no trace on the screen');
    let digest = await h.canvasDigest(page);
    for (let still = 0; still < 10; ) {
      await new Promise((r) => setTimeout(r, 100));
      const now = await h.canvasDigest(page);
      still = now === digest ? still + 1 : 0;
      digest = now;
    }
    await page.keyboard.press('Escape');
    await h.typeText(page, 'Y');
    await h.typeText(page, 'Y');
    await s.expectFrame(page, 'playing_colour');
  },

  // A store the site filled to its last byte with something else is still read: the game
  // stored before resumes and downloads byte for byte. A save then fails, says so in the
  // line below the screen and leaves the stored game as it was; the game goes on.
  async full_store_still_read(s) {
    const played = fs.readFileSync(s.nativeFile('played.dat'));
    const page = await s.open();
    await s.upload(page, s.nativeFile('played.dat'));
    await s.waitForStored(page, 'played.dat');
    await fillStore(page);
    await page.reload({ waitUntil: 'load' });
    await s.resume(page);
    assert.ok((await s.download(page)).equals(played), 'the download is not the stored game');
    await page.keyboard.press('F10');
    await s.expectFrame(page, 'after_f10', 5000);
    await h.typeText(page, 'Y');
    await s.waitForMessage(page, 'This save could not be kept in the browser');
    assert.equal(await page.evaluate(() => window.estatium.state), 'playing', 'the game did not go on');
    assert.ok((await s.storedFile(page, 'ESTAT.DAT')).equals(played), 'the stored game changed');
    assert.equal(await s.storedFile(page, 'ESTAT.BAK'), null, 'an ESTAT.BAK appeared');
    assert.ok((await s.download(page)).equals(played), 'the download is not the stored game');
  },

  // A file opened while a game is in play and another is stored: the page asks first. Kept,
  // everything stays and the game goes on; opened, it is stored, the one it replaces kept
  // as ESTAT.BAK, and the game starts again to continue it.
  async open_asks_first(s) {
    const played = fs.readFileSync(s.nativeFile('played.dat'));
    const resaved = fs.readFileSync(s.nativeFile('resaved.dat'));
    for (const [answer, frame, opened] of [['keep', 'playing_colour', false], ['open', 'help_screen', true]]) {
      const page = await s.resumedBoard();
      const backup = await s.storedFile(page, 'ESTAT.BAK');
      const question = await s.upload(page, s.nativeFile('resaved.dat'), answer);
      assert.match(question, /game on the screen/, 'the question says nothing of the game in play');
      assert.match(question, /ESTAT\.BAK/, 'the question says nothing of the game stored');
      await s.expectFrame(page, frame);
      const dat = await s.storedFile(page, 'ESTAT.DAT');
      const bak = await s.storedFile(page, 'ESTAT.BAK');
      assert.ok(dat.equals(opened ? resaved : played), `${answer}: ESTAT.DAT is not the game expected`);
      if (opened) assert.ok(bak !== null && bak.equals(played), 'the game replaced is not kept as ESTAT.BAK');
      else assert.deepEqual(bak, backup, 'ESTAT.BAK changed');
      await page.close();
    }
  },

  // Two addresses of one site keep a saved game each, and a hold each: the game in play at
  // one leaves the other free, and each resumes its own.
  async addresses_keep_their_own(s) {
    const a = await s.resumedBoard('/a/');
    const b = await s.open('?mute', '/b/');
    await s.expectFrame(b, 'page_title_shown', 8000);
    assert.equal(await b.evaluate(() => window.estatium.savedGame()), null, '/b/ has /a/\'s saved game');
    await s.upload(b, s.nativeFile('resaved.dat'));
    await s.waitForStored(b, 'resaved.dat');
    await a.bringToFront();
    await s.waitForStored(a, 'played.dat');
    await a.close({ runBeforeUnload: true });
    const again = await s.open('?mute', '/a/');
    await s.expectFrame(again, 'help_screen');
  },

  // A game the page stored before each address kept its own is taken over, byte for byte, by
  // the first address that starts with none of its own, and resumed there; another address
  // then starts afresh and says where it went.
  async site_game_taken_over(s) {
    const played = fs.readFileSync(s.nativeFile('played.dat'));
    const resaved = fs.readFileSync(s.nativeFile('resaved.dat'));
    const a = await s.open('?mute', '/a/');
    await s.expectFrame(a, 'help_screen');
    await a.evaluate((dat, bak) => {
      localStorage.setItem('estatium/ESTAT.DAT', dat);
      localStorage.setItem('estatium/ESTAT.BAK', bak);
    }, played.toString('latin1'), resaved.toString('latin1'));
    await a.reload({ waitUntil: 'load' });
    await s.resume(a);
    assert.ok((await s.storedFile(a, 'ESTAT.DAT', '/a/'))?.equals(played), '/a/ does not keep the site\'s ESTAT.DAT');
    assert.ok((await s.storedFile(a, 'ESTAT.BAK', '/a/'))?.equals(resaved), '/a/ does not keep the site\'s ESTAT.BAK');
    assert.ok((await s.download(a)).equals(played), 'the download is not the site\'s game');
    const b = await s.open('?mute', '/b/');
    await s.expectFrame(b, 'page_title_shown', 8000);
    assert.equal(await b.evaluate(() => window.estatium.savedGame()), null, '/b/ resumes the game /a/ took');
    await s.waitForMessage(b, `now kept for the page at ${s.server.origin}/a/`);
  },

  // With no room to take it over, the site's game is read where it is, and the page says
  // so; a save that cannot be kept leaves it there.
  async site_game_read_when_full(s) {
    const played = fs.readFileSync(s.nativeFile('played.dat'));
    const a = await s.open('?mute', '/a/');
    await s.expectFrame(a, 'help_screen');
    await a.evaluate((dat) => localStorage.setItem('estatium/ESTAT.DAT', dat), played.toString('latin1'));
    await fillStore(a);
    await a.reload({ waitUntil: 'load' });
    await s.waitForMessage(a, 'The game this site saved before is read where it was');
    await s.resume(a);
    assert.ok((await s.download(a)).equals(played), 'the download is not the site\'s game');
    await a.keyboard.press('F10');
    await s.expectFrame(a, 'after_f10', 5000);
    await h.typeText(a, 'Y');
    await s.waitForMessage(a, 'This save could not be kept in the browser');
    const site = await a.evaluate(() => localStorage.getItem('estatium/ESTAT.DAT'));
    assert.ok(site !== null && Buffer.from(site, 'latin1').equals(played), 'the site\'s game is gone');
    assert.equal(await s.storedFile(a, 'ESTAT.DAT', '/a/'), null);
  },

  // The page's own line below the screen says what happened and what to do.
  async page_lines(s) {
    const saved = async (page) => {
      await page.keyboard.press('F10');
      await s.expectFrame(page, 'after_f10', 5000);
      await h.typeText(page, 'Y');
    };
    const secondTab = async () => {
      await s.resumedBoard();
      const tab = await s.open();
      await s.expectFrame(tab, 'claimed_elsewhere');
      return tab;
    };
    const table = [
      ['a second tab at its question', secondTab,
        /open in another tab of this browser: close that tab.*or answer Y to play here without saving/],
      ['a second tab answered N', async () => {
        const tab = await secondTab();
        await h.typeText(tab, 'N');
        return tab;
      }, /open in another tab of this browser: close that tab, then New game plays it here; or New game, then Y, plays here without saving/],
      ['the board saved', async () => {
        const page = await s.resumedBoard();
        await saved(page);
        return page;
      }, new RegExp(`^The board is saved in this browser for the page at ${s.server.origin}/: opening that page again continues it`)],
      // Last: the site's store filled for good, a page of an address with nothing stored
      // keeps its saved game in memory.
      ['the board saved with no room in the browser', async () => {
        const page = await s.open('?mute', '/m/');
        await s.expectFrame(page, 'help_screen');
        await fillStore(page);
        await page.reload({ waitUntil: 'load' });
        await s.waitForMessage(page, 'a saved game lasts only while the page is open');
        await s.upload(page, s.nativeFile('played.dat'));
        await s.resume(page);
        await saved(page);
        return page;
      }, /^The board is kept only while this page is open/],
    ];
    for (const [what, reach, line] of table) {
      const page = await reach();
      const until = Date.now() + 10000;
      let shown = await s.message(page);
      while (!line.test(shown) && Date.now() < until) {
        await new Promise((r) => setTimeout(r, 50));
        shown = await s.message(page);
      }
      assert.match(shown, line, what);
      assert.doesNotMatch(shown, /directory|game is over/, what);
      for (const p of await s.browser.pages()) await p.close();
    }
  },

  // The manifest and the service worker make the page installable, as Chromium judges it;
  // the manifest says what a home screen shows, and its icons are what it says: the card at
  // every size, the maskable one on black with the card inside the circle any mask keeps.
  // The phones that read no manifest find their tags and their icon. The install button
  // shows once the browser offers to install.
  async installable(s) {
    const server = await h.servePage(args.page);
    try {
      const page = await openOn(s.browser, server);
      await s.expectFrame(page, 'page_title_shown', 8000);
      await workerActive(page);
      const cdp = await page.createCDPSession();
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, [], 'Chromium finds the page not installable');
      const { url, data, errors } = await cdp.send('Page.getAppManifest');
      assert.deepEqual(errors, [], 'the manifest has errors');
      const manifest = JSON.parse(data);
      assert.equal(manifest.name, 'ESTATIUM');
      assert.ok(manifest.short_name && manifest.short_name.length <= 12, 'no short name for a home screen');
      assert.ok(['standalone', 'fullscreen'].includes(manifest.display), `display ${manifest.display}`);
      assert.equal(manifest.orientation, 'any');
      assert.equal(manifest.theme_color, '#000000');
      assert.equal(manifest.background_color, '#000000');
      const icons = [...manifest.icons];
      const tags = await page.evaluate(() => ({
        capable: document.querySelector('meta[name="apple-mobile-web-app-capable"]')?.content,
        theme: document.querySelector('meta[name="theme-color"]')?.content,
        touch: document.querySelector('link[rel="apple-touch-icon"]')?.getAttribute('href'),
      }));
      assert.deepEqual([tags.capable, tags.theme], ['yes', '#000000'], 'the tags of phones without manifests');
      assert.ok(tags.touch, 'no apple-touch-icon');
      icons.push({ src: tags.touch, sizes: '180x180', purpose: 'touch' });
      const purposes = new Set();
      for (const icon of icons) {
        const address = new URL(icon.src, url).href;
        const png = await pagePng(page, address);
        const side = Number(icon.sizes.split('x')[0]);
        assert.deepEqual([png.width, png.height], [side, side], `${icon.src} is not ${icon.sizes}`);
        const at = (x, y) => png.data.subarray((y * side + x) * 4, (y * side + x) * 4 + 4);
        // The card's grey (0xAAAAAA) between its frame and its name, wherever it stands.
        const grey = at(side / 2, Math.round(side * 0.3));
        assert.deepEqual([...grey], [0xAA, 0xAA, 0xAA, 255], `${icon.src}: no card in the middle`);
        if (icon.purpose !== 'any') {
          let outside = 0;
          let seeThrough = 0;
          for (let y = 0; y < side; ++y) {
            for (let x = 0; x < side; ++x) {
              const p = at(x, y);
              seeThrough += p[3] !== 255;
              const r = Math.hypot(x + 0.5 - side / 2, y + 0.5 - side / 2);
              if (icon.purpose === 'maskable' && r > 0.4 * side && (p[0] || p[1] || p[2])) outside += 1;
            }
          }
          assert.equal(seeThrough, 0, `${icon.src} is not opaque`);
          assert.equal(outside, 0, `${icon.src}: the card reaches beyond the circle a mask keeps`);
        }
        purposes.add(icon.purpose);
        if (icon.purpose === 'any') purposes.add(`any ${side}`);
      }
      for (const wanted of ['any 192', 'any 512', 'maskable']) assert.ok(purposes.has(wanted), `no ${wanted} icon`);
      await page.waitForFunction(() => !document.getElementById('install').hidden, { timeout: 10000 });
      await page.click('#install');
      assert.equal(await page.$eval('#install', (b) => b.hidden), true, 'the install button stays once pressed');
    } finally {
      await server.close();
    }
  },

  // Once the page has been opened, its files are kept: with the network gone (the browser
  // offline, the server stopped), a reload and a new start play, and ask nothing of it.
  async offline_reload_plays(s) {
    const server = await h.servePage(args.page);
    let closed = false;
    try {
      let page = await openOn(s.browser, server);
      await s.expectFrame(page, 'page_title_shown', 8000);
      await workerActive(page);
      const asked = server.requests.length;
      await server.close();
      closed = true;
      await page.setOfflineMode(true);
      await page.reload({ waitUntil: 'load' });
      await s.expectFrame(page, 'help_screen');
      await s.upload(page, s.nativeFile('played.dat'));
      await s.resume(page);
      await page.keyboard.press('F10');
      await s.expectFrame(page, 'after_f10', 5000);
      await page.close();
      // A start from the home screen: a new tab on the page's address.
      page = await s.browser.newPage();
      await page.setOfflineMode(true);
      await page.goto(server.url, { waitUntil: 'load' });
      await s.resume(page);
      assert.equal(server.requests.length, asked, 'the page asked the network');
    } finally {
      if (!closed) await server.close();
    }
  },

  // A new version on the server is fetched and kept, but waits: the open pages, and one
  // opened meanwhile, play on with the version they started with, not reloaded; only once
  // they are all closed does the next start take the new version, and the old one is gone.
  async new_version_at_next_start(s) {
    const next = nextVersion(args.page);
    const server = await h.servePage(args.page);
    try {
      const old = builtVersion(args.page);
      const newer = builtVersion(next);
      assert.notEqual(old, newer, 'the changed page is no new version');
      const first = await openOn(s.browser, server);
      await workerActive(first);
      await first.reload({ waitUntil: 'load' });
      await s.expectFrame(first, 'help_screen');
      await markPage(first);
      server.serveFrom(next);
      const second = await openOn(s.browser, server);
      assert.equal(await pageVersion(second), old, 'a page opened while the old version plays is the new one');
      const waits = await first.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        for (const until = Date.now() + 10000; !registration.waiting && Date.now() < until;) {
          if (!registration.installing) await registration.update().catch(() => {});
          await new Promise((r) => setTimeout(r, 100));
        }
        return !!registration.waiting;
      });
      assert.ok(waits, 'the new version does not wait for the next start');
      const names = await first.evaluate(() => caches.keys());
      assert.equal(names.length, 2, `both versions kept while the new one waits: ${names}`);
      await second.reload({ waitUntil: 'load' });
      assert.equal(await pageVersion(second), old, 'a reload while the old version plays took the new one');
      assert.equal(await pageVersion(first), old);
      await expectNotReloaded(first, 'the new version');
      // and it plays on: the colour question answered.
      await h.typeText(first, 'Y');
      await expectLeavesFrame(s, first, 'help_screen', 'a key on the old version');
      await first.close();
      await second.close();
      const started = await openOn(s.browser, server);
      assert.equal(await pageVersion(started), newer, 'the next start is not the new version');
      assert.equal(await started.evaluate(() => !!document.querySelector('meta[name="estatium-next"]')), true);
      await s.expectFrame(started, 'page_title_shown', 8000);
      const kept = await workerActive(started);
      assert.deepEqual(kept.map((n) => n.split(' ').pop()), [newer], 'the old version was not dropped');
    } finally {
      await server.close();
      fs.rmSync(next, { recursive: true, force: true });
    }
  },

  // The page's head asks for the program, its WebAssembly and the font at once, and each is
  // fetched once (the page's own requests take what the head asked for); the WebAssembly
  // is compiled as it arrives, never fetched again whole to be compiled after.
  async loads_at_once(s) {
    const server = await h.servePage(args.page, { gzip: true });
    try {
      const page = await s.browser.newPage();
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      const asked = [];
      cdp.on('Network.requestWillBeSent', (e) => asked.push({ url: e.request.url, by: e.initiator.type }));
      await page.evaluateOnNewDocument(() => {
        window.__compiled = [];
        for (const name of ['instantiateStreaming', 'compileStreaming', 'instantiate', 'compile']) {
          const original = WebAssembly[name];
          WebAssembly[name] = function (...a) {
            window.__compiled.push(a[0] instanceof WebAssembly.Module ? `${name} of a module` : name);
            return original.apply(this, a);
          };
        }
      });
      await page.goto(`${server.url}?mute`, { waitUntil: 'load' });
      await s.expectFrame(page, 'page_title_shown', 8000);
      const version = await pageVersion(page);
      for (const file of ['estatium.js', 'estatium.wasm', 'estatium-glyphs.bin']) {
        const requests = asked.filter((r) => new URL(r.url).pathname === `/${file}`);
        assert.equal(requests.length, 1, `${file} asked for ${requests.length} times`);
        assert.equal(new URL(requests[0].url).search, `?v=${version}`, `${file} not asked for with the version`);
        assert.equal(requests[0].by, 'parser', `${file} not asked for by the page's head`);
      }
      assert.deepEqual(await page.evaluate(() => window.__compiled), ['instantiateStreaming'],
        'the WebAssembly was not compiled as it arrived');
    } finally {
      await server.close();
    }
  },

  // Served as ./play --web serves it (scripts/serve_web.py: the build's brotli copies, the
  // versioned files kept for good), the page plays, and its worker keeps the version the
  // copies unpack to.
  async served_by_play(s) {
    const port = await new Promise((resolve) => {
      const probe = http.createServer().listen(0, '127.0.0.1', () => {
        const { port: free } = probe.address();
        probe.close(() => resolve(free));
      });
    });
    const server = spawn('python3', [path.join(kSource, 'scripts/serve_web.py'), args.page], {
      env: { ...process.env, ESTATIUM_WEB_PORT: String(port) },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    try {
      await new Promise((resolve, reject) => {
        server.stdout.once('data', resolve);
        server.once('exit', (code) => reject(new Error(`serve_web.py ended with status ${code}`)));
      });
      const page = await s.browser.newPage();
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      const sent = new Map();
      cdp.on('Network.responseReceived', (e) => {
        const headers = Object.fromEntries(Object.entries(e.response.headers).map(([k, v]) => [k.toLowerCase(), v]));
        sent.set(new URL(e.response.url).pathname, headers);
      });
      await page.goto(`http://127.0.0.1:${port}/?mute`, { waitUntil: 'load' });
      await s.expectFrame(page, 'page_title_shown', 8000);
      const wasm = sent.get('/estatium.wasm') ?? {};
      assert.equal(wasm['content-encoding'], 'br', 'the WebAssembly came without its brotli copy');
      assert.equal(wasm['content-type'], 'application/wasm');
      assert.match(wasm['cache-control'] ?? '', /immutable/);
      assert.equal(sent.get('/')?.['cache-control'], 'no-cache');
      const kept = await workerActive(page);
      assert.deepEqual(kept.map((n) => n.split(' ').pop()), [builtVersion(args.page)], 'the worker kept no version');
      await page.reload({ waitUntil: 'load' });
      await s.expectFrame(page, 'help_screen');
    } finally {
      server.kill('SIGINT');
    }
  },

  // Opened as a file, the page says it must be served, and how.
  async file_url_says_serve(s) {
    const page = await s.browser.newPage();
    await page.goto(pathToFileURL(path.join(args.page, 'index.html')).href, { waitUntil: 'load' });
    await s.waitForMessage(page, 'This page must be served by a web server');
    assert.match(await s.message(page), /\.\/play --web/);
    assert.equal(await page.evaluate(() => window.estatium.state), 'failed');
    // No service worker, no install button: the page is as it always was there.
    assert.equal(await page.$eval('#install', (b) => b.hidden), true, 'the install button shows on a file');
    assert.equal(await page.evaluate(() => !!navigator.serviceWorker?.controller), false);
  },

  // Load, upload, play, download and reload: nothing is asked of another host.
  async same_origin_only(s) {
    const page = await s.resumedBoard();
    await page.keyboard.press('F10');
    await h.typeText(page, 'Y');
    await s.waitForStored(page, 'resaved.dat');
    await page.reload({ waitUntil: 'networkidle0' });
    await s.expectFrame(page, 'help_screen');
    assert.ok(s.server.requests.length > 0);
  },
};

// After a failure: each open page's line below the screen, and its canvas as a PNG file.
async function showWhatThePagesShow(browser, name) {
  let n = 0;
  for (const page of await browser.pages()) {
    try {
      if (!(await page.$(h.kCanvas))) continue;
      const file = path.join(os.tmpdir(), `estatium-web-${name}-${process.pid}-${++n}.png`);
      h.writePng(file, h.kFrameWidth, h.kFrameHeight, await h.canvasPixels(page));
      const notice = await page.$eval(kMessage, (e) => e.textContent).catch(() => '');
      console.log(`  the page showed ${file}; its notice: "${notice}"`);
    } catch (e) {
      console.log(`  the page could not be read: ${e.message}`);
    }
  }
}

async function main() {
  const unknown = args.cases.filter((c) => !cases[c]);
  if (unknown.length || !args.cases.length) {
    console.error(`unknown case: ${unknown.join(' ')}; cases: ${Object.keys(cases).join(' ')}`);
    return 2;
  }
  const native = h.nativeSavedFiles(args.savedFiles);
  const server = await h.servePage(args.page, { at: kAddresses });
  const browser = await h.launchBrowser();
  let failed = 0;
  try {
    for (const name of args.cases) {
      const s = new Session(browser, server, native);
      try {
        await cases[name](s);
        s.expectSameOrigin();
        console.log(`ok ${name}`);
      } catch (e) {
        failed += 1;
        console.log(`FAILED ${name}: ${e.stack || e.message}`);
        await showWhatThePagesShow(browser, name);
      } finally {
        for (const p of await browser.pages()) await p.close().catch(() => {});
        fs.rmSync(s.downloads, { recursive: true, force: true });
      }
    }
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(native, { recursive: true, force: true });
  }
  return failed ? 1 : 0;
}

process.exit(await main());
