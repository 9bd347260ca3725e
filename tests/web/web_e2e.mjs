// SPDX-License-Identifier: MIT
// End-to-end tests of the browser page: the built page served on 127.0.0.1, played in
// headless Chromium, its canvas compared pixel for pixel with the window's frames (the
// title with the page's own, which speaks of the browser).
// Usage: node web_e2e.mjs --page DIR --saved-files PROGRAM --golden DIR CASE
// Exits 77 (skipped) when the page is not built.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { spawnSync } from 'node:child_process';

const kSkipped = 77;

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

  // A new tab on the page at that address of the site (muted: no sound device here).
  async open(query = '?mute', at = '/') {
    const page = await this.browser.newPage();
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
    while (!fs.existsSync(file)) {
      assert.ok(Date.now() < until, 'no ESTAT.DAT was downloaded');
      await new Promise((r) => setTimeout(r, 50));
    }
    return fs.readFileSync(file);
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
    assert.ok((await this.download(page)).equals(want), `the download of ${name} is not its bytes`);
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

// The panel's canvas: its size and its pixels as RGBA bytes, or null while it is hidden.
async function panelCanvas(page) {
  const got = await page.evaluate(() => {
    const c = document.getElementById('panel');
    if (!c || c.hidden || c.width === 0) return null;
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, b64: btoa(s) };
  });
  return got && { width: got.width, height: got.height, rgba: Buffer.from(got.b64, 'base64') };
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
  const panel = await panelCanvas(page);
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
    const before = await panelCanvas(page);
    await page.keyboard.press('F3');
    const until = Date.now() + 10000;
    for (;;) {
      const now = await panelCanvas(page);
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

  // Once loaded, the page asks for nothing more: cut off, it opens a file and plays on.
  async offline_once_loaded(s) {
    const page = await s.open();
    await s.expectFrame(page, 'help_screen');
    const asked = s.server.requests.length;
    await page.setOfflineMode(true);
    await s.upload(page, s.nativeFile('played.dat'));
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
    const typed = await h.waitForGolden(page, 'help_screen', s.frame('help_screen'), { timeout: 300 });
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

  // Opened as a file, the page says it must be served, and how.
  async file_url_says_serve(s) {
    const page = await s.browser.newPage();
    await page.goto(pathToFileURL(path.join(args.page, 'index.html')).href, { waitUntil: 'load' });
    await s.waitForMessage(page, 'This page must be served by a web server');
    assert.match(await s.message(page), /\.\/play --web/);
    assert.equal(await page.evaluate(() => window.estatium.state), 'failed');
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
