#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The relay end to end: relay/start_relay.py starts real nats-server processes on free
// loopback ports and the room service; the members of a room connect with NATS's own Node
// client, over the plain port as native programs do and over WebSocket as pages do.
//   node relay_e2e.mjs SOURCE_DIR CASE     (node relay_e2e.mjs SOURCE_DIR list: the cases)
// Exit status 77 (skipped) only when nats-server is not installed.
import { spawn, spawnSync } from "node:child_process";
import { createRequire } from "node:module";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";

const root = path.resolve(process.argv[2] || ".");
const caseName = process.argv[3];
const relayDir = path.join(root, "relay");

function failNow(line) {
  console.error(`FAIL: ${line}`);
  process.exit(1);
}

function check(ok, line) {
  if (!ok) throw new Error(line);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function until(what, ok, ms = 10000) {
  const end = Date.now() + ms;
  for (;;) {
    if (await ok()) return;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(25);
  }
}

// --- the relay ----------------------------------------------------------------------------

const natsServer = ["/usr/sbin/nats-server", "/usr/bin/nats-server"].find((p) => fs.existsSync(p)) ||
  (spawnSync("sh", ["-c", "command -v nats-server"], { encoding: "utf8" }).stdout.trim() || null);

const relays = [];
const children = [];
process.on("exit", () => {
  for (const r of relays) if (r.proc.exitCode === null) r.proc.kill("SIGTERM");
  for (const c of children) if (c.exitCode === null) c.kill();
  for (const r of relays) fs.rmSync(r.state, { recursive: true, force: true });
});

// Starts relay/start_relay.py and waits for its line; `env` adds to the environment.
async function startRelay(extra = [], { state, env = {} } = {}) {
  state = state || fs.mkdtempSync(path.join(os.tmpdir(), "estatium-relay-test-"));
  const proc = spawn("python3", [path.join(relayDir, "start_relay.py"), "--state", state, "--ports", "auto",
    "--print-json", ...extra], { stdio: ["ignore", "pipe", "pipe"], env: { ...process.env, ...env } });
  let stderr = "";
  proc.stderr.on("data", (d) => (stderr += d));
  const exited = new Promise((r) => proc.on("exit", (code) => r(code)));
  const relay = { proc, state, exited, stderr: () => stderr };
  relays.push(relay);
  const line = await new Promise((resolve) => {
    let out = "";
    proc.stdout.on("data", (d) => {
      out += d;
      if (out.includes("\n")) resolve(out.split("\n")[0]);
    });
    exited.then(() => resolve(null));
  });
  if (line === null) {
    relay.code = await exited;
    return relay;
  }
  relay.info = JSON.parse(line);
  relay.stop = async () => {
    proc.kill("SIGTERM");
    return exited;
  };
  return relay;
}

async function openRoom(service) {
  const res = await fetch(`${service}/rooms`, { method: "POST", body: "{}" });
  check(res.status === 201, `POST /rooms answered ${res.status}`);
  return res.json();
}

// --- the clients --------------------------------------------------------------------------

const req = createRequire(path.join(relayDir, "package.json"));
let lib;
async function loadLibraries() {
  const load = async (name) => import(pathToFileURL(req.resolve(name)).href);
  try {
    lib = {
      node: await load("@nats-io/transport-node"),
      core: await load("@nats-io/nats-core"),
      jwt: await load("@nats-io/jwt"),
      nkeys: await load("@nats-io/nkeys"),
      keys: await import(pathToFileURL(path.join(relayDir, "keys.mjs")).href),
    };
    // Pages have WebSocket built in; Node has it only from version 22.
    const ws = await load("ws");
    globalThis.WebSocket ??= ws.WebSocket || ws.default;
  } catch (e) {
    failNow(`the relay's modules are not installed (scripts/setup.sh test): ${e.message}`);
  }
}

// A member of a room: a connection that keeps every error the server sent it.
async function member(servers, token, opts = {}) {
  const ws = servers[0].startsWith("ws");
  const connect = ws ? lib.core.wsconnect : lib.node.connect;
  const nc = await connect({ servers, authenticator: lib.node.jwtAuthenticator(token), timeout: 2000, ...opts });
  const m = { nc, errors: [], events: [] };
  (async () => {
    for await (const s of nc.status()) {
      m.events.push(s.type);
      if (s.type === "error") m.errors.push(String(s.error && s.error.message));
    }
  })();
  return m;
}

// A connection that may do anything in the rooms' account: it watches every subject, to
// prove that a refused message went nowhere. Signed by the relay's own account key, as only
// the test can.
async function spy(relay) {
  const keys = lib.keys.loadOrCreateKeys(relay.state);
  const token = await lib.jwt.encodeUser("spy", lib.nkeys.createUser(), keys.account, {
    pub: { allow: [">"] },
    sub: { allow: [">"] },
    bearer_token: true,
  });
  const s = await member(relay.info.nats, token);
  s.seen = collect(s, ">");
  await s.nc.flush();
  return s;
}

// Every message a subscription of a member gets, kept as it is read (a callback, so that a
// message sent before a flush's answer is there when the flush returns).
function collect(m, subject) {
  const got = [];
  m.nc.subscribe(subject, {
    callback: (err, msg) => {
      if (!err) got.push({ subject: msg.subject, data: new TextDecoder().decode(msg.data) });
    },
  });
  return got;
}

const refusal = (op, subject) => `Permissions Violation for ${op} to "${subject}"`;

// --- the cases ----------------------------------------------------------------------------

// Every member of a room publishes and subscribes to its own subjects and nothing else: no
// other seat's, no other room's, no wildcard over the rooms; a refusal leaves it connected.
async function roomPermissions() {
  const relay = await startRelay();
  const a = await openRoom(relay.info.service);
  const b = await openRoom(relay.info.service);
  const A = `est.${a.room}`;
  const B = `est.${b.room}`;
  const watcher = await spy(relay);
  const members = {
    host: await member(relay.info.nats, a.host.token),
    seat1: await member(relay.info.nats, a.seats[0].token),
    "seat2 over WebSocket": await member(relay.info.ws, a.seats[1].token),
    "onlooker over WebSocket": await member(relay.info.ws, a.onlooker.token),
  };
  const cases = [
    ["host", "pub", `${A}.screen`, true],
    ["host", "pub", `${A}.ctl`, true],
    ["host", "pub", `${A}.keys.1`, false],
    ["host", "pub", `${A}.sync`, false],
    ["host", "pub", `${B}.screen`, false],
    ["host", "pub", "_INBOX.x", false],
    ["host", "sub", `${A}.keys.*`, true, `${A}.keys.3`],
    ["host", "sub", `${A}.sync`, true],
    ["host", "sub", `${A}.screen`, false],
    ["host", "sub", `${B}.keys.*`, false, `${B}.keys.1`],
    ["host", "sub", ">", false, `${B}.screen`],
    ["seat1", "pub", `${A}.keys.1`, true],
    ["seat1", "pub", `${A}.sync`, true],
    ["seat1", "pub", `${A}.keys.2`, false],
    ["seat1", "pub", `${A}.keys.0`, false],
    ["seat1", "pub", `${A}.screen`, false],
    ["seat1", "pub", `${A}.ctl`, false],
    ["seat1", "pub", `${B}.keys.1`, false],
    ["seat1", "sub", `${A}.screen`, true],
    ["seat1", "sub", `${A}.ctl`, true],
    ["seat1", "sub", `${A}.keys.2`, false],
    ["seat1", "sub", `${A}.keys.*`, false, `${A}.keys.4`],
    ["seat1", "sub", `${A}.sync`, false],
    ["seat1", "sub", `${B}.screen`, false],
    ["seat1", "sub", "est.*.screen", false, `${B}.screen`],
    ["seat1", "sub", ">", false, `${B}.ctl`],
    ["seat1", "sub", "_INBOX.>", false, "_INBOX.x"],
    ["seat2 over WebSocket", "pub", `${A}.keys.2`, true],
    ["seat2 over WebSocket", "pub", `${A}.keys.1`, false],
    ["seat2 over WebSocket", "pub", `${A}.screen`, false],
    ["seat2 over WebSocket", "sub", `${A}.screen`, true],
    ["seat2 over WebSocket", "sub", `${B}.screen`, false],
    ["onlooker over WebSocket", "pub", `${A}.sync`, true],
    ["onlooker over WebSocket", "pub", `${A}.keys.1`, false],
    ["onlooker over WebSocket", "pub", `${A}.ctl`, false],
    ["onlooker over WebSocket", "sub", `${A}.screen`, true],
    ["onlooker over WebSocket", "sub", `${A}.ctl`, true],
    ["onlooker over WebSocket", "sub", `${A}.keys.*`, false, `${A}.keys.1`],
  ];
  const failures = [];
  for (const [i, [who, op, subject, allowed, sample = subject]] of cases.entries()) {
    if (process.env.RELAY_TEST_TRACE) console.log(i, who, op, subject);
    const m = members[who];
    const mark = `case ${i}`;
    const what = `${who} ${op} ${subject}`;
    if (op === "pub") {
      m.nc.publish(subject, mark);
      await m.nc.flush();
      await watcher.nc.flush();
      const arrived = watcher.seen.some((s) => s.subject === subject && s.data === mark);
      const refused = m.errors.includes(refusal("Publish", subject));
      if (arrived !== allowed || refused === allowed) failures.push(`${what}: arrived ${arrived}, refused ${refused}`);
    } else {
      const got = collect(m, subject);
      await m.nc.flush();
      watcher.nc.publish(sample, mark);
      await watcher.nc.flush();
      await m.nc.flush();
      const arrived = got.some((g) => g.data === mark);
      const refused = m.errors.includes(refusal("Subscription", subject));
      if (arrived !== allowed || refused === allowed) failures.push(`${what}: arrived ${arrived}, refused ${refused}`);
    }
  }
  for (const [who, m] of Object.entries(members)) {
    if (m.nc.isClosed()) failures.push(`${who} was disconnected by a refusal`);
  }
  // The room still works after every refusal: seat 1's key reaches the host.
  const keys = collect(members.host, `${A}.keys.1`);
  await members.host.nc.flush();
  members.seat1.nc.publish(`${A}.keys.1`, "K after");
  await members.seat1.nc.flush();
  await until("seat 1's key after the refusals", () => keys.some((k) => k.data === "K after"));
  check(failures.length === 0, `permissions not as the room's:\n  ${failures.join("\n  ")}`);
  console.log(`${cases.length} publishes and subscriptions as each member's token allows`);
}

// The answer of POST /rooms: a 128-bit code, every member's token with the room's expiry and
// exactly its permissions, and the servers.
async function roomAnswer() {
  const relay = await startRelay();
  const r = await openRoom(relay.info.service);
  check(/^[A-Za-z0-9_-]{22}$/.test(r.room) && Buffer.from(r.room, "base64url").length === 16, `room code ${r.room}`);
  const now = Date.now() / 1000;
  check(Math.abs(r.expires - (now + 12 * 3600)) < 60, `the room expires at ${r.expires}, not in 12 hours`);
  check(r.seats.map((s) => s.seat).join() === "1,2,3,4", "four seats, 1 to 4");
  check(JSON.stringify(r.servers) === JSON.stringify({ ws: relay.info.ws, nats: relay.info.nats }), "the servers");
  const P = `est.${r.room}`;
  const expect = [
    [r.host.token, [`${P}.screen`, `${P}.ctl`], [`${P}.keys.*`, `${P}.sync`]],
    ...r.seats.map((s) => [s.token, [`${P}.keys.${s.seat}`, `${P}.sync`], [`${P}.screen`, `${P}.ctl`]]),
    [r.onlooker.token, [`${P}.sync`], [`${P}.screen`, `${P}.ctl`]],
  ];
  const users = new Set();
  for (const [token, pub, sub] of expect) {
    const c = lib.jwt.decode(token);
    users.add(c.sub);
    const n = c.nats;
    check(c.exp === r.expires, "a token expires with its room");
    check(n.bearer_token === true && n.payload === 65536 && n.subs === 8, `limits of ${c.name}`);
    check(JSON.stringify(n.pub.allow) === JSON.stringify(pub), `${c.name} publishes ${n.pub.allow}`);
    check(JSON.stringify(n.sub.allow) === JSON.stringify(sub), `${c.name} subscribes ${n.sub.allow}`);
    check(JSON.stringify(n.allowed_connection_types) === '["STANDARD","WEBSOCKET"]', "connection types");
  }
  check(users.size === expect.length, "every token its own user");
  const codes = new Set();
  for (let i = 0; i < 20; i++) codes.add((await openRoom(relay.info.service)).room);
  check(codes.size === 20, "every room a new code");
  // On every address, guests are told the servers by the name the host reached the service by.
  const everywhere = await startRelay(["--host", "0.0.0.0"]);
  const ask = (host) => rawHttp(everywhere.info.service, [`POST /rooms HTTP/1.1\r\nHost: ${host}\r\nContent-Length: 2\r\n\r\n{}`]);
  const named = await ask("friends.example:4280");
  const told = JSON.parse(named.text.slice(named.text.indexOf("\r\n\r\n") + 4)).servers;
  const port = (u) => new URL(u).port;
  check(JSON.stringify(told) === JSON.stringify({
    ws: everywhere.info.servers.map((x) => `ws://friends.example:${port(x.ws)}`),
    nats: everywhere.info.servers.map((x) => `nats://friends.example:${port(x.nats)}`),
  }), `the servers told on every address: ${JSON.stringify(told)}`);
  for (const bad of ['x"y', "a b", "", "[::1", "h:99999999"]) {
    check((await ask(bad)).status === 400, `Host ${JSON.stringify(bad)} was not refused`);
  }
}

// Rooms end with their time: an expired room no longer counts against the relay's cap nor its
// address's, and a new room's tokens expire with it (on a clock of the test's own).
async function roomsExpire() {
  const { Rooms } = await import(pathToFileURL(path.join(relayDir, "rooms.mjs")).href);
  let now = 1000000;
  const rooms = new Rooms({ account: lib.nkeys.createAccount(), maxRooms: 2, perAddress: 1, roomSeconds: 60,
    now: () => now });
  const steps = [
    [0, "a", "room"], // open until 60 s
    [0, "a", "address"],
    [30, "b", "room"], // until 90 s
    [0, "c", "full"],
    [30, "c", "room"], // a's expired at 60 s; c's until 120 s
    [0, "a", "full"],
    [30, "a", "room"], // b's expired at 90 s; a's until 150 s
    [0, "b", "full"],
    [60, "d", "room"], // c's and a's expired
  ];
  const failures = [];
  for (const [i, [wait, address, want]] of steps.entries()) {
    now += wait;
    const got = await rooms.create(address);
    const kind = got.refused || "room";
    if (kind !== want) failures.push(`step ${i} (${address}): ${kind} instead of ${want}`);
    if (got.room && lib.jwt.decode(got.seats[0].token).exp !== now + 60) failures.push(`step ${i}: the token's expiry`);
  }
  check(failures.length === 0, failures.join("\n"));
  check(rooms.count === 1 && [...rooms.byAddress.keys()].join() === "d", `left open: ${rooms.count}, ` +
    `${[...rooms.byAddress.keys()]}`);
}

// Tokens the relay did not sign as they stand, and tokens past their time, are refused.
async function tokensRefused() {
  const relay = await startRelay();
  const r = await openRoom(relay.info.service);
  const keys = lib.keys.loadOrCreateKeys(relay.state);
  const seat1 = lib.jwt.decode(r.seats[0].token).nats;
  const now = Math.floor(Date.now() / 1000);
  const sign = (account, opts) => lib.jwt.encodeUser("est seat", lib.nkeys.createUser(), account, seat1, opts);
  // The claims of a real token with more permissions, under its own signature.
  const [head, body, sig] = r.seats[0].token.split(".");
  const claims = JSON.parse(Buffer.from(body, "base64url"));
  claims.nats.pub.allow = [">"];
  const tampered = [head, Buffer.from(JSON.stringify(claims)).toString("base64url"), sig].join(".");
  const cases = [
    ["signed by another account's key", await sign(lib.nkeys.createAccount(), { exp: r.expires })],
    ["expired", await sign(keys.account, { exp: now - 5 })],
    ["not yet valid", await sign(keys.account, { nbf: now + 3600, exp: r.expires })],
    ["tampered", tampered],
    ["not a JWT", "eyJ0eXAi.not.a-token"],
    ["empty", ""],
  ];
  const failures = [];
  for (const [what, token] of cases) {
    for (const servers of [relay.info.nats, relay.info.ws]) {
      try {
        const m = await member(servers, token, { reconnect: false });
        await m.nc.close();
        failures.push(`${what} over ${servers[0]} was let in`);
      } catch (e) {
        if (!/Authorization|authentication|auth/i.test(`${e.message} ${e.code || ""} ${e.cause || ""}`)) {
          failures.push(`${what}: ${e.message}`);
        }
      }
    }
  }
  // A token that expires while connected: the server closes the connection then.
  const soon = await sign(keys.account, { exp: now + 3 });
  const m = await member(relay.info.nats, soon, { reconnect: false });
  await until("the server to close a connection whose token expired", () => m.nc.isClosed(), 15000);
  check(failures.length === 0, failures.join("\n"));
  console.log(`${cases.length} kinds of bad token refused on both ports; an expiring token cut off`);
}

// The clients' options of the design: every server, reconnecting forever with short waits.
const CLUSTER_OPTIONS = { noRandomize: true, maxReconnectAttempts: -1, reconnectTimeWait: 250, ignoreClusterUpdates: true };

// The watchdog of the design: a flush every 2 s that must answer within 3 s, else the
// connection is dropped and the other servers dialled.
function watchdog(m, watching) {
  (async () => {
    while (watching.on) {
      await sleep(2000);
      if (!watching.on || m.nc.isClosed()) return;
      const answered = await Promise.race([m.nc.flush().then(() => true, () => true), sleep(3000).then(() => false)]);
      if (!answered && watching.on) m.nc.reconnect().catch(() => {});
    }
  })();
}

// A page's guest: connects over WebSocket and prints every message of the subject, a line
// each, until killed. Its watchdog, as a page's must: a WebSocket to a hung server takes a
// minute to close, so the connection is left to close as it may and a new one is dialled to
// the other servers first.
async function pageGuest(servers, token, subject) {
  let list = JSON.parse(servers);
  for (;;) {
    let m;
    try {
      m = await member(list, token, CLUSTER_OPTIONS);
    } catch {
      list = [...list.slice(1), list[0]];
      continue;
    }
    (async () => {
      for await (const msg of m.nc.subscribe(subject)) process.stdout.write(new TextDecoder().decode(msg.data) + "\n");
    })().catch(() => {});
    for (;;) {
      await sleep(2000);
      const answered = await Promise.race([m.nc.flush().then(() => true, () => true), sleep(3000).then(() => false)]);
      if (!answered) break;
    }
    const stale = `${m.nc.getServer()}`;
    m.nc.close().catch(() => {});
    list = [...list.filter((u) => !u.endsWith(stale)), ...list.filter((u) => u.endsWith(stale))];
  }
}

// A room over three routed servers: members reach each other from different servers and move
// on when the server of one is killed or hung, the hung one found by the clients' watchdog.
async function cluster(fault) {
  const relay = await startRelay(["--servers", "3"]);
  const [s0, s1, s2] = relay.info.servers;
  const r = await openRoom(relay.info.service);
  const P = `est.${r.room}`;
  const host = await member([s0.nats, s1.nats, s2.nats], r.host.token, CLUSTER_OPTIONS);
  const seat = await member([s1.nats, s2.nats, s0.nats], r.seats[0].token, CLUSTER_OPTIONS);
  const watching = { on: !process.env.NO_WATCHDOG };
  for (const m of [host, seat]) watchdog(m, watching);
  // A page's guest over WebSocket, in a process of its own: the NATS client has one transport
  // a process.
  const page = spawn(process.execPath, [process.argv[1], root, "page-guest", JSON.stringify([s1.ws, s2.ws, s0.ws]),
    r.onlooker.token, `${P}.screen`], { stdio: ["ignore", "pipe", "inherit"] });
  children.push(page);
  const watched = [];
  let pageOut = "";
  page.stdout.on("data", (d) => {
    pageOut += d;
    const lines = pageOut.split("\n");
    pageOut = lines.pop();
    for (const l of lines) watched.push({ data: l });
  });
  const keys = collect(host, `${P}.keys.1`);
  const screens = collect(seat, `${P}.screen`);
  await Promise.all([host, seat].map((m) => m.nc.flush()));
  let n = 0;
  const ticker = setInterval(() => {
    n++;
    try {
      host.nc.publish(`${P}.screen`, `F${n}`);
      seat.nc.publish(`${P}.keys.1`, `K${n}`);
    } catch {
      // Published while reconnecting: the client keeps it or drops it, as in play.
    }
  }, 50);
  const latest = (list) => (list.length ? Number(list[list.length - 1].data.slice(1)) : 0);
  await until("screens and keys across the routes", () => latest(screens) > 5 && latest(keys) > 5 && latest(watched) > 5);
  const victim = fault === "kill" ? s0 : s1; // the host's server, or the guests'
  const at = n;
  const t0 = Date.now();
  process.kill(victim.pid, fault === "kill" ? "SIGKILL" : "SIGSTOP");
  const times = {};
  const mark = (name, list) => async () => {
    if (latest(list) > at + 2) {
      times[name] ??= Date.now() - t0;
      return true;
    }
    return false;
  };
  const marks = [mark("host gets keys", keys), mark("seat gets screens", screens),
    mark("page onlooker gets screens", watched)];
  try {
    await until(`every member to move on from the ${fault === "kill" ? "killed" : "hung"} server`, async () => {
      const done = await Promise.all(marks.map((m) => m()));
      return done.every(Boolean);
    }, 30000);
  } catch (e) {
    const state = [host, seat].map((m) => `${m.nc.getServer()} ${m.events.join(" ")}`);
    throw new Error(`${e.message}: ${JSON.stringify(times)} (sent ${n}, at ${at}; keys ${latest(keys)}, ` +
      `screens ${latest(screens)}, onlooker ${latest(watched)})\n  ${state.join("\n  ")}`);
  } finally {
    watching.on = false;
    page.kill();
    clearInterval(ticker);
    if (fault === "hang") process.kill(victim.pid, "SIGCONT");
  }
  console.log(`${fault === "kill" ? "killed" : "hung"} ${victim.name}: ` +
    Object.entries(times).map(([k, v]) => `${k} again after ${v} ms`).join(", "));
  for (const m of [host, seat]) await m.nc.close();
}

// One HTTP exchange, byte for byte: the answer's status and its text, once whole (or once
// the service closed the connection).
function rawHttp(service, bytes, { holdOpen = false } = {}) {
  const u = new URL(service);
  return new Promise((resolve, reject) => {
    const sock = net.connect(Number(u.port), u.hostname);
    let text = "";
    const answer = () => {
      const m = /^HTTP\/1\.1 (\d{3})/.exec(text);
      return { status: m ? Number(m[1]) : 0, text };
    };
    sock.on("data", (d) => {
      text += d.toString("latin1");
      const end = text.indexOf("\r\n\r\n");
      const length = /\r\ncontent-length: (\d+)/i.exec(text);
      if (end >= 0 && length && text.length >= end + 4 + Number(length[1])) {
        sock.destroy();
        resolve(answer());
      }
    });
    sock.on("error", () => {});
    sock.on("close", () => resolve(answer()));
    sock.setTimeout(10000, () => {
      sock.destroy();
      reject(new Error("no answer in 10 s"));
    });
    for (const part of bytes) sock.write(part);
    if (holdOpen) sock.setTimeout(0);
  });
}

// Whatever a client sends, the service answers with a clear refusal and goes on.
async function serviceInput() {
  const relay = await startRelay();
  const S = relay.info.service;
  const post = (body, headers = "") =>
    [`POST /rooms HTTP/1.1\r\nHost: x\r\nContent-Length: ${Buffer.byteLength(body)}\r\n${headers}\r\n`, body];
  const chunked = (size) => {
    const parts = ["POST /rooms HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"];
    for (let i = 0; i < size / 1024; i++) parts.push(`400\r\n${"x".repeat(1024)}\r\n`);
    parts.push("0\r\n\r\n");
    return parts;
  };
  const cases = [
    ["a body declared as 10 MB", ["POST /rooms HTTP/1.1\r\nHost: x\r\nContent-Length: 10000000\r\n\r\n{"], 413],
    ["a chunked body of 100 KiB", chunked(100 * 1024), 413],
    ["a body of 4097 bytes", post(`{"a":"${"x".repeat(4089)}"}`), 413],
    ["a body that is no JSON", post("{room"), 400],
    ["JSON that is no object", post("[1,2]"), 400],
    ["JSON null", post("null"), 400],
    ["bytes that are no UTF-8", [Buffer.from("POST /rooms HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\n"),
      Buffer.from([0xff, 0xfe, 0x00])], 400],
    ["a header of 20 KB", [`GET /health HTTP/1.1\r\nHost: x\r\nX-Big: ${"y".repeat(20000)}\r\n\r\n`], 431],
    ["bytes that are no HTTP", [Buffer.from([0, 1, 2, 3, 13, 10, 13, 10])], 400],
    ["another path", ["GET /rooms/../../etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n"], 404],
    ["GET of the rooms", ["GET /rooms HTTP/1.1\r\nHost: x\r\n\r\n"], 405],
    ["DELETE of health", ["DELETE /health HTTP/1.1\r\nHost: x\r\n\r\n"], 405],
    ["a request line with no path", ["GET http://[::1 HTTP/1.1\r\nHost: x\r\n\r\n"], 400],
    ["a room opened with {}", post("{}"), 201],
    ["a room opened with no body", post(""), 201],
    ["a room opened with other fields", post('{"hours":99,"seats":[1]}'), 201],
  ];
  const failures = [];
  for (const [what, bytes, status] of cases) {
    const got = await rawHttp(S, bytes);
    if (got.status !== status) failures.push(`${what}: ${got.status} instead of ${status}`);
    else if (status >= 400 && status !== 431 && !/"error":"[^"]+"/.test(got.text) && !/Content-Length: 0/.test(got.text)) {
      failures.push(`${what}: no reason given`);
    }
  }
  // The page's preflight: CORS for any origin.
  const pre = await fetch(`${S}/rooms`, {
    method: "OPTIONS",
    headers: { Origin: "https://elsewhere.example", "Access-Control-Request-Method": "POST" },
  });
  check(pre.status === 204 && pre.headers.get("access-control-allow-origin") === "*" &&
    /POST/.test(pre.headers.get("access-control-allow-methods")), "the CORS preflight");
  // Slow clients that never finish their headers do not keep others out.
  const slow = [];
  for (let i = 0; i < 50; i++) slow.push(rawHttp(S, ["POST /rooms HTTP/1.1\r\nHost: x\r\n"], { holdOpen: true }).catch(() => ({})));
  const health = await fetch(`${S}/health`);
  check(health.status === 200 && (await health.json()).ok === true, "health while slow clients wait");
  check(failures.length === 0, `answers:\n  ${failures.join("\n  ")}`);
  check(relay.proc.exitCode === null, `the relay ended: ${relay.stderr()}`);
  console.log(`${cases.length} requests answered as they should; 50 slow clients did not keep others out`);
  await relay.stop();
}

