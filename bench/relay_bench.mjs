// SPDX-License-Identifier: MIT
// One relay under many rooms, on 127.0.0.1: N rooms of a host and G guests each (native
// clients on the plain port), each room with one key a second typed by its guest in turn; the
// host answers each key with a screen diff of the usual size, which every guest of the room
// gets. Measures the relay's CPU and memory (nats-server and the room service, from /proc)
// with the rooms quiet and under the keys, the time from a key to the last guest's screen
// (median, p99, max), and the room service's time to open a room.
// Usage: node bench/relay_bench.mjs [--rooms N] [--guests G] [--seconds S] [--workers W]
//        [--ws] (guests over WebSocket, as pages; the host stays a native one)
//        [--servers K] (a cluster of K routed servers: a room's host on one, its guests on the next)
// (relay/start_relay.py starts the relay; scripts/setup.sh test installs its modules.)
import { fork, spawn } from "node:child_process";
import { createRequire } from "node:module";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const relayDir = path.join(here, "..", "relay");
const req = createRequire(path.join(relayDir, "package.json"));
const load = async (name) => import(pathToFileURL(req.resolve(name)).href);

function option(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 ? Number(process.argv[at + 1]) : fallback;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const DIFF_BYTES = 80; // a key's screen change, as the game's diffs measure

// --- a worker: the clients of its share of the rooms --------------------------------------

async function worker() {
  const { connect, jwtAuthenticator } = await load("@nats-io/transport-node");
  const core = await load("@nats-io/nats-core");
  let rooms;
  let useWs;
  let servers;
  let hostServers;
  const latencies = [];
  let measuring = false;
  let running = true;
  process.on("message", async (m) => {
    if (m.type === "rooms") {
      ({ rooms, servers, hostServers, useWs } = m);
      if (useWs) {
        const ws = await load("ws");
        globalThis.WebSocket ??= ws.WebSocket || ws.default;
      }
      await setUp();
      process.send({ type: "ready" });
    } else if (m.type === "start") {
      startKeys();
    } else if (m.type === "measure") {
      measuring = true;
    } else if (m.type === "stop") {
      measuring = false;
      running = false;
      process.send({ type: "latencies", latencies });
    }
  });

  const live = [];
  async function setUp() {
    const opts = (token, list = servers) => ({
      servers: list,
      authenticator: jwtAuthenticator(token),
      timeout: 10000,
      reconnect: false,
    });
    const dial = (token, list) => (useWs ? core.wsconnect(opts(token, list)) : connect(opts(token, list)));
    // A few rooms at a time, so that the relay is not asked for thousands of connections at once.
    for (let i = 0; i < rooms.length; i += 25) {
      await Promise.all(rooms.slice(i, i + 25).map(async (r) => {
        const P = `est.${r.room}`;
        // Each room's host on one server of the cluster, its guests on the next one.
        const k = r.index % hostServers.length;
        const host = await connect(opts(r.host.token, [hostServers[k]]));
        const guests = [];
        const next = [servers[(k + 1) % servers.length]];
        for (const s of r.seats) guests.push(await dial(s.token, next));
        const pending = new Map(); // key id -> [sent at, guests still to see it]
        host.subscribe(`${P}.keys.*`, {
          callback: (err, msg) => {
            if (err) return;
            const diff = new Uint8Array(DIFF_BYTES);
            diff[0] = 0x44; // 'D'
            diff.set(msg.data.subarray(1, 5), 1);
            host.publish(`${P}.screen`, diff);
          },
        });
        for (const g of guests) {
          g.subscribe(`${P}.screen`, {
            callback: (err, msg) => {
              if (err) return;
              const id = new DataView(msg.data.buffer, msg.data.byteOffset).getUint32(1, true);
              const p = pending.get(id);
              if (!p) return;
              if (--p[1] === 0) {
                pending.delete(id);
                if (measuring) latencies.push(performance.now() - p[0]);
              }
            },
          });
        }
        await host.flush();
        await Promise.all(guests.map((g) => g.flush()));
        live.push({ P, host, guests, pending, next: 0 });
      }));
    }
  }

  function startKeys() {
    // One key a second a room, at a phase of its own, typed by the room's guests in turn.
    for (const room of live) {
      setTimeout(function tick() {
        if (!running) return;
        const id = ++room.next;
        const seat = (id % room.guests.length) + 1;
        const key = new Uint8Array(7);
        key[0] = 0x4b; // 'K'
        new DataView(key.buffer).setUint32(1, id, true);
        key[5] = 1;
        key[6] = 0x20;
        room.pending.set(id, [performance.now(), room.guests.length]);
        room.guests[seat - 1].publish(`${room.P}.keys.${seat}`, key);
        if (room.pending.size > 5) room.pending.delete(id - 5);
        setTimeout(tick, 1000);
      }, Math.random() * 1000);
    }
  }
}

// --- the whole --------------------------------------------------------------------------

function cpuTicks(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
  const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  return Number(f[11]) + Number(f[12]); // utime + stime
}
function rssMiB(pid) {
  const m = /VmRSS:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${pid}/status`, "utf8"));
  return m ? Number(m[1]) / 1024 : 0;
}
const TICKS = 100; // the kernel's clock ticks a second (getconf CLK_TCK on Linux)

async function window(pids, seconds) {
  const t0 = performance.now();
  const c0 = pids.map(cpuTicks);
  let peak = pids.map(rssMiB);
  for (let s = 0; s < seconds; s++) {
    await sleep(1000);
    peak = peak.map((p, i) => Math.max(p, rssMiB(pids[i])));
  }
  const dt = (performance.now() - t0) / 1000;
  return pids.map((pid, i) => ({ cpu: (100 * (cpuTicks(pid) - c0[i])) / TICKS / dt, rss: peak[i] }));
}

function quantile(sorted, q) {
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : NaN;
}

async function main() {
  const rooms = option("rooms", 1000);
  const guests = option("guests", 4);
  const seconds = option("seconds", 30);
  const workers = option("workers", Math.min(8, Math.max(2, Math.floor(os.cpus().length / 3))));
  const useWs = process.argv.includes("--ws");
  const serverCount = option("servers", 1);
  const state = fs.mkdtempSync(path.join(os.tmpdir(), "estatium-relay-bench-"));
  const relay = spawn("python3", [path.join(relayDir, "start_relay.py"), "--state", state, "--ports", "auto",
    "--print-json", "--max-rooms", String(rooms + 10), "--rooms-per-minute", "1000000",
    "--rooms-per-address", "1000000", "--servers", String(serverCount)],
  { stdio: ["ignore", "pipe", "ignore"] });
  const stop = () => relay.exitCode === null && relay.kill("SIGTERM");
  process.on("exit", stop);
  const info = await new Promise((resolve, reject) => {
    let out = "";
    relay.stdout.on("data", (d) => {
      out += d;
      if (out.includes("\n")) resolve(JSON.parse(out.split("\n")[0]));
    });
    relay.on("exit", () => reject(new Error("the relay did not start")));
  });
  const serverPids = info.servers.map((x) => x.pid);

  // The rooms, opened as hosts open them: the room service's time for each.
  const opened = [];
  const openTimes = [];
  const t0 = performance.now();
  for (let i = 0; i < rooms; i += 8) {
    await Promise.all(Array.from({ length: Math.min(8, rooms - i) }, async () => {
      const t = performance.now();
      const r = await fetch(`${info.service}/rooms`, { method: "POST", body: "{}" });
      if (r.status !== 201) throw new Error(`POST /rooms: ${r.status}`);
      const room = await r.json();
      openTimes.push(performance.now() - t);
      room.seats = room.seats.slice(0, guests);
      room.index = opened.length;
      opened.push(room);
    }));
  }
  const openAll = (performance.now() - t0) / 1000;
  openTimes.sort((a, b) => a - b);

  const children = [];
  for (let w = 0; w < workers; w++) {
    const c = fork(fileURLToPath(import.meta.url), ["--worker"], { stdio: ["ignore", "inherit", "inherit", "ipc"] });
    children.push(c);
    c.send({
      type: "rooms",
      rooms: opened.filter((_, i) => i % workers === w),
      servers: useWs ? info.ws : info.nats,
      hostServers: info.nats,
      useWs,
    });
  }
  const message = (c, type) => new Promise((r) => c.on("message", (m) => m.type === type && r(m)));
  const tc = performance.now();
  await Promise.all(children.map((c) => message(c, "ready")));
  const connectAll = (performance.now() - tc) / 1000;

  // Quiet first: every connection open, no key yet; then the keys, once their phases settle.
  const pids = [...serverPids, info.service_pid];
  const quiet = await window(pids, 5);
  for (const c of children) c.send({ type: "start" });
  await sleep(3000);
  for (const c of children) c.send({ type: "measure" });
  const loaded = await window([...pids, ...children.map((c) => c.pid)], seconds);
  const results = await Promise.all(children.map((c) => {
    const got = message(c, "latencies");
    c.send({ type: "stop" });
    return got;
  }));
  const lat = results.flatMap((r) => r.latencies).sort((a, b) => a - b);
  for (const c of children) c.kill();
  stop();

  const srvs = loaded.slice(0, serverPids.length);
  const [svc, ...gen] = loaded.slice(serverPids.length);
  const quietSrvs = quiet.slice(0, serverPids.length);
  const quietSvc = quiet[serverPids.length];
  const fmt = (x) => x.toFixed(2);
  console.log(`relay: ${serverPids.length} nats-server(s), ${os.cpus().length} CPUs; ${rooms} rooms x (host + ${guests} guests) = ` +
    `${rooms * (guests + 1)} connections (${useWs ? "guests over WebSocket" : "plain"}), ${workers} load workers`);
  console.log(`rooms opened: ${rooms} in ${fmt(openAll)} s; one room: median ${fmt(quantile(openTimes, 0.5))} ms, ` +
    `p99 ${fmt(quantile(openTimes, 0.99))} ms`);
  console.log(`connections made in ${fmt(connectAll)} s`);
  console.log(`keys: ${lat.length} in ${seconds} s (${fmt(lat.length / seconds)}/s), key to every guest's screen: ` +
    `median ${fmt(quantile(lat, 0.5))} ms, p99 ${fmt(quantile(lat, 0.99))} ms, max ${fmt(lat[lat.length - 1])} ms`);
  srvs.forEach((srv, i) => console.log(`nats-server ${info.servers[i].name}: quiet CPU ${fmt(quietSrvs[i].cpu)}% of ` +
    `one core, ${fmt(quietSrvs[i].rss)} MiB; under the keys CPU ${fmt(srv.cpu)}%, ${fmt(srv.rss)} MiB peak RSS`));
  console.log(`room service: quiet CPU ${fmt(quietSvc.cpu)}%, ${fmt(quietSvc.rss)} MiB; under the keys CPU ` +
    `${fmt(svc.cpu)}%, ${fmt(svc.rss)} MiB`);
  console.log(`load generator: CPU ${gen.map((g) => fmt(g.cpu)).join("% ")}% (its workers)`);
  fs.rmSync(state, { recursive: true, force: true });
  process.exit(0);
}

if (process.argv.includes("--worker")) worker();
else main().catch((e) => {
  console.error(e);
  process.exit(1);
});
