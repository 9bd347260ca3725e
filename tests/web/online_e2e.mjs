// SPDX-License-Identifier: MIT
// End-to-end tests of online play with the page as the host: a relay of real nats-server
// processes on free loopback ports (relay/start_relay.py), the built page served with its
// online.json, the host and each guest a page of headless Chromium in a context of its own.
// The host's screen is read on the wire by an onlooker in Node to script the game; every
// guest's canvas is compared with the host's pixel for pixel.
// The native program as a host of pages is played in tmux.
// Usage: node online_e2e.mjs --page DIR --relay DIR [--native PROGRAM] CASE
// Exits 77 (skipped) when the page is not built or there is no relay to start.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import { KnownDevices } from 'puppeteer-core';

const kSkipped = 77;

const args = { page: null, relay: null, native: null, cases: [] };
for (let i = 2; i < process.argv.length; i++) {
  const a = process.argv[i];
  if (a === '--page') args.page = process.argv[++i];
  else if (a === '--relay') args.relay = process.argv[++i];
  else if (a === '--native') args.native = process.argv[++i];
  else args.cases.push(a);
}
if (!args.page || !fs.existsSync(path.join(args.page, 'online.js'))) {
  console.log(`skipped: no built page with online play in ${args.page} (cmake --preset web && cmake --build --preset web)`);
  process.exit(kSkipped);
}
if (!args.relay || !fs.existsSync(path.join(args.relay, 'start_relay.py'))) {
  console.log(`skipped: no relay to start in ${args.relay}`);
  process.exit(kSkipped);
}

let o;
try {
  o = await import('./online_harness.mjs');
} catch (e) {
  console.error(`the browser driver is not installed (run scripts/setup.sh test, or npm ci in tests/web): ${e.message}`);
  process.exit(1);
}
const { h } = o;

const COLOUR_Q = 'Are You Playing on a Color Computer (Y-N)?';
const CONTINUE_Q = 'Is this a continuation of a prior game (Y-N)?';
const COUNT_Q = 'How Many Players will be playing (1-4)?';
const JOIN_Q = 'May I play too?';
const DEAL_Q = 'Do you wish to have the properties distributed?';
const SAVE_Q = 'DO YOU WISH TO SAVE THE BOARD AS IT IS NOW FOR PLAY AT A LATER TIME?';
const KEY_MENU = '<F1>NXT <F2>BUY HOUSES <F3>ROLL <F4>MOR <F5>TRADE <F6>UN-MOR <F9>SND <F10>END';
const nameQ = (n) => `Player  ${n} , please enter your name..`;
// The names typed at setup: seat 1 is the first, seat 2 the second; the first holds markup,
// which every page must show as the text it is.
const NAMES = ['<b>AL', 'BO'];

// Everything a case works with: the relay, the served page, the browser, the pages.
class Room {
  constructor() {
    this.pages = [];
    this.errors = [];
  }

  async start({ servers = 1 } = {}) {
    this.relay = await o.startRelay(args.relay, { servers });
    this.dir = o.pageWithRelay(args.page, this.relay);
    this.server = await h.servePage(this.dir);
    this.browser = await h.launchBrowser();
  }

  async open(url) {
    const page = await o.openPage(this.browser, url, { errors: this.errors });
    this.pages.push(page);
    return page;
  }

  // The host's page with a room open, and a reader of its screen on the wire.
  async host() {
    this.hostPage = await this.open(this.server.url + '?mute');
    this.links = await o.openRoom(this.hostPage);
    this.wire = await o.Wire.open(o.joinOf(this.link(0)));
    return this.hostPage;
  }

  link(seat) { return this.links.find((l) => l.seat === seat).link; }

  async guest(seat) { return this.open(this.link(seat)); }

  // The host's keys typed on the host's page.
  async type(page, text, { enter = true } = {}) {
    await h.typeText(page, text, { enter });
  }

  // Answers the question on row 23 once it is asked, on the page given.
  async answer(page, question, text) {
    await this.wire.expect(23, 1, question);
    await this.type(page, text);
  }

  // The title, the help and the setup at the host's keyboard: the people named and the
  // computer, no dealing; resolves once the board's key menu is shown.
  // With guests, every one of them is held to the host's screen after each answer.
  async setup({ names = NAMES, guests = [] } = {}) {
    const p = this.hostPage;
    const steps = [[COLOUR_Q, 'Y'], [CONTINUE_Q, 'N'], [COUNT_Q, String(names.length)],
                   ...names.map((n, i) => [nameQ(i + 1), n]), [JOIN_Q, 'Y'], [DEAL_Q, 'N']];
    for (const [question, text] of steps) {
      await this.answer(p, question, text);
      if (guests.length) await this.expectSame(guests, `after "${question}" was answered`);
    }
    await this.wire.expect(25, 1, '<F1>NXT');
  }

