// SPDX-License-Identifier: MIT
// What the online tests and benchmark of the page share: a relay started on free loopback
// ports (relay/start_relay.py: nats-server and the room service), the built page served
// with the relay's online.json beside it, pages as host and guests in browser contexts of
// their own (as separate devices), and a reader of the room's screen subject on the wire
// (an onlooker in Node, with its own decoder of the frames) that gives the host's screen
// as text to script a game by.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import zlib from 'node:zlib';

import { connect } from '@nats-io/transport-node';

import * as h from './harness.mjs';

export const kCols = 80;
export const kRows = 25;

// --- The relay -------------------------------------------------------------------------

// Starts a relay of n routed servers; resolves once every part is ready, with where they
// are and the servers' processes.
export async function startRelay(relayDir, { servers = 1 } = {}) {
  const state = fs.mkdtempSync(path.join(os.tmpdir(), 'estatium-relay-'));
  const args = [path.join(relayDir, 'start_relay.py'), '--state', state, '--ports', 'auto', '--print-json'];
  if (servers > 1) args.push('--servers', String(servers));
  const child = spawn('python3', args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (d) => { errors += d; });
  const line = await new Promise((resolve, reject) => {
    const rl = readline.createInterface({ input: child.stdout });
    const timer = setTimeout(() => reject(new Error(`the relay did not start in 30 s: ${errors}`)), 30000);
    rl.once('line', (l) => { clearTimeout(timer); resolve(l); });
    child.once('exit', (code) => { clearTimeout(timer); reject(new Error(`the relay ended (${code}): ${errors}`)); });
  });
  const relay = JSON.parse(line);
  relay.child = child;
  relay.stop = async () => {
    for (const s of relay.servers) {
      try { process.kill(s.pid, 'SIGCONT'); } catch { /* gone */ }
    }
    if (child.exitCode === null) {
      const gone = new Promise((r) => child.once('exit', r));
      child.kill('SIGTERM');
      await Promise.race([gone, new Promise((r) => setTimeout(r, 5000))]);
    }
    fs.rmSync(state, { recursive: true, force: true });
  };
  return relay;
}

// The built page copied with an online.json beside it, as ./play --web serves it.
export function pageWithRelay(pageDir, relay) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'estatium-online-page-'));
  for (const f of fs.readdirSync(pageDir)) {
    const from = path.join(pageDir, f);
    if (fs.statSync(from).isFile()) fs.copyFileSync(from, path.join(dir, f));
  }
  fs.writeFileSync(path.join(dir, 'online.json'),
    JSON.stringify({ service: relay.service, ws: relay.ws, nats: relay.nats }));
  return dir;
}

// --- The room's screen on the wire -----------------------------------------------------

const kCellBytes = 4;
const kCells = kCols * kRows;

function cellsOf(view, at, count, into, start) {
  for (let i = 0; i < count; i++) {
    const o = at + i * kCellBytes;
    into[start + i] = { ch: view.getUint16(o, true), fg: view.getUint8(o + 2) & 0x7f, blink: view.getUint8(o + 2) >> 7,
                        bg: view.getUint8(o + 3) };
  }
}

// A reader of a room's screen as an onlooker: full frames and the diffs after them, in
// sequence (a gap asks for a full frame), the screen as text, the tones, and the control
// messages.
export class Wire {
  static async open(join) {
    // It watches its connection too (a ping a second), for the tests of a hung server.
    const nc = await connect({ servers: join.n, authenticator: () => ({ jwt: join.t }), reconnectTimeWait: 100,
                               maxReconnectAttempts: -1, pingInterval: 1000, maxPingOut: 2, timeout: 2000,
                               name: 'estatium-test-onlooker' });
    const w = new Wire(nc, join.r);
    return w;
  }

  constructor(nc, room) {
    this.nc = nc;
    this.room = room;
    this.cells = null;
    this.seq = 0;
    this.tones = [];
    this.panels = [];  // the host's panel by layout: 0 beside the screen, 1 below
    this.controls = [];
    this.bytes = 0;
    this.messages = 0;
    this.waiters = [];
    nc.subscribe(`est.${room}.screen`, { callback: (err, m) => { if (!err) this.take(m.data); } });
    nc.subscribe(`est.${room}.ctl`, {
      callback: (err, m) => {
        if (err) return;
        try { this.controls.push(JSON.parse(Buffer.from(m.data).toString('utf8'))); } catch { /* refused */ }
        this.wake();
      },
    });
    this.sync();
  }