// A flood of requests: as many rooms as the rate allows, then 429 with a time to wait; past
// the cap of open rooms 503.
async function serviceFlood() {
  const relay = await startRelay(["--rooms-per-minute", "10", "--max-rooms", "6", "--rooms-per-address", "100"]);
  const S = relay.info.service;
  const answers = await Promise.all(
    Array.from({ length: 300 }, () => fetch(`${S}/rooms`, { method: "POST", body: "{}" }).then(async (r) => ({
      status: r.status,
      retry: r.headers.get("retry-after"),
      body: await r.json(),
    }))),
  );
  const count = (s) => answers.filter((a) => a.status === s).length;
  check(count(201) === 6 && count(503) === 4 && count(429) === 290,
    `201 x ${count(201)}, 503 x ${count(503)}, 429 x ${count(429)} instead of 6, 4 and 290`);
  check(answers.every((a) => a.status === 201 || (Number(a.retry) >= 1 && typeof a.body.error === "string")),
    "every refusal says when to try again");
  const health = await fetch(`${S}/health`);
  check(health.status === 200, "health after the flood");
  console.log("300 requests at once: 6 rooms (the cap), 4 refused as full, 290 as too many");
}

// Each address may hold so many rooms open; behind a proxy the address is the one it forwards,
// an IPv6 address counted by its /64, and what is no address is not taken for one.
async function serviceAddressCaps() {
  const relay = await startRelay(["--trust-proxy", "--rooms-per-address", "2", "--rooms-per-minute", "100"]);
  const from = (forwarded) => rawHttp(relay.info.service, [`POST /rooms HTTP/1.1\r\nHost: x\r\n` +
    `X-Forwarded-For: ${forwarded}\r\nContent-Length: 2\r\n\r\n{}`]).then((r) => r.status);
  const cases = [
    ["198.51.100.1, 203.0.113.7", 201],
    ["203.0.113.7", 201],
    ["::ffff:203.0.113.7", 429],
    ["203.0.113.8", 201],
    ["2001:db8::1", 201],
    ["2001:DB8:0:0:ffff::2", 201],
    ["2001:db8:0:0:1::3", 429],
    ["2001:db8:0:1::1", 201],
    ["<script>", 201], // the proxy's own address, 127.0.0.1
    ["not an address", 201],
    ["", 429],
  ];
  const failures = [];
  for (const [forwarded, status] of cases) {
    const got = await from(forwarded);
    if (got !== status) failures.push(`X-Forwarded-For ${JSON.stringify(forwarded)}: ${got} instead of ${status}`);
  }
  check(failures.length === 0, failures.join("\n"));
  console.log(`${cases.length} requests through a proxy counted by their addresses`);
}