  // Every page shows what the host's page shows, pixel for pixel.
  async expectSame(pages, what, options) {
    const differs = await o.sameScreens([this.hostPage, ...pages], options);
    assert.equal(differs, null, `${what}: ${differs}`);
  }

  // Whose turn the host says it is (its control message), once it says so.
  async turnSeat(timeout = 10000, other = 0) {
    await new Promise((r) => setTimeout(r, 300));  // the control message after the last key
    const end = Date.now() + timeout;
    for (;;) {
      const c = this.wire.controls.filter((m) => m.state).at(-1);
      if (c && c.state === 'play' && c.turnSeat > 0 && c.turnSeat !== other) return c.turnSeat;
      assert.ok(Date.now() < end, `no turn of a seat: ${JSON.stringify(c)}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  // A key pressed on a page, and whether the host's screen changed within ms.
  async changes(page, key, ms = 1500) {
    const before = this.wire.screenText();
    const seq = this.wire.seq;
    await page.keyboard.press(key);
    const end = Date.now() + ms;
    while (Date.now() < end) {
      if (this.wire.seq !== seq && this.wire.screenText() !== before) return true;
      await new Promise((r) => setTimeout(r, 25));
    }
    return false;
  }

  async close() {
    this.native?.close();
    for (const p of this.pages) await p.context_?.close().catch(() => {});
    await this.wire?.close().catch(() => {});
    await this.browser?.close().catch(() => {});
    await this.server?.close();
    await this.relay?.stop();
    if (this.dir) fs.rmSync(this.dir, { recursive: true, force: true });
  }
}

// The colours of a region of the panel's pixels.
function regionColours(p, x0, y0, x1, y1) {
  const colours = new Set();
  for (let y = y0; y < Math.min(y1, p.height); y++) {
    for (let x = x0; x < Math.min(x1, p.width); x++) colours.add(p.rgba.readUInt32BE((y * p.width + x) * 4));
  }
  return colours;
}

async function panelShown(page, shown, what) {
  const until = Date.now() + 10000;
  for (;;) {
    const now = await page.evaluate(() => {
      const c = document.getElementById('panel');
      return !!c && !c.hidden && document.getElementById('stage').dataset.panel === 'side';
    });
    if (now === shown) return;
    assert.ok(Date.now() < until, `${what}: the panel is ${now ? 'shown' : 'hidden'}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Plays the seat's turn from its page: F3 rolls, and the screen moves on (the host's
// screen changes); every guest shows it.
async function rollAt(room, page, guests) {
  assert.ok(await room.changes(page, 'F3', 5000), 'the key of the seat whose turn it is reached nothing');
  await room.expectSame(guests, 'after the seat rolled');
}

// The key typed at the page of the seat whose turn it is (once it is a seat's turn, the
// computer's played): whether it reached the host's screen.
async function seatTypes(room, seatPages, key) {
  const seat = await room.turnSeat(30000);
  return room.changes(seatPages[seat - 1], key, 10000);
}

// Answers the question on the screen, if it is one the game asks after a roll, from the
// page given: true when there was one. With any, a question of another kind (a trade the
// computer offers, ...) is answered no.
async function answerFrom(room, page, { any = false } = {}) {
  const screen = room.wire.screenText();
  const seq = room.wire.seq;
  if (screen.includes('DO YOU WANT TO BUY')) await room.type(page, 'N');
  else if (screen.includes('DO YOU WANT TO PAY')) await page.keyboard.press('y');  // the tax: one key
  else if (screen.includes('PRESS ANY KEY')) await page.keyboard.press('Space');
  else if (any) await room.type(page, 'N');
  else return false;
  await room.wire.until('the answer taken', (w) => w.seq !== seq);
  return true;
}

// Plays the seat's turn out from its page, whatever the dice bring: each question answered
// once the screen is still, and F3 at the main loop (a doubles throws again, a utility's rent
// is thrown for), until the host says it is another seat's turn.
async function finishTurn(room, page, seat, timeout = 90000) {
  const end = Date.now() + timeout;
  const turn = () => room.wire.controls.filter((m) => m.state).at(-1);
  for (;;) {
    const c = turn();
    if (c && c.state === 'play' && c.turnSeat > 0 && c.turnSeat !== seat) return c.turnSeat;
    assert.ok(Date.now() < end, `the turn stayed with seat ${seat}: ${JSON.stringify(c)}\n${room.wire.screenText()}`);
    const seq = room.wire.seq;
    await new Promise((r) => setTimeout(r, 1000));
    if (room.wire.seq !== seq || turn()?.turnSeat !== seat) continue;  // still moving, or passed
    // The question is the last line written in the message area, down to the cursor's row.
    let asked = '';
    for (let row = 17; row <= Math.min(room.wire.cursor.row, 23); row++) {
      const line = room.wire.text(row).trim();
      if (line) asked = line;
    }
    if (asked.includes('DO YOU WANT TO BUY')) await room.type(page, 'N');
    else if (asked.includes('DO YOU WANT TO PAY')) await page.keyboard.press('y');  // the tax
    else if (asked.includes('GET OUT OF JAIL')) await page.keyboard.press('n');  // the card or the fine
    else if (asked.includes('PRESS ANY KEY')) await page.keyboard.press('Space');
    else await page.keyboard.press('F3');
  }
}

// F10 at the host's keyboard, the host answering whatever is asked meanwhile (its keys
// always count), until the save question.
async function endAtHost(room) {
  const end = Date.now() + 90000;
  const asked = (w) => w.text(1, 1, SAVE_Q.length) === SAVE_Q;
  for (;;) {
    await room.hostPage.keyboard.press('F10');
    try {
      await room.wire.until('the save question', asked, 3000);
      return;
    } catch {
      assert.ok(Date.now() < end, `no save question:\n${room.wire.screenText()}`);
    }
    if (room.wire.cursor.shown) await answerFrom(room, room.hostPage, { any: true });
  }
}

const cases = {
  // "Play with friends" only where the page knows a relay (online.json beside it, or the
  // page's setting ?relay=); a relay that cannot be reached says so and leaves the game be;
  // a damaged link opens nothing.
  async play_button_needs_a_relay(room) {
    room.server = await h.servePage(args.page);
    room.browser = await h.launchBrowser();
    const plain = await room.open(room.server.url + '?mute');
    await new Promise((r) => setTimeout(r, 1000));
    assert.equal(await plain.$eval('#play-with-friends', (b) => b.hidden), true, 'the button without a relay');
    const given = await room.open(room.server.url + '?mute&relay=http://127.0.0.1:9');
    await given.waitForSelector('#play-with-friends:not([hidden])', { timeout: 10000 });
    await given.click('#play-with-friends');
    await given.waitForFunction(() => document.getElementById('message').textContent.startsWith('No room could be opened'),
      { timeout: 10000 });
    assert.equal(await given.$eval('#play-with-friends', (b) => b.hidden || b.disabled), false, 'the button is gone');
    assert.equal(await given.evaluate(() => window.estatium.state), 'playing', 'the game stopped');
    for (const fragment of ['#join=e30', '#join=%%%', '#join=' + Buffer.from(JSON.stringify({ r: 'x', s: 9, t: '', ws: [] })).toString('base64url')]) {
      const page = await room.browser.newPage();
      await page.goto(room.server.url + fragment, { waitUntil: 'load' });
      await page.waitForFunction(() => document.getElementById('message').textContent.includes('link'), { timeout: 10000 });
      assert.equal(await page.evaluate(() => window.estatium.state), 'failed', `${fragment} started a game`);
      assert.equal(await page.evaluate(() => localStorage.length), 0, `${fragment} touched the storage`);
      await page.close();
    }
  },

  // The host with two seats and an onlooker: the links, the same screen on every page at
  // each step, the names as text, keys out of turn and an onlooker's reaching nothing, a
  // late joiner, and the game saved at the host at the end.
  async host_two_seats_onlooker(room) {
    await room.start();
    const host = await room.host();
    assert.deepEqual(room.links.map((l) => l.seat), [1, 2, 3, 4, 0], 'a link per seat and one for onlookers');
    // The links hide, and the button that opened the room shows them again.
    await host.click('#online .online-hide');
    assert.equal(await host.$eval('#online', (e) => e.hidden), true, 'the links stay');
    await host.click('#play-with-friends');
    assert.equal(await host.$eval('#online', (e) => e.hidden), false, 'the links never come back');
    for (const l of room.links) {
      assert.ok(l.link.startsWith(room.server.url + '#join='), `the link ${l.link} is not the page's`);
      assert.deepEqual(Object.keys(o.joinOf(l.link)).sort(), ['n', 'r', 's', 't', 'ws']);
    }
    const seat1 = await room.guest(1);
    const seat2 = await room.guest(2);
    const onlooker = await room.guest(0);
    const guests = [seat1, seat2, onlooker];
    await room.expectSame(guests, 'the title');

    // During setup only the host's keys count.
    await room.wire.expect(23, 1, COLOUR_Q);
    assert.equal(await room.changes(seat1, 'Y'), false, "a seat's key counted during setup");
    await room.setup({ guests });
    await room.expectSame(guests, 'the board');

    // Names are shown as text on every page, markup and all.
    for (const p of [host, seat1, onlooker]) {
      await p.waitForFunction((n) => document.getElementById('online-line').textContent.includes(n), { timeout: 10000 },
        NAMES[0]);
      assert.equal(await p.$eval('#online-line', (e) => e.querySelector('b') === null), true, 'a name became markup');
    }

    // The host's line says who is connected.
    await host.waitForFunction((n) => {
      const line = document.getElementById('online-line').textContent;
      return line.includes(n[0]) && line.includes(n[1]) && !line.includes('away');
    }, { timeout: 10000 }, NAMES);

    const turn = await room.turnSeat();
    assert.equal(turn, 1, 'the first player plays first');
    // Keys out of turn (seat 2) and an onlooker's reach nothing; the seat whose turn it is
    // plays.
    assert.equal(await room.changes(seat2, 'F3'), false, 'a key out of turn counted');
    assert.equal(await room.changes(onlooker, 'F3'), false, "an onlooker's key counted");
    const tonesOf = (p) => p.evaluate(() => window.estatium.tones.map((t) => [t.hz, t.seconds, t.beep]));
    for (const p of [host, ...guests]) await p.evaluate(() => { window.estatium.tones.length = 0; });
    await rollAt(room, seat1, guests);
    // The host's tones sound on every guest's page too.
    await new Promise((r) => setTimeout(r, 1000));
    const sounded = await Promise.all([host, ...guests].map(tonesOf));
    assert.ok(sounded[0].length > 0, 'the roll sounded nothing at the host');
    for (let g = 1; g < sounded.length; g++) {
      assert.equal(sounded[g].length, sounded[0].length, `guest ${g} sounded ${JSON.stringify(sounded[g])}`);
      sounded[g].forEach(([hz, seconds, beep], i) => {
        assert.ok(Math.abs(hz - sounded[0][i][0]) < 1e-3 && Math.abs(seconds - sounded[0][i][1]) < 1e-6 &&
                  beep === sounded[0][i][2], `guest ${g}'s tone ${i}: ${hz} ${seconds} ${beep}`);
      });
    }

    // A late joiner is shown the screen as it is now.
    const late = await room.guest(2);
    await room.expectSame([late], 'the late joiner');
    await late.context_.close();

    // The seat answers the question its roll brought, if any, from its page.
    await room.wire.until('the roll to settle', (w) => w.cursor.shown);
    if (await answerFrom(room, seat1)) await room.expectSame(guests, 'after the answer');

    // The host ends the game and saves the board at its own keyboard.
    await endAtHost(room);
    await room.expectSame(guests, 'the save question');
    await room.type(host, 'Y');
    await host.waitForFunction(() => window.estatium.savedGame() !== null, { timeout: 15000 });
    const saved = Buffer.from(await host.evaluate(() => Array.from(window.estatium.savedGame())));
    assert.ok(saved.toString('latin1').startsWith('<b>AL\r\nBO   \r\nPC\r\n'), `the board saved: ${saved.subarray(0, 20)}`);
    await room.expectSame(guests, 'the end');
    // The guests' own storage was never touched.
    for (const g of guests) {
      assert.equal(await g.evaluate(() => localStorage.length), 0, "a guest wrote to its page's storage");
    }
  },

  // A seat's page at a wide viewport shows the host's panel (the board and the log) beside
  // its screen: the host's 40 x 25 cells with its players' names and cash, blank under
  // them; it follows the host's game, and the seat's F8 hides it there alone.
  async seat_guest_panel(room) {
    await room.start();
    await room.host();
    const seat1 = await room.guest(1);
    await seat1.setViewport({ width: 1600, height: 640 });
    await room.setup();
    await room.wire.until("the host's panel with the players' names and cash",
      (w) => w.panelText(0).includes(NAMES[1]) && w.panelText(0).includes('$1500'));
    await panelShown(seat1, true, "a wide seat's page");
    const blocks = async () => {
      const p = await h.panelCanvas(seat1);
      assert.ok(p, 'no panel on the seat\'s page');
      assert.ok(p.height >= 25 * 16 && p.width >= 40 * 9, `a panel of ${p.width} x ${p.height} pixels`);
      return { host: regionColours(p, 0, 0, 40 * 9, 25 * 16), under: regionColours(p, 0, 25 * 16, p.width, p.height) };
    };
    let seen = await blocks();
    assert.ok(seen.host.size > 1, "the host's cells are blank on the seat's page");
    assert.ok(seen.under.size <= 1, 'the panel goes on under the host\'s 25 rows');
    const before = await h.panelCanvas(seat1);
    assert.equal(await room.turnSeat(), 1);
    assert.ok(await room.changes(seat1, 'F3', 5000), "the seat's roll reached nothing");
    const until = Date.now() + 10000;
    for (;;) {
      const now = await h.panelCanvas(seat1);
      if (now && !now.rgba.equals(before.rgba)) break;
      assert.ok(Date.now() < until, "the seat's panel did not follow the roll");
      await new Promise((r) => setTimeout(r, 100));
    }
    seen = await blocks();
    assert.ok(seen.under.size <= 1, 'the panel goes on under the host\'s 25 rows after the roll');
    // F8 at the seat hides its panel and never reaches the host.
    await room.wire.until('the roll to settle', (w) => w.cursor.shown);
    assert.equal(await room.changes(seat1, 'F8'), false, "the seat's F8 reached the host");
    await panelShown(seat1, false, 'after F8 at the seat');
  },

  // A guest's tab closed and opened again: back at once, on the screen as it is.
  async guest_tab_reopened(room) {
    await room.start();
    await room.host();
    const seat1 = await room.guest(1);
    await room.setup();
    await room.expectSame([seat1], 'the board');
    await seat1.context_.close();
    room.pages = room.pages.filter((p) => p !== seat1);
    const again = await room.guest(1);
    await room.expectSame([again], 'the reopened tab');
    assert.equal(await room.turnSeat(), 1);
    // The key menu tapped on the guest's screen: "<F3>ROLL".
    const before = room.wire.screenText();
    const at = await h.cellPoint(again, 25, KEY_MENU.indexOf('<F3>ROLL') + 5);
    await again.mouse.click(at.x, at.y);
    await room.wire.until('the roll tapped on the key menu', (w) => w.screenText() !== before);
    await room.expectSame([again], 'after the tap');
  },

  // A seat on a phone (a small screen with touch): the on-screen keys and taps on the key
  // menu reach the host at its turn, and its screen is the host's.
  async phone_seat_touch(room) {
    await room.start();
    await room.host();
    const context = await room.browser.createBrowserContext();
    const phone = await context.newPage();
    phone.context_ = context;
    room.pages.push(phone);
    phone.on('pageerror', (e) => room.errors.push(e.message));
    await phone.emulate(KnownDevices['Pixel 5']);
    await phone.goto(room.link(1), { waitUntil: 'load' });
    await phone.waitForFunction(() => window.estatium && window.estatium.ready, { timeout: 20000 });
    await room.setup({ guests: [phone] });
    assert.equal(await room.turnSeat(), 1);
    assert.equal(await phone.$eval('#keys', (k) => k.hidden), false, 'no on-screen keys on the phone');
    let before = room.wire.screenText();
    await phone.tap('#keys button[data-key="F3"]');
    await room.wire.until('the roll of the on-screen key', (w) => w.screenText() !== before);
    await room.expectSame([phone], 'after the on-screen key');
    await room.wire.until('the roll to settle', (w) => w.cursor.shown);
    await answerFrom(room, phone);
    // F1 tapped on the key menu: the next player's turn.
    before = room.wire.screenText();
    const at = await h.cellPoint(phone, 25, KEY_MENU.indexOf('<F1>NXT') + 4);
    await phone.touchscreen.tap(at.x, at.y);
    await room.wire.until('the key menu tapped', (w) => w.screenText() !== before);
    await room.expectSame([phone], 'after the tap');
  },

  // A link whose token was changed (forged), and one of another room: the relay refuses
  // them, the page says so and stops dialling; the room's own links still play.
  async forged_link_refused(room) {
    await room.start();
    await room.host();
    const join = o.joinOf(room.link(1));
    const [head, body] = join.t.split('.');
    const claims = JSON.parse(Buffer.from(body, 'base64url').toString('utf8'));
    claims.nats.pub.allow = ['>'];
    const forged = { ...join, t: [head, Buffer.from(JSON.stringify(claims)).toString('base64url'), 'AAAA'].join('.') };
    const other = await (await fetch(room.relay.service + '/rooms', { method: 'POST', body: '{}' })).json();
    const elsewhere = { ...join, t: other.seats[0].token };
    for (const [what, data] of [['forged', forged], ['of another room', elsewhere]]) {
      const url = room.server.url + '#join=' + Buffer.from(JSON.stringify(data)).toString('base64url');
      const page = await room.open(url);
      await page.waitForFunction(() => window.estatium.online.relay.refused, { timeout: 15000 });
      assert.match(await page.$eval('#message', (e) => e.textContent), /refused this link/, what);
      assert.equal(await page.evaluate(() => window.estatium.online.stats.firstFrameAt), null,
        `a link ${what} was shown the room`);
    }
    const seat1 = await room.guest(1);
    await room.expectSame([seat1], 'the room\'s own link');
  },

  // The native program as the host in a terminal, its guests pages: every page shows what
  // the terminal shows, each page the same pixels as the others; a seat plays its turn from
  // its page, an onlooker's keys reach nothing, and the host's F10 saves and tells them.
  async native_host_page_guests(room) {
    if (!args.native || !fs.existsSync(args.native)) {
      console.log(`skipped: no native program in ${args.native}`);
      process.exit(kSkipped);
    }
    await room.start();
    const native = new o.NativeHost(args.native, ['--host', room.relay.service, '--page', room.server.url]);
    room.native = native;
    const links = await native.links();
    for (const seat of [1, 2, 0]) {
      assert.ok(links[seat].startsWith(room.server.url + '#join='), `the native host's link ${links[seat]}`);
    }
    room.wire = await o.Wire.open(o.joinOf(links[0]));
    const seat1 = await room.open(links[1]);
    const seat2 = await room.open(links[2]);
    const onlooker = await room.open(links[0]);
    const pages = [seat1, seat2, onlooker];
    // What the terminal shows is what the wire carries, and every page paints it alike.
    const same = async (what) => {
      const end = Date.now() + 8000;
      for (;;) {
        const rows = native.rows().map((r) => r.trimEnd());
        const carried = Array.from({ length: 25 }, (_, i) => room.wire.text(i + 1).trimEnd());
        if (rows.join('\n') === carried.join('\n')) break;
        assert.ok(Date.now() < end, `${what}: the terminal shows\n${rows.join('\n')}\nthe wire carries\n${carried.join('\n')}`);
        await new Promise((r) => setTimeout(r, 50));
      }
      const differs = await o.sameScreens(pages);
      assert.equal(differs, null, `${what}: ${differs}`);
    };
    const steps = [[COLOUR_Q, 'Y'], [CONTINUE_Q, 'N'], [COUNT_Q, '2'], [nameQ(1), NAMES[0]], [nameQ(2), NAMES[1]],
                   [JOIN_Q, 'Y'], [DEAL_Q, 'N']];
    for (const [question, text] of steps) {
      await room.wire.expect(23, 1, question, 20000);
      await same(`at "${question}"`);
      native.answer(text);
    }
    await room.wire.expect(25, 1, '<F1>NXT');
    await same('the board');
    for (const p of pages) {
      await p.waitForFunction((n) => document.getElementById('online-line').textContent.includes(n), { timeout: 10000 },
        NAMES[0]);
    }
    assert.equal(await room.turnSeat(), 1);
    assert.equal(await room.changes(onlooker, 'F3'), false, "an onlooker's key counted");
    assert.equal(await room.changes(seat2, 'F3'), false, 'a key out of turn counted');
    assert.ok(await room.changes(seat1, 'F3', 5000), "the seat's key reached nothing");
    await room.wire.until('the roll to settle', (w) => w.cursor.shown);
    await same('after the roll');
    // F10 at the host's terminal, answering what the game asks on the way; then Y.
    const end = Date.now() + 90000;
    while (room.wire.text(1, 1, SAVE_Q.length) !== SAVE_Q) {
      assert.ok(Date.now() < end, `no save question:\n${room.wire.screenText()}`);
      const screen = room.wire.screenText();
      if (screen.includes('PRESS ANY KEY')) native.keys('Space');
      else if (room.wire.cursor.shown && /DO YOU|HOW ABOUT|\?/.test(screen.split('\n').slice(15).join(''))) native.answer('N');
      else native.keys('F10');
      await room.wire.until('the save question', (w) => w.text(1, 1, SAVE_Q.length) === SAVE_Q, 1500).catch(() => {});
    }
    await same('the save question');
    native.answer('Y');
    for (const p of pages) {
      await p.waitForFunction(() => document.getElementById('online-line').textContent === 'The host has left.',
        { timeout: 15000 });
    }
    assert.ok(fs.existsSync(path.join(native.dir, 'ESTAT.DAT')), 'the native host saved no board');
  },

  // The page as the host of a guest in a terminal (the native program with the seat's
  // link): the terminal shows the host's screen, and the seat plays its turn from there.
  async page_host_native_guest(room) {
    if (!args.native || !fs.existsSync(args.native)) {
      console.log(`skipped: no native program in ${args.native}`);
      process.exit(kSkipped);
    }
    await room.start();
    await room.host();
    const guest = new o.NativeHost(args.native, ['--join', room.link(1)]);
    room.native = guest;
    const inStep = async (what) => {
      const end = Date.now() + 8000;
      for (;;) {
        const rows = guest.rows().map((r) => r.trimEnd());
        const carried = Array.from({ length: 25 }, (_, i) => room.wire.text(i + 1).trimEnd());
        // The guest's last row may carry its own status line.
        if (rows.slice(0, 24).join('\n') === carried.slice(0, 24).join('\n')) return;
        assert.ok(Date.now() < end, `${what}: the terminal shows\n${rows.join('\n')}\nthe host shows\n${carried.join('\n')}`);
        await new Promise((r) => setTimeout(r, 50));
      }
    };
    await room.setup();
    await inStep('the board');
    assert.equal(await room.turnSeat(), 1);
    const before = room.wire.screenText();
    guest.keys('F3');
    await room.wire.until("the terminal seat's roll", (w) => w.screenText() !== before, 10000);
    await room.wire.until('the roll to settle', (w) => w.cursor.shown);
    await inStep('after the roll');
  },

  // The host's page out of sight (another tab in front): the room plays on, the seat's keys
  // reach the game, and the page keeps the board aside as the turns go on, as any page put
  // away does (the guests' messages are no sign that it is shown again).
  async host_out_of_sight(room) {
    await room.start();
    const host = await room.host();
    const seat1 = await room.guest(1);
    await room.setup();
    assert.equal(await room.turnSeat(), 1);
    const front = await host.browserContext().newPage();
    await front.bringToFront();
    const until = Date.now() + 5000;
    while ((await host.evaluate(() => document.visibilityState)) !== 'hidden') {
      assert.ok(Date.now() < until, "the host's page is still in sight");
      await new Promise((r) => setTimeout(r, 20));
    }
    const kept = () => host.evaluate(() => localStorage.getItem('estatium:/ESTAT.HID'));
    await host.waitForFunction(() => localStorage.getItem('estatium:/ESTAT.HID') !== null, { timeout: 10000 });
    const first = await kept();
    assert.ok(await room.changes(seat1, 'F3', 10000), "the seat's key reached nothing while the host was out of sight");
    // The seat's turn over (a doubles plays on), the next begins, whose board is kept aside anew.
    assert.equal(await finishTurn(room, seat1, 1), 2, 'the turn did not pass to the second seat');
    await host.waitForFunction((was) => localStorage.getItem('estatium:/ESTAT.HID') !== was, { timeout: 60000 }, first);
    await room.expectSame([seat1], 'the host out of sight');
    await front.close();
  },

  // A seat flooding keys at its turn: the excess dropped, that seat's page alone sounds the
  // warning, the host plays on and the seat's keys count again afterwards.
  async seat_flood_warned(room) {
    await room.start();
    const host = await room.host();
    const seat1 = await room.guest(1);
    const seat2 = await room.guest(2);
    await room.setup();
    assert.equal(await room.turnSeat(), 1);
    await seat1.evaluate(() => {
      const target = document.activeElement || document.body;
      for (let i = 0; i < 2000; ++i) {
        for (const type of ['keydown', 'keyup']) {
          target.dispatchEvent(new KeyboardEvent(type, { key: 'x', code: 'KeyX', bubbles: true, cancelable: true }));
        }
      }
    });
    await seat1.waitForFunction(() => window.estatium.online.stats.warned > 0, { timeout: 10000 });
    const tones = await seat1.evaluate(() => window.estatium.tones);
    assert.ok(tones.some((t) => t.hz === 800 && t.seconds === 0.1 && t.beep), `no warning tone: ${JSON.stringify(tones)}`);
    await new Promise((r) => setTimeout(r, 1000));
    assert.equal(await seat2.evaluate(() => window.estatium.online.stats.warned), 0, 'another seat was warned');
    await room.expectSame([seat1, seat2], 'after the flood');
    assert.ok(await seatTypes(room, [seat1, seat2], 'F3'), "the seat's key reached nothing after its flood");
    await room.expectSame([seat1, seat2], 'after the flood, a key');
    // The seat's turn played out, the host's F1 at the main loop shows the next player's
    // holdings (during the turn the screen changes of itself, which would prove nothing).
    await finishTurn(room, seat1, 1);
    assert.ok(await room.changes(host, 'F1', 5000), "the host's key reached nothing after the flood");
  },

  // The host's tab closed: the board is kept in the host's browser, the guests are told.
  async host_tab_closed(room) {
    await room.start();
    const host = await room.host();
    const seat1 = await room.guest(1);
    const onlooker = await room.guest(0);
    await room.setup();
    await room.expectSame([seat1, onlooker], 'the board');
    // The host's browser context stays: its storage is the host's.
    const context = host.context_;
    await host.close({ runBeforeUnload: true });
    for (const g of [seat1, onlooker]) {
      await g.waitForFunction(() => document.getElementById('online-line').textContent === 'The host has left.',
        { timeout: 10000 });
    }
    const again = await context.newPage();
    await again.goto(room.server.url + '?mute', { waitUntil: 'load' });
    const kept = await again.evaluate(() => localStorage.getItem('estatium:/ESTAT.DAT'));
    assert.ok(kept !== null && kept.startsWith('<b>AL\r\nBO   \r\nPC\r\n'), 'the board was not kept at the host');
    await again.close();
  },

  // Three routed servers: the one the host's page uses killed, then the one it moved to
  // hung (SIGSTOP: its sockets stay open and answer nothing), in mid-game; the pages find
  // the server left and play on in step.
  async cluster_server_killed_and_hung(room) {
    await room.start({ servers: 3 });
    const host = await room.host();
    const seat1 = await room.guest(1);
    const seat2 = await room.guest(2);
    const guests = [seat1, seat2];
    await room.setup();
    await room.expectSame(guests, 'the board');
    assert.equal(await room.turnSeat(), 1);
    const serverOf = async (page) => {
      const at = await page.evaluate(() => window.estatium.online.relay.nc?.getServer() ?? '');
      return room.relay.servers.find((s) => s.ws.endsWith(at) && at);
    };

    const killed = await serverOf(host);
    assert.ok(killed, 'the host is on no server of the relay');
    process.kill(killed.pid, 'SIGKILL');
    assert.ok(await room.changes(host, 'F1', 10000), "the host's key reached no one after a server was killed");
    await room.expectSame(guests, 'after a server was killed');
    assert.ok(await seatTypes(room, guests, 'F1'), "the seat's key reached nothing after a server was killed");
    await room.expectSame(guests, 'after a server was killed, the seat typing');

    const hung = await serverOf(host);
    assert.ok(hung && hung !== killed, 'the host moved to no other server');
    process.kill(hung.pid, 'SIGSTOP');
    const start = Date.now();
    // The watchdog finds the hung server (a ping every 2 s, 3 s to answer) and dials
    // another; what was typed meanwhile may be lost, so the key is typed until it counts.
    let moved = false;
    while (!moved && Date.now() - start < 30000) moved = await room.changes(host, 'F1', 2000);
    assert.ok(moved, "the host's key never reached anyone after a server hung");
    await room.expectSame(guests, 'after a server hung', { timeout: 20000 });
    assert.ok(await seatTypes(room, guests, 'F1'), "the seat's key reached nothing after a server hung");
    await room.expectSame(guests, 'after a server hung, the seat typing', { timeout: 10000 });
    console.log(`back in step ${Date.now() - start} ms after a server hung`);
  },
};

async function main() {
  const name = args.cases[0];
  if (!cases[name]) {
    console.error(`no case ${name}: ${Object.keys(cases).join(' ')}`);
    return 2;
  }
  const room = new Room();
  try {
    await cases[name](room);
    assert.deepEqual(room.errors, [], 'errors in the pages');
    console.log(`${name}: passed`);
    return 0;
  } catch (e) {
    console.error(`${name}: FAILED: ${e.stack || e}`);
    return 1;
  } finally {
    await room.close();
  }
}

process.exit(await main());
