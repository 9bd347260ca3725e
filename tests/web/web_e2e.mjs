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

  // A new tab on the page (muted: no sound device here).
  async open(query = '?mute') {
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
    await page.goto(this.server.url + query, { waitUntil: 'load' });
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

  // Puts the file into the browser's store through the page's "Open a saved game".
  async upload(page, file) {
    const input = await page.$(kUpload);
    assert.ok(input, `the page has no ${kUpload}`);
    await input.uploadFile(file);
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

  // A fresh tab with the native board stored and resumed.
  async resumedBoard() {
    const page = await this.open();
    await this.upload(page, this.nativeFile('played.dat'));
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

const cases = {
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
    for (const [answer, golden] of [['Y', 'playing_colour'], ['N', 'playing_mono']]) {
      const page = await s.open();
      await s.upload(page, s.nativeFile('played.dat'));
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
    await s.upload(other, s.nativeFile('played.dat'));
    await s.waitForStored(other, 'played.dat');
    await s.upload(other, again);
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
    await s.waitForMessage(page, 'The game is over');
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
      await s.upload(page, s.nativeFile(`${name}.dat`));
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
    const backup = await again.evaluate(() => localStorage.getItem('estatium/ESTAT.BAK'));
    assert.ok(backup !== null, 'no ESTAT.BAK was kept');
    assert.ok(Buffer.from(backup, 'latin1').equals(fs.readFileSync(s.nativeFile('played.dat'))), 'ESTAT.BAK is not the game saved before');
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
  const server = await h.servePage(args.page);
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