// A guest that stops reading while the host sends is cut off by the server, and the room goes
// on for the others: nothing of a stuck client slows the room down for long.
async function stuckGuest() {
  const relay = await startRelay();
  const r = await openRoom(relay.info.service);
  const P = `est.${r.room}`;
  const host = await member(relay.info.nats, r.host.token);
  const seat = await member(relay.info.nats, r.seats[0].token);
  const frames = collect(seat, `${P}.screen`);
  await seat.nc.flush();
  // The stuck guest: a plain socket that subscribes, then reads nothing more (so that it would
  // not even see the server close it: the server's monitoring tells).
  const u = new URL(relay.info.nats[0]);
  const stuck = net.connect(Number(u.port), u.hostname);
  stuck.on("error", () => {});
  await new Promise((resolve) => stuck.once("data", resolve));
  stuck.write(`CONNECT {"jwt":"${r.seats[1].token}","verbose":false,"protocol":1}\r\nSUB ${P}.screen 1\r\nPING\r\n`);
  await new Promise((resolve) => stuck.once("data", resolve));
  stuck.pause();
  const connections = async () =>
    (await (await fetch(`${relay.info.servers[0].monitor}/connz`)).json()).num_connections;
  check((await connections()) === 3, "the host and both guests connected");
  const frame = new Uint8Array(60000);
  const t0 = Date.now();
  let sent = 0;
  let closed = false;
  while (!closed && Date.now() - t0 < 20000) {
    for (let i = 0; i < 20; i++) host.nc.publish(`${P}.screen`, frame);
    sent += 20;
    await host.nc.flush();
    closed = (await connections()) === 2;
  }
  stuck.destroy();
  check(closed, `the stuck guest was still connected after ${sent} frames`);
  const cutAfter = Date.now() - t0;
  await seat.nc.flush();
  await until("every frame at the guest who reads", () => frames.length === sent, 20000);
  check(!host.nc.isClosed() && !seat.nc.isClosed(), "the host or the reading guest was cut off too");
  console.log(`a guest that reads nothing cut off after ${cutAfter} ms (${sent} frames of 60 KB); the other got all`);
}

