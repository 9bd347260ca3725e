#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The room service of the relay.
//   node room_service.mjs init --state DIR [--max-connections N]
//     makes the keys at the first start and prints, as one JSON line, the JWTs nats-server's
//     configuration trusts: {"operator_jwt","account","account_jwt","system_account","system_jwt"}
//   node room_service.mjs serve --state DIR --listen HOST:PORT --ws URL,... --nats URL,...
//         [--page URL] [--max-rooms N] [--rooms-per-address N] [--room-hours H]
//         [--rooms-per-minute N] [--trust-proxy]
//     serves POST /rooms and GET /health; prints {"service":URL} once it listens (port 0: any).
//     A server URL may say {host} for the name the request reached the service by.
import { parseArgs } from "node:util";
import { loadOrCreateKeys, trustJwts } from "./keys.mjs";
import { Rooms, TOKEN_PAYLOAD } from "./rooms.mjs";
import { createService } from "./service.mjs";

function fail(line) {
  process.stderr.write(`estatium relay: ${line}\n`);
  process.exit(2);
}

function whole(name, text, min, max) {
  if (!/^[0-9]{1,9}$/.test(text) || Number(text) < min || Number(text) > max) {
    fail(`--${name} ${text} is no number from ${min} to ${max}`);
  }
  return Number(text);
}

function urls(name, text) {
  const list = (text || "").split(",").filter((u) => u !== "");
  for (const u of list) {
    try {
      new URL(u.replaceAll("{host}", "h"));
    } catch {
      fail(`--${name}: ${u} is no URL`);
    }
  }
  return list;
}

async function main() {
  const [command, ...rest] = process.argv.slice(2);
  let parsed;
  try {
    parsed = parseArgs({
      args: rest,
      options: {
        state: { type: "string" },
        listen: { type: "string", default: "127.0.0.1:0" },
        ws: { type: "string" },
        nats: { type: "string" },
        page: { type: "string" },
        "max-rooms": { type: "string", default: "2000" },
        "rooms-per-address": { type: "string", default: "50" },
        "max-connections": { type: "string", default: "20000" },
        "room-hours": { type: "string", default: "12" },
        "rooms-per-minute": { type: "string", default: "30" },
        "trust-proxy": { type: "boolean", default: false },
      },
    });
  } catch (e) {
    fail(e.message);
  }
  const o = parsed.values;
  if (!o.state) fail("--state DIR is needed (the directory of the relay's keys)");
  if (command === "init") {
    const keys = loadOrCreateKeys(o.state);
    const t = await trustJwts(keys, {
      maxConnections: whole("max-connections", o["max-connections"], 1, 10000000),
      maxPayload: TOKEN_PAYLOAD,
    });
    process.stdout.write(
      JSON.stringify({
        created: keys.created,
        operator_jwt: t.operatorJwt,
        account: t.account,
        account_jwt: t.accountJwt,
        system_account: t.systemAccount,
        system_jwt: t.systemJwt,
      }) + "\n",
    );
    return;
  }
  if (command !== "serve") fail("usage: room_service.mjs init|serve --state DIR ...");
  const m = /^(.*):([0-9]{1,5})$/.exec(o.listen);
  if (!m || Number(m[2]) > 65535) fail(`--listen ${o.listen} is not HOST:PORT`);
  const host = m[1].replace(/^\[(.*)\]$/, "$1");
  const keys = loadOrCreateKeys(o.state);
  const rooms = new Rooms({
    account: keys.account,
    maxRooms: whole("max-rooms", o["max-rooms"], 1, 10000000),
    perAddress: whole("rooms-per-address", o["rooms-per-address"], 1, 10000000),
    roomSeconds: Math.round(whole("room-hours", o["room-hours"], 1, 24 * 30) * 3600),
  });
  const servers = { ws: urls("ws", o.ws), nats: urls("nats", o.nats) };
  if (servers.ws.length + servers.nats.length === 0) fail("--ws or --nats: the servers guests connect to");
  const log = (line) => process.stderr.write(`estatium relay: ${line}\n`);
  const server = createService({
    rooms,
    servers,
    page: o.page,
    ratePerMinute: whole("rooms-per-minute", o["rooms-per-minute"], 1, 1000000),
    trustProxy: o["trust-proxy"],
    log,
  });
  setInterval(() => rooms.sweep(), 60000).unref();
  server.on("error", (e) => fail(`cannot serve on ${o.listen}: ${e.message}`));
  server.listen(Number(m[2]), host, () => {
    const a = server.address();
    const shown = a.family === "IPv6" || a.family === 6 ? `[${a.address}]` : a.address;
    process.stdout.write(JSON.stringify({ service: `http://${shown}:${a.port}` }) + "\n");
  });
  const stop = () => {
    server.close(() => process.exit(0));
    server.closeAllConnections();
  };
  process.on("SIGTERM", stop);
  process.on("SIGINT", stop);
}

main().catch((e) => fail(e && e.message ? e.message : String(e)));
