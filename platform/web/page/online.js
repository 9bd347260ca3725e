// SPDX-License-Identifier: MIT
// Online play in the page: the connection to the relay (NATS over WebSocket, with a
// watchdog of its own), the page as a host (the "Play with friends" button, the room's
// links, the line of who is connected) and the page as a guest (a #join= link). The
// program reaches the connection through Module.page (web_imports.js): it publishes and
// subscribes by subject, and takes what arrives from a queue that wakes it. This file is
// bundled with the NATS client into the page's online.js at build time.
import { wsconnect } from '@nats-io/nats-core';

const PING_EVERY_MS = 2000;   // the watchdog's ping
const PING_TIMEOUT_MS = 3000; // no answer in this long: the server is taken as hung
const DIAL_TIMEOUT_MS = 2000; // a connection attempt's limit
const CONTROL_QUIET_MS = 15000; // a host unheard this long is said to be away
const LARGEST_MESSAGE = 64 * 1024;
const LARGEST_QUEUE = 4096;   // messages waiting for the program; beyond, the oldest go
const ROOM_CODE = /^[A-Za-z0-9_-]{22}$/;
const TOKEN = /^[A-Za-z0-9_.-]{1,8192}$/;
const SERVER = /^wss?:\/\/[^\s/?#]+\/?$/;
const SEATS = 4;

// --- Links -----------------------------------------------------------------------

function base64url(bytes) {
  let s = '';
  for (let i = 0; i < bytes.length; i++) s += String.fromCharCode(bytes[i]);
  return btoa(s).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64url(text) {
  const s = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  const bytes = new Uint8Array(s.length);
  for (let i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i);
  return bytes;
}

function serverList(list) {
  if (!Array.isArray(list) || list.length === 0 || list.length > 16) return null;
  return list.every((u) => typeof u === 'string' && u.length < 300 && SERVER.test(u)) ? list.slice() : null;
}

function nativeList(list) {
  if (list === undefined) return [];
  if (!Array.isArray(list) || list.length > 16) return null;
  return list.every((u) => typeof u === 'string' && u.length < 300 && /^(nats|tls):\/\/[^\s/?#]+\/?$/.test(u)) ? list.slice() : null;
}

// The join data of a link's fragment ("join=..."), checked: null when it is none.
export function parseJoin(fragment) {
  if (!/(?:^#?|&)join=/.test(fragment || '')) return null;
  const m = /(?:^#?|&)join=([A-Za-z0-9_-]{1,16384})(?:&|$)/.exec(fragment);
  if (!m) return { refused: 'The link is damaged: it could not be read.' };
  let data;
  try {
    data = JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(fromBase64url(m[1])));
  } catch (e) {
    return { refused: 'The link is damaged: it could not be read.' };
  }
  if (!data || typeof data !== 'object') return { refused: 'The link is damaged: it holds no room.' };
  const ws = serverList(data.ws);
  const n = nativeList(data.n);
  if (typeof data.r !== 'string' || !ROOM_CODE.test(data.r) || !Number.isInteger(data.s) || data.s < 0 ||
      data.s > SEATS || typeof data.t !== 'string' || !TOKEN.test(data.t) || !ws || !n) {
    return { refused: 'The link is damaged: its room, seat, token or servers are not as a link gives them.' };
  }
  return { room: data.r, seat: data.s, token: data.t, ws, nats: n };
}

export function joinLink(pageUrl, room, seat, token, ws, nats) {
  const json = JSON.stringify({ r: room, s: seat, t: token, ws, n: nats });
  return pageUrl + '#join=' + base64url(new TextEncoder().encode(json));
}

// --- The connection --------------------------------------------------------------

// The relay refused the token (forged, for another room, or expired with its room): dialling
// again would be refused again.
function refusedByRelay(e) {
  return !!e && (e.name === 'AuthorizationError' || e.name === 'UserAuthenticationExpiredError' ||
    refusedByRelay(e.cause));
}

// One connection to the relay's cluster, kept up: the client's own reconnects for a server
// that goes away, and a watchdog for one that hangs (a ping every 2 s; no answer in 3 s:
// the connection is dropped and the other servers dialled, the hung one last). The
// subscriptions are made again on every new connection, and up() is called each time the
// connection is (again) up, for the side to resynchronise.
class Relay {
  constructor({ servers, token, onMessage, onUp, onDown, onRefused }) {
    this.servers = servers;
    this.token = token;
    this.onMessage = onMessage;
    this.onUp = onUp;
    this.onDown = onDown;
    this.onRefused = onRefused;
    this.refused = false;
    this.subjects = [];
    this.nc = null;
    this.closed = false;
    this.dialling = false;
    this.suspect = null;      // the server last found hung: dialled last
    this.watch = setInterval(() => this.ping(), PING_EVERY_MS);
    this.counts = { published: 0, received: 0, dropped: 0, redials: 0, reconnects: 0 };
    this.dial();
  }

  get up() { return this.nc !== null && !this.nc.isClosed() && this.connected; }

  // The servers in the order to dial them: the suspect one last.
  order() {
    const rest = this.servers.filter((s) => s !== this.suspect);
    return this.suspect && this.servers.includes(this.suspect) ? rest.concat([this.suspect]) : rest;
  }

  async dial() {
    if (this.dialling || this.closed) return;
    this.dialling = true;
    let wait = 100;
    while (!this.closed) {
      try {
        const nc = await wsconnect({
          servers: this.order(),
          // A bearer token: the JWT alone, with no key to sign the server's nonce.
          authenticator: this.token ? () => ({ jwt: this.token }) : undefined,
          timeout: DIAL_TIMEOUT_MS,
          reconnect: true,
          maxReconnectAttempts: -1,
          reconnectTimeWait: 250,
          reconnectJitter: 50,
          pingInterval: 30000,
          noRandomize: true,
          ignoreClusterUpdates: true,
          noEcho: true,
          name: 'estatium-page',
        });
        if (this.closed) { nc.close().catch(() => {}); break; }
        this.adopt(nc);
        break;
      } catch (e) {
        this.lastError = String(e && e.message || e);
        if (refusedByRelay(e)) { this.refuse(); break; }
        await new Promise((r) => setTimeout(r, wait));
        wait = Math.min(wait * 2, 2000);
      }
    }
    this.dialling = false;
  }

  adopt(nc) {
    if (this.connectedAt === undefined) this.connectedAt = performance.now();  // for the benchmark
    this.nc = nc;
    this.connected = true;
    for (const subject of this.subjects) this.subscribeOn(nc, subject);
    (async () => {
      for await (const s of nc.status()) {
        if (this.nc !== nc) break;
        if (s.type === 'disconnect') {
          this.connected = false;
          this.onDown();
        } else if (s.type === 'reconnect') {
          this.connected = true;
          this.counts.reconnects++;
          this.onUp();
        } else if (s.type === 'staleConnection') {
          this.connected = false;
        }
      }
    })().catch(() => {});
    nc.closed().then((err) => {
      // A connection the client closed by itself is dialled anew, unless the relay refused
      // the token.
      if (this.nc === nc && !this.closed) {
        this.nc = null;
        this.connected = false;
        this.onDown();
        if (refusedByRelay(err)) this.refuse();
        else setTimeout(() => this.dial(), 250);
      }
    });
    this.onUp();
  }

  subscribeOn(nc, subject) {
    nc.subscribe(subject, {
      callback: (err, msg) => {
        // A subscription the token does not allow: the link is for another room.
        if (err && err.name === 'PermissionViolationError' && this.nc === nc) {
          nc.close().catch(() => {});
          this.nc = null;
          this.refuse();
          return;
        }
        if (err || this.nc !== nc) return;
        this.counts.received++;
        this.onMessage(msg.subject, msg.data);
      },
    });
  }

  subscribe(subject) {
    if (this.subjects.includes(subject)) return;
    this.subjects.push(subject);
    if (this.nc && !this.nc.isClosed()) this.subscribeOn(this.nc, subject);
  }

  publish(subject, bytes) {
    if (!this.up) { this.counts.dropped++; return; }
    try {
      this.nc.publish(subject, bytes);
      this.counts.published++;
    } catch (e) {
      this.counts.dropped++;
    }
  }

  // The watchdog: a server that does not answer a ping in time is dropped for another.
  ping() {
    const nc = this.nc;
    if (!nc || !this.connected || this.dialling) return;
    let answered = false;
    const timer = setTimeout(() => {
      if (!answered && this.nc === nc) this.redial(nc);
    }, PING_TIMEOUT_MS);
    nc.flush().then(() => { answered = true; clearTimeout(timer); }, () => {});
  }

  redial(nc) {
    this.counts.redials++;
    this.suspect = nc.getServer();
    this.suspect = this.servers.find((s) => s.endsWith(this.suspect)) || this.suspect;
    this.nc = null;
    this.connected = false;
    nc.close().catch(() => {});
    this.onDown();
    this.dial();
  }

  refuse() {
    this.refused = true;
    this.closed = true;
    clearInterval(this.watch);
    this.onRefused();
  }

  close() {
    this.closed = true;
    clearInterval(this.watch);
    if (this.nc) {
      const nc = this.nc;
      this.nc = null;
      return nc.flush().catch(() => {}).then(() => nc.close()).catch(() => {});
    }
    return Promise.resolve();
  }
}

// --- Full frames and panels, deflated on the wire --------------------------------------

// A full frame: 'F', u32 seq, u8 row, u8 col, u8 flags, then the 2,000 cells of 4 bytes,
// raw-deflated unless the flag STORED is set. A panel: 'P', u32 seq, u8 layout, u16 cols,
// u16 rows, u8 flags, then its cols x rows cells (at most 120 x 60) the same way. The
// program's own build has no deflate: the page inflates what arrives and deflates what it
// sends, with the browser's streams.
const FULL = 0x46;
const PANEL = 0x50;
const HEADER = 8;
const STORED = 0x02;
const CELL_BYTES = 8000;

// Where a message's cells start, its flags byte and the size of its cells once inflated;
// null when it carries no cells of its own or says a size out of range.
function cellsOf(b) {
  if (b.length > HEADER && b[0] === FULL) return { header: HEADER, flags: 7, size: CELL_BYTES };
  if (b.length > 11 && b[0] === PANEL) {
    const cols = b[6] | (b[7] << 8);
    const rows = b[8] | (b[9] << 8);
    if (cols < 1 || rows < 1 || cols > 120 || rows > 60) return null;
    return { header: 11, flags: 10, size: cols * rows * 4 };
  }
  return null;
}

async function streamThrough(stream, bytes, limit) {
  const writer = stream.writable.getWriter();
  writer.write(bytes).catch(() => {});
  writer.close().catch(() => {});
  const reader = stream.readable.getReader();
  const parts = [];
  let size = 0;
  for (;;) {
    const { value, done } = await reader.read();
    if (done) break;
    size += value.length;
    if (size > limit) { reader.cancel().catch(() => {}); return null; }
    parts.push(value);
  }
  const out = new Uint8Array(size);
  let at = 0;
  for (const p of parts) { out.set(p, at); at += p.length; }
  return out;
}

// A deflated full frame or panel as the program reads it (stored), or null when it is
// not one.
async function inflatedFrame(bytes) {
  try {
    const c = cellsOf(bytes);
    if (!c) return null;
    const cells = await streamThrough(new DecompressionStream('deflate-raw'), bytes.subarray(c.header), c.size);
    if (!cells || cells.length !== c.size) return null;
    const out = new Uint8Array(c.header + c.size);
    out.set(bytes.subarray(0, c.header));
    out[c.flags] |= STORED;
    out.set(cells, c.header);
    return out;
  } catch (e) {
    return null;
  }
}

async function deflatedFrame(bytes) {
  try {
    const c = cellsOf(bytes);
    if (!c) return bytes;
    const cells = await streamThrough(new CompressionStream('deflate-raw'), bytes.subarray(c.header), LARGEST_MESSAGE);
    if (!cells) return bytes;
    const out = new Uint8Array(c.header + cells.length);
    out.set(bytes.subarray(0, c.header));
    out[c.flags] &= ~STORED;
    out.set(cells, c.header);
    return out;
  } catch (e) {
    return bytes;
  }
}

const streams = typeof CompressionStream === 'function' && typeof DecompressionStream === 'function';
const isFull = (b) => b.length > HEADER && b[0] === FULL;
// Whether the cells of a full frame or a panel travel stored (flag set) or deflated.
const isStored = (b) => { const c = cellsOf(b); return c ? (b[c.flags] & STORED) !== 0 : null; };

// Keeps the messages of one subject in order while some of them are (de)compressed.
class InOrder {
  constructor() { this.chain = null; this.waiting = 0; }
  run(bytes, transform, deliver) {
    if (!transform && this.waiting === 0) { deliver(bytes); return; }
    this.waiting++;
    const prev = this.chain || Promise.resolve();
    const job = transform ? transform(bytes) : Promise.resolve(bytes);
    this.chain = prev.then(() => job).then((b) => { this.waiting--; deliver(b); },
      () => { this.waiting--; });
  }
}

// --- Timers a host's page out of sight keeps ------------------------------------------

// A worker's timers: the browser holds a hidden page's own timers to a second each, which
// would stretch every pause of the host's game for its guests; a worker's it does not.
function workerTimers() {
  const source = 'const t = new Map(); onmessage = (e) => { const [id, ms] = e.data; ' +
    'if (ms < 0) { clearTimeout(t.get(id)); t.delete(id); } ' +
    'else t.set(id, setTimeout(() => { t.delete(id); postMessage(id); }, ms)); };';
  let worker;
  try {
    worker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
  } catch (e) {
    return null;
  }
  const due = new Map();
  let next = 1;
  worker.onmessage = (e) => {
    const f = due.get(e.data);
    due.delete(e.data);
    if (f) f();
  };
  return {
    set: (f, ms) => {
      const id = next++;
      due.set(id, f);
      worker.postMessage([id, Math.max(0, ms)]);
      return id;
    },
    clear: (id) => {
      if (!due.delete(id)) return;
      worker.postMessage([id, -1]);
    },
  };
}

// --- The page's side ---------------------------------------------------------------

function element(tag, attrs, text) {
  const e = document.createElement(tag);
  for (const k in attrs || {}) e.setAttribute(k, attrs[k]);
  if (text !== undefined) e.textContent = text;
  return e;
}

// The control messages' seats, checked: names as text of at most 40 characters.
function seatsOf(control) {
  if (!Array.isArray(control.seats)) return [];
  return control.seats.slice(0, SEATS).filter((s) => s && Number.isInteger(s.seat) && s.seat >= 1 && s.seat <= SEATS)
    .map((s) => ({ seat: s.seat, name: typeof s.name === 'string' ? s.name.slice(0, 40) : '', connected: s.connected === true }));
}

function parseControl(bytes) {
  if (bytes.length > 4096) return null;
  try {
    const c = JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(bytes));
    return c && typeof c === 'object' && c.v === 1 ? c : null;
  } catch (e) {
    return null;
  }
}

// Starts online play in the page: hooks are the page's own (wake: wakes the program,
// notice: the line under the screen, warn: sounds the game's warning tone). Returns what
// page.js and the program use.
export function startOnline(hooks) {
  const join = parseJoin(location.hash);
  const queue = [];     // what arrived for the program: {kind, subject, bytes}
  let relay = null;
  let room = null;      // the room this page hosts or joined
  const line = document.getElementById('online-line');
  const panel = document.getElementById('online');
  const playButton = document.getElementById('play-with-friends');
  let lastControl = null;
  let lastControlAt = 0;
  const stats = { dropped: 0, controls: 0, warned: 0, firstFrameAt: null };

  const online = {
    role: join && !join.refused ? (join.seat === 0 ? 'onlooker' : 'seat') : 'none',
    guest: !!(join && !join.refused),
    seat: join && !join.refused ? join.seat : -1,
    stats,
    get relay() { return relay; },
    get control() { return lastControl; },
    get room() { return room; },
  };

  function push(kind, subject, bytes) {
    if (queue.length >= LARGEST_QUEUE) { queue.shift(); stats.dropped++; }
    queue.push({ kind, subject, bytes });
    hooks.wake();
  }

  const screenIn = new InOrder();
  const screenOut = new InOrder();

  function connect(servers, token) {
    relay = new Relay({
      servers,
      token,
      onMessage: (subject, bytes) => {
        if (bytes.length > LARGEST_MESSAGE) { stats.dropped++; return; }
        if (room && subject === 'est.' + room.code + '.ctl') seen(bytes);
        if (room && subject === 'est.' + room.code + '.screen') {
          // A deflated full frame or panel reaches the program inflated; one that cannot be goes as
          // it came, for the program to refuse and ask again.
          const deflated = streams && isStored(bytes) === false;
          screenIn.run(bytes, deflated ? (b) => inflatedFrame(b).then((f) => f || b) : null, (b) => {
            if (stats.firstFrameAt === null && isFull(b)) stats.firstFrameAt = performance.now();
            push(0, subject, b);
          });
          return;
        }
        push(0, subject, bytes);
      },
      onUp: () => {
        if (online.guest) relay.publish('est.' + room.code + '.sync', Uint8Array.of(0x53, online.seat));
        push(1, '', new Uint8Array(0));
        showLine();
      },
      onDown: () => { push(2, '', new Uint8Array(0)); showLine(); },
      onRefused: () => {
        hooks.notice(online.guest ? 'The relay refused this link: its room has ended, or the link was changed.'
                                  : 'The relay refused the room: it has ended. Reload the page to open another.');
        showLine();
      },
    });
  }

  // --- The program's calls ---
  const program = {
    // 0 no online play; 1 the page is a guest (then seat: 1..4, 0 an onlooker); 2 a host.
    role: () => (online.guest ? 1 : room && room.host ? 2 : 0),
    joinSeat: () => online.seat,
    joinRoom: () => (room ? room.code : ''),
    publish: (subject, bytes) => {
      if (!relay || !room || !subject.startsWith('est.' + room.code + '.')) return;
      // An onlooker's keys reach nothing: it never publishes on a keys subject.
      if (online.role === 'onlooker' && subject.indexOf('.keys.') >= 0) return;
      if (room.host && subject === 'est.' + room.code + '.ctl') seen(bytes);
      if (room.host && subject === 'est.' + room.code + '.screen') {
        const stored = streams && isStored(bytes) === true;
        screenOut.run(bytes, stored ? deflatedFrame : null, (b) => relay.publish(subject, b));
        return;
      }
      relay.publish(subject, bytes);
    },
    subscribe: (subject) => {
      if (relay && room && subject.startsWith('est.' + room.code + '.')) relay.subscribe(subject);
    },
    connected: () => !!(relay && relay.up),
    take: () => queue.shift() || null,
  };
  online.program = program;

  // --- Control messages: who is connected, the host gone, the warning ---
  function seen(bytes) {
    const c = parseControl(bytes);
    if (!c) { stats.dropped++; return; }
    stats.controls++;
    if (c.warn !== undefined) {
      if (online.guest && c.warn === online.seat && online.seat > 0) {
        stats.warned++;
        hooks.warn();
      }
      return;
    }
    lastControl = c;
    lastControlAt = Date.now();
    showLine();
  }

  // The seats: a player's name (away while its page is not connected); a seat whose player
  // is not named yet (before the game starts) only while its page is connected.
  function who(c) {
    return seatsOf(c).filter((s) => s.name !== '' || s.connected)
      .map((s) => (s.name !== '' ? s.name + (s.connected ? '' : ' (away)') : 'seat ' + s.seat)).join(', ');
  }

  function showLine() {
    if (!line || !room) return;
    const c = lastControl;
    let text;
    if (relay && relay.refused) text = 'Online: refused by the relay.';
    else if (!relay || !relay.up) text = 'Online: connecting to the relay...';
    else if (online.guest && c && c.state === 'host-left') text = 'The host has left.';
    else if (online.guest && !c) text = 'Online: waiting for the host...';
    else if (online.guest && c.state === 'end') text = "The game is over at the host's.";
    else if (online.guest && Date.now() - lastControlAt > CONTROL_QUIET_MS) text = 'Online: the host is not answering...';
    else {
      const names = c ? who(c) : '';
      const you = online.guest ? (online.seat === 0 ? 'watching' : 'seat ' + online.seat) : 'hosting';
      text = 'Online (' + you + ')' + (names ? ': ' + names : online.guest ? '' : ': no one has joined yet');
      if (c && c.state === 'play' && c.turnSeat > 0) {
        const turn = seatsOf(c).find((s) => s.seat === c.turnSeat);
        if (turn) text += '. Turn: ' + turn.name;
      }
    }
    line.textContent = text;
    line.hidden = false;
    if (online.guest && c && c.state === 'host-left') hooks.notice('The host has left: the board stays with the host.');
  }
  setInterval(showLine, 5000);

  // --- The page as a guest ---
  if (join && join.refused) {
    // A damaged link opens nothing: not the room, nor this page's own game in its place.
    online.refused = join.refused;
    hooks.notice(join.refused);
  } else if (join) {
    room = { code: join.room, host: false };
    document.body.classList.add('online-guest');
    document.title = 'ESTATIUM (' + (join.seat === 0 ? 'watching' : 'seat ' + join.seat) + ')';
    for (const id of ['new-game', 'download', 'open', 'play-with-friends']) {
      const b = document.getElementById(id);
      if (b) b.remove();
    }
    connect(join.ws, join.token);
    // The screen is asked for as soon as the connection is up, while the program still
    // loads: the host's frame is waiting for it when it starts.
    relay.subscribe('est.' + room.code + '.screen');
    relay.subscribe('est.' + room.code + '.ctl');
    showLine();
  }

  // --- The page as a host ---
  function serviceUrl() {
    const given = new URLSearchParams(location.search).get('relay');
    if (given && /^https?:\/\/[^\s]+$/.test(given)) return Promise.resolve(given.replace(/\/+$/, ''));
    return fetch('online.json', { cache: 'no-store' }).then((r) => (r.ok ? r.json() : null)).then((j) => {
      if (!j || typeof j.service !== 'string' || !/^https?:\/\/[^\s]+$/.test(j.service)) return null;
      return j.service.replace(/\/+$/, '');
    }).catch(() => null);
  }

  function pageUrl() { return location.origin + location.pathname; }

  function showLinks(rooms) {
    panel.textContent = '';
    const seats = rooms.seats.slice(0, SEATS);
    const entries = seats.map((s) => ({ label: 'Seat ' + s.seat, seat: s.seat, token: s.token }));
    entries.push({ label: 'Onlookers', seat: 0, token: rooms.onlooker.token });
    panel.appendChild(element('p', { class: 'online-what' },
      'Send one link to each player, in the order their names are typed at the start (seat 1 is the first name); onlookers watch only.'));
    for (const e of entries) {
      const link = joinLink(pageUrl(), rooms.room, e.seat, e.token, rooms.servers.ws, rooms.servers.nats || []);
      const row = element('div', { class: 'online-link', 'data-seat': String(e.seat) });
      row.appendChild(element('span', { class: 'online-label' }, e.label));
      const field = element('input', { type: 'text', readonly: '', value: link, 'aria-label': e.label + ' link' });
      field.addEventListener('focus', () => field.select());
      row.appendChild(field);
      const copy = element('button', { type: 'button', class: 'online-copy' }, 'Copy');
      copy.addEventListener('click', () => {
        const done = () => { copy.textContent = 'Copied'; setTimeout(() => { copy.textContent = 'Copy'; }, 1500); };
        if (navigator.clipboard && navigator.clipboard.writeText) {
          navigator.clipboard.writeText(link).then(done, () => { field.select(); document.execCommand('copy'); done(); });
        } else {
          field.select();
          document.execCommand('copy');
          done();
        }
        hooks.focusGame();
      });
      row.appendChild(copy);
      if (navigator.share) {
        const share = element('button', { type: 'button', class: 'online-share' }, 'Share');
        share.addEventListener('click', () => {
          navigator.share({ title: 'ESTATIUM', text: e.label === 'Onlookers' ? 'Watch my game of ESTATIUM' : 'Play ESTATIUM with me (' + e.label.toLowerCase() + ')', url: link })
            .catch(() => {});
        });
        row.appendChild(share);
      }
      panel.appendChild(row);
    }
    const hide = element('button', { type: 'button', class: 'online-hide' }, 'Hide the links');
    hide.addEventListener('click', () => { panel.hidden = true; hooks.focusGame(); });
    panel.appendChild(hide);
    panel.hidden = false;
    // The button that opened the room shows the links again.
    playButton.textContent = 'Links for friends';
    playButton.disabled = false;
  }

  function checkRooms(j) {
    if (!j || typeof j.room !== 'string' || !ROOM_CODE.test(j.room) || !j.host || typeof j.host.token !== 'string' ||
        !TOKEN.test(j.host.token) || !Array.isArray(j.seats) || j.seats.length < 1 || j.seats.length > SEATS ||
        !j.onlooker || typeof j.onlooker.token !== 'string' || !TOKEN.test(j.onlooker.token) || !j.servers) return null;
    for (let i = 0; i < j.seats.length; i++) {
      const s = j.seats[i];
      if (!s || s.seat !== i + 1 || typeof s.token !== 'string' || !TOKEN.test(s.token)) return null;
    }
    const ws = serverList(j.servers.ws);
    const nats = nativeList(j.servers.nats);
    if (!ws || !nats) return null;
    return { room: j.room, host: j.host, seats: j.seats, onlooker: j.onlooker, servers: { ws, nats } };
  }

  function openRoom(service) {
    playButton.disabled = true;
    hooks.notice('Opening a room...');
    return fetch(service + '/rooms', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: '{}' })
      .then((r) => {
        if (!r.ok) throw new Error('the relay answered ' + r.status);
        return r.json();
      })
      .then((j) => {
        const rooms = checkRooms(j);
        if (!rooms) throw new Error('the relay answered what is no room');
        room = { code: rooms.room, host: true, links: rooms };
        const timers = hooks.useTimers ? workerTimers() : null;
        if (timers) hooks.useTimers(timers);
        connect(rooms.servers.ws, rooms.host.token);
        showLinks(rooms);
        hooks.notice('');
        showLine();
        // The program starts hosting at its next wake.
        push(3, '', new Uint8Array(0));
        hooks.focusGame();
      })
      .catch((e) => {
        playButton.disabled = false;
        hooks.notice('No room could be opened: ' + String(e && e.message || e) + '.');
      });
  }

  if (!online.guest && playButton) {
    serviceUrl().then((service) => {
      if (!service) return;
      playButton.hidden = false;
      playButton.addEventListener('click', () => {
        if (room) {
          panel.hidden = !panel.hidden;
          hooks.focusGame();
        } else {
          openRoom(service);
        }
      });
    });
  }

  // The host going away says so to the guests before the page is gone (the program, told
  // of the hang-up, publishes it too; this one goes even when the program cannot).
  online.pageHides = () => {
    if (!relay || !room) return;
    if (room.host) {
      const c = Object.assign({}, lastControl || { v: 1, seats: [] }, { v: 1, state: 'host-left', turnSeat: 0 });
      relay.publish('est.' + room.code + '.ctl', new TextEncoder().encode(JSON.stringify(c)));
    }
  };
  return online;
}

window.estatiumStartOnline = startOnline;
window.dispatchEvent(new Event('estatium-online'));