// With a certificate, pages reach the relay over wss:// and native programs over tls://, and
// neither port takes a plain connection. The members connect in processes of their own that
// trust the test's certificate (NODE_EXTRA_CA_CERTS), as a browser trusts a real one.
async function tlsListeners() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "estatium-relay-tls-"));
  const [cert, key] = [path.join(dir, "cert.pem"), path.join(dir, "key.pem")];
  const made = spawnSync("openssl", ["req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
    "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout", key,
    "-out", cert], { encoding: "utf8" });
  check(made.status === 0, `openssl: ${made.stderr}`);
  try {
    const relay = await startRelay(["--tls-cert", cert, "--tls-key", key, "--client-tls"]);
    check(relay.info && /^wss:\/\//.test(relay.info.ws[0]) && /^tls:\/\//.test(relay.info.nats[0]),
      `the servers with a certificate: ${JSON.stringify(relay.info && relay.info.servers)} ${relay.stderr()}`);
    const r = await openRoom(relay.info.service);
    const attempt = (servers) => {
      const got = spawnSync(process.execPath, [process.argv[1], root, "member-connects", JSON.stringify(servers),
        r.seats[0].token], { encoding: "utf8", env: { ...process.env, NODE_EXTRA_CA_CERTS: cert }, timeout: 20000 });
      return got.stdout.trim();
    };
    const cases = [
      [relay.info.ws, "connected"],
      [relay.info.nats, "connected"],
      [relay.info.ws.map((u) => u.replace("wss:", "ws:")), "refused"],
    ];
    const failures = cases.map(([servers, want]) => [servers[0], want, attempt(servers)]).filter(([, w, g]) => w !== g);
    check(failures.length === 0, failures.map(([u, w, g]) => `${u}: ${g || "nothing"} instead of ${w}`).join("\n"));
    // The native port asks for TLS before anything else and answers nothing said in the clear.
    const plain = await new Promise((resolve) => {
      const u = new URL(relay.info.nats[0]);
      const sock = net.connect(Number(u.port), u.hostname);
      let text = "";
      sock.on("data", (d) => {
        text += d;
        if (text.includes("\r\n") && !sock.sent) {
          sock.sent = true;
          sock.write(`CONNECT {"jwt":"${r.seats[0].token}","verbose":false}\r\nPING\r\n`);
        }
      });
      sock.on("error", () => {});
      sock.on("close", () => resolve(text));
      setTimeout(() => sock.destroy(), 5000);
    });
    check(/"tls_required":true/.test(plain) && !/PONG/.test(plain), `a plain client on the TLS port got: ${plain}`);
    console.log("wss:// and tls:// with a certificate; plain connections to them refused");
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The relay's own start and stop: its keys kept private and kept across starts, every part
// ended on SIGTERM, a clear line when nats-server is missing or a port is taken.
async function relayLifecycle() {
  const state = fs.mkdtempSync(path.join(os.tmpdir(), "estatium-relay-test-"));
  fs.chmodSync(state, 0o755);
  const first = await startRelay(["--servers", "2"], { state });
  const mode = (p) => fs.statSync(path.join(state, p)).mode & 0o777;
  check(mode(".") === 0o700, `the state directory is ${mode(".").toString(8)}`);
  for (const f of fs.readdirSync(state)) check(mode(f) === 0o600, `${f} is ${mode(f).toString(8)}`);
  const r = await openRoom(first.info.service);
  const pids = first.info.servers.map((s) => s.pid);
  check((await first.stop()) === 0, "the relay stops with status 0 on SIGTERM");
  for (const pid of pids) {
    let alive = true;
    try {
      process.kill(pid, 0);
    } catch {
      alive = false;
    }
    check(!alive, `nats-server ${pid} outlived the relay`);
  }
  // Started again on the same directory, the relay trusts the tokens it gave before.
  const again = await startRelay([], { state });
  const m = await member(again.info.nats, r.seats[0].token, { reconnect: false });
  await m.nc.close();
  await again.stop();

  const missing = await startRelay([], { env: { ESTATIUM_NATS_SERVER: "/nonexistent/nats-server" } });
  check(missing.code === 1 && /nats-server/.test(missing.stderr()), `without nats-server: ${missing.code} ${missing.stderr()}`);

  const taken = net.createServer().listen(0, "127.0.0.1");
  await new Promise((r) => taken.on("listening", r));
  const port = String(taken.address().port);
  const busy = await startRelay(["--ports", "fixed", "--nats-port", port]);
  taken.close();
  check(busy.code === 1 && /nats-server|port/.test(busy.stderr()), `a taken port: ${busy.code} ${busy.stderr()}`);
  console.log("keys 0600 in a 0700 directory, kept across starts; SIGTERM ends every part; clear failures");
}

const CASES = {
  room_permissions: roomPermissions,
  room_answer: roomAnswer,
  rooms_expire: roomsExpire,
  tokens_refused: tokensRefused,
  cluster_server_killed: () => cluster("kill"),
  cluster_server_hung: () => cluster("hang"),
  service_input: serviceInput,
  service_flood: serviceFlood,
  service_address_caps: serviceAddressCaps,
  tls_listeners: tlsListeners,
  stuck_guest: stuckGuest,
  relay_lifecycle: relayLifecycle,
};

if (caseName === "page-guest") {
  await loadLibraries();
  await pageGuest(...process.argv.slice(4));
  process.exit(0);
}
if (caseName === "member-connects") {
  // A member that connects, asks the server a round trip, and says whether it got in.
  await loadLibraries();
  try {
    const m = await member(JSON.parse(process.argv[4]), process.argv[5], { reconnect: false, timeout: 3000 });
    await m.nc.flush();
    console.log("connected");
  } catch (e) {
    console.log("refused");
    if (process.env.RELAY_TEST_TRACE) console.error(e);
  }
  process.exit(0);
}
if (caseName === "list") {
  console.log(Object.keys(CASES).join("\n"));
  process.exit(0);
}
if (!CASES[caseName]) failNow(`usage: relay_e2e.mjs SOURCE_DIR CASE|list (cases: ${Object.keys(CASES).join(", ")})`);
if (!natsServer) {
  console.log("SKIPPED: nats-server is not installed (scripts/setup.sh test installs it)");
  process.exit(77);
}
await loadLibraries();
const overtime = setTimeout(() => failNow("the case took over 100 s"), 100000);
try {
  await CASES[caseName]();
} catch (e) {
  for (const r of relays) if (r.stderr()) console.error(`relay said:\n${r.stderr()}`);
  failNow(e.stack || e.message);
}
clearTimeout(overtime);
for (const r of relays) if (r.proc.exitCode === null && r.stop) await r.stop();
console.log(`PASS: ${caseName}`);

process.exit(0);