  sync() { this.nc.publish(`est.${this.room}.sync`, Uint8Array.of(0x53, 0)); }

  take(bytes) {
    this.bytes += bytes.length;
    this.messages++;
    const v = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const kind = String.fromCharCode(bytes[0]);
    if (kind === 'F') {
      const seq = v.getUint32(1, true);
      const flags = bytes[7];
      this.fullFrameBytes = bytes.length;
      const data = flags & 2 ? bytes.subarray(8) : zlib.inflateRawSync(bytes.subarray(8));
      const cells = new Array(kCells);
      cellsOf(new DataView(data.buffer, data.byteOffset, data.byteLength), 0, kCells, cells, 0);
      this.cells = cells;
      this.seq = seq;
      this.cursor = { row: bytes[5], col: bytes[6], shown: !!(flags & 1) };
    } else if (kind === 'D') {
      const seq = v.getUint32(1, true);
      if (!this.cells || seq !== this.seq + 1) {
        if (this.cells && seq <= this.seq) return;
        this.cells = null;
        this.sync();
        return;
      }
      const runs = v.getUint16(8, true);
      let at = 10;
      for (let r = 0; r < runs; r++) {
        const start = v.getUint16(at, true);
        const length = v.getUint16(at + 2, true);
        cellsOf(v, at + 4, length, this.cells, start);
        at += 4 + length * kCellBytes;
      }
      this.seq = seq;
      this.cursor = { row: bytes[5], col: bytes[6], shown: !!(bytes[7] & 1) };
    } else if (kind === 'P') {
      const cols = v.getUint16(6, true);
      const rows = v.getUint16(8, true);
      const data = bytes[10] & 2 ? bytes.subarray(11) : zlib.inflateRawSync(bytes.subarray(11));
      const cells = new Array(cols * rows);
      cellsOf(new DataView(data.buffer, data.byteOffset, data.byteLength), 0, cols * rows, cells, 0);
      this.panels[bytes[5]] = { cols, rows, cells };
    } else if (kind === 'T') {
      this.tones.push({ hz: v.getFloat32(5, true), seconds: v.getFloat32(9, true) });
    }
    this.wake();
  }

  wake() {
    const waiting = this.waiters;
    this.waiters = [];
    for (const w of waiting) w();
  }

  // The text of a row from col, length characters (rows and columns from 1).
  text(row, col = 1, length = kCols - col + 1) {
    if (!this.cells) return '';
    let s = '';
    for (let i = 0; i < length; i++) s += String.fromCharCode(this.cells[(row - 1) * kCols + col - 1 + i].ch);
    return s;
  }

  // The host's panel of a layout as text, row by row ('' before any).
  panelText(layout) {
    const p = this.panels[layout];
    if (!p) return '';
    const rows = [];
    for (let r = 0; r < p.rows; r++) rows.push(p.cells.slice(r * p.cols, (r + 1) * p.cols).map((c) => String.fromCharCode(c.ch)).join(''));
    return rows.join('\n');
  }

  screenText() {
    const rows = [];
    for (let r = 1; r <= kRows; r++) rows.push(this.text(r));
    return rows.join('\n');
  }

  // Waits until test(wire) holds; throws with the screen after timeout ms.
  async until(what, test, timeout = 15000) {
    const end = Date.now() + timeout;
    for (;;) {
      if (this.cells && test(this)) return;
      const left = end - Date.now();
      if (left <= 0) throw new Error(`waited in vain for ${what}; the host's screen:\n${this.screenText()}`);
      await new Promise((r) => {
        this.waiters.push(r);
        setTimeout(r, Math.min(left, 200));
      });
    }
  }

  // Waits for text at row, col.
  async expect(row, col, text, timeout) {
    await this.until(`"${text}" at row ${row}, column ${col}`, (w) => w.text(row, col, text.length) === text, timeout);
  }

  // Waits until the screen shows text anywhere.
  async expectAnywhere(text, timeout) {
    await this.until(`"${text}" on the screen`, (w) => w.screenText().includes(text), timeout);
  }

  close() { return this.nc.close(); }
}

// The join data a link carries.
export function joinOf(link) {
  const m = /#join=([A-Za-z0-9_-]+)/.exec(link);
  if (!m) throw new Error(`no join data in ${link}`);
  return JSON.parse(Buffer.from(m[1], 'base64url').toString('utf8'));
}

// --- A native host in a terminal --------------------------------------------------------

// The native program (a room's host, or a guest) in a private tmux server's 80 x 25 window:
// its keys typed there, its screen read back as text.
export class NativeHost {
  // options: the program's options after --terminal --mute (--host SERVICE --page URL, or
  // --join LINK for a guest).
  constructor(binary, options) {
    this.dir = fs.mkdtempSync(path.join(os.tmpdir(), 'estatium-native-'));
    this.socket = path.join(this.dir, 'tmux.sock');
    fs.writeFileSync(path.join(this.dir, 'tmux.conf'), 'set -g status off\nset -sg escape-time 0\nset -g remain-on-exit on\n');
    const quoted = options.map((a) => `'${a}'`).join(' ');
    const command = `cd '${this.dir}' && TERM=xterm-256color '${path.resolve(binary)}' --terminal --mute ${quoted} ` +
      '2>links.txt; echo EXIT=$?';
    this.tmux('new-session', '-d', '-s', 'host', '-x', '80', '-y', '25', 'bash', '-c', command);
  }

  tmux(...args) {
    const r = spawnSync('tmux', ['-S', this.socket, '-f', path.join(this.dir, 'tmux.conf'), ...args], { encoding: 'utf8' });
    if (r.status !== 0) throw new Error(`tmux ${args.join(' ')}: ${r.stderr}`);
    return r.stdout;
  }

  keys(...keys) { this.tmux('send-keys', '-t', 'host', ...keys); }
  type(text) { this.tmux('send-keys', '-t', 'host', '-l', '--', text); }
  answer(text) { this.type(text); this.keys('Enter'); }
  rows() { return this.tmux('capture-pane', '-p', '-t', 'host').split('\n').slice(0, kRows); }

  // The links it printed: seat number (0 for onlookers) to link.
  async links(timeout = 15000) {
    const end = Date.now() + timeout;
    for (;;) {
      const found = {};
      const file = path.join(this.dir, 'links.txt');
      if (fs.existsSync(file)) {
        for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
          const p = line.trim().split(/\s+/);
          if (p.length === 3 && p[0] === 'seat') found[Number(p[1].replace(':', ''))] = p[2];
          else if (p.length === 2 && p[0] === 'onlookers:') found[0] = p[1];
        }
        if (Object.keys(found).length === 5) return found;
      }
      if (Date.now() > end) throw new Error(`the native host printed no links: ${fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : ''}`);
      await new Promise((r) => setTimeout(r, 100));
    }
  }

  close() {
    spawnSync('tmux', ['-S', this.socket, 'kill-server']);
    fs.rmSync(this.dir, { recursive: true, force: true });
  }
}

// --- Pages -------------------------------------------------------------------------------

// A page in a browser context of its own (its own storage, as another device), muted.
export async function openPage(browser, url, { errors } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on('pageerror', (e) => {
    if (errors) errors.push(e.message);
    console.error(`page error (${url.slice(0, 60)}): ${e.message}`);
  });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.estatium && window.estatium.ready, { timeout: 20000 });
  page.context_ = context;
  return page;
}

// Opens a room on the host page ("Play with friends") and gives its links: seats 1 to 4,
// then the onlookers'.
export async function openRoom(host) {
  await host.waitForSelector('#play-with-friends:not([hidden])', { timeout: 10000 });
  await host.click('#play-with-friends');
  await host.waitForSelector('#online .online-link', { timeout: 10000 });
  return host.$$eval('#online .online-link', (rows) => rows.map((r) => ({
    seat: Number(r.getAttribute('data-seat')),
    label: r.querySelector('.online-label').textContent,
    link: r.querySelector('input').value,
  })));
}

// The line of who is connected.
export function onlineLine(page) {
  return page.$eval('#online-line', (e) => (e.hidden ? '' : e.textContent));
}

// Waits until every page's canvas shows the same pixels as the first's (their screens blink
// together, but are read one after another: a few tries). Resolves to null, or to what
// differed.
export async function sameScreens(pages, { timeout = 8000 } = {}) {
  const end = Date.now() + timeout;
  let last = null;
  for (;;) {
    const digests = await Promise.all(pages.map((p) => h.canvasDigest(p)));
    if (digests.every((d) => d === digests[0])) return null;
    last = digests;
    if (Date.now() > end) return `the canvases differ: ${last.join(' ')}`;
    await new Promise((r) => setTimeout(r, 30));
  }
}

export { h };
