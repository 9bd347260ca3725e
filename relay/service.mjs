// SPDX-License-Identifier: MIT
// The room service's HTTP side: POST /rooms opens a room, GET /health says it is up. Every
// request is untrusted: bodies are capped, JSON is checked, each address is rate-limited, and a
// bad request gets a clear 4xx in JSON; nothing a client sends ends the service.
import http from "node:http";

export const MAX_BODY = 4096;

// A token bucket per client address: `perMinute` requests a minute, as many at once. The table
// of addresses is capped; full buckets are the first forgotten.
export class RateLimiter {
  constructor(perMinute, { maxAddresses = 10000, now = () => Date.now() } = {}) {
    this.capacity = perMinute;
    this.perMs = perMinute / 60000;
    this.maxAddresses = maxAddresses;
    this.now = now;
    this.buckets = new Map();
  }

  // Whether the address may go on now; when not, the seconds until it may.
  take(address) {
    const t = this.now();
    let b = this.buckets.get(address);
    if (b) {
      b.tokens = Math.min(this.capacity, b.tokens + (t - b.at) * this.perMs);
      b.at = t;
    } else {
      if (this.buckets.size >= this.maxAddresses) this.forget(t);
      b = { tokens: this.capacity, at: t };
      this.buckets.set(address, b);
    }
    if (b.tokens >= 1) {
      b.tokens -= 1;
      return { ok: true };
    }
    return { ok: false, retryAfter: Math.max(1, Math.ceil((1 - b.tokens) / this.perMs / 1000)) };
  }

  forget(t) {
    for (const [a, b] of this.buckets) {
      if (b.tokens + (t - b.at) * this.perMs >= this.capacity) this.buckets.delete(a);
    }
    // Every address still counts: the oldest half goes so that the table stays bounded.
    if (this.buckets.size >= this.maxAddresses) {
      let n = Math.ceil(this.buckets.size / 2);
      for (const a of this.buckets.keys()) {
        if (n-- <= 0) break;
        this.buckets.delete(a);
      }
    }
  }
}

class HttpError extends Error {
  constructor(status, message, headers = {}) {
    super(message);
    this.status = status;
    this.headers = headers;
  }
}

const CORS = {
  "Access-Control-Allow-Origin": "*",
  "Access-Control-Allow-Methods": "GET, POST, OPTIONS",
  "Access-Control-Allow-Headers": "Content-Type",
  "Access-Control-Max-Age": "600",
};

function send(res, status, body, headers = {}) {
  const text = body === null ? "" : JSON.stringify(body) + "\n";
  res.writeHead(status, {
    ...CORS,
    "Content-Type": "application/json; charset=utf-8",
    "Cache-Control": "no-store",
    "X-Content-Type-Options": "nosniff",
    "Content-Length": Buffer.byteLength(text),
    ...headers,
  });
  res.end(text);
}

// The body, at most MAX_BODY bytes; a longer one is refused as soon as it is known to be.
function readBody(req) {
  return new Promise((resolve, reject) => {
    const declared = req.headers["content-length"];
    if (declared !== undefined && !(Number(declared) <= MAX_BODY)) {
      reject(new HttpError(413, `the body is over ${MAX_BODY} bytes`));
      return;
    }
    const chunks = [];
    let size = 0;
    req.on("data", (c) => {
      size += c.length;
      if (size > MAX_BODY) {
        req.removeAllListeners("data");
        req.pause();
        reject(new HttpError(413, `the body is over ${MAX_BODY} bytes`));
        return;
      }
      chunks.push(c);
    });
    req.on("end", () => resolve(Buffer.concat(chunks)));
    req.on("error", () => reject(new HttpError(400, "the body was cut off")));
  });
}

function parseRequest(buf) {
  const text = buf.toString("utf8").trim();
  if (text === "") return {};
  let value;
  try {
    value = JSON.parse(text);
  } catch {
    throw new HttpError(400, "the body is not JSON");
  }
  if (value === null || typeof value !== "object" || Array.isArray(value)) {
    throw new HttpError(400, "the body must be a JSON object, such as {}");
  }
  return value;
}

// The client's address: the peer's, or with `trustProxy` the last address a reverse proxy in
// front of the service added to X-Forwarded-For (when it is an address). An IPv6 address counts by its /64, which one
// home or one host holds whole; an IPv4 one written as IPv6 as itself.
export function clientAddress(req, trustProxy) {
  let address = req.socket.remoteAddress || "?";
  if (trustProxy) {
    const fwd = req.headers["x-forwarded-for"];
    if (typeof fwd === "string" && fwd.length <= 1024) {
      const last = fwd.split(",").pop().trim();
      if (/^[0-9A-Fa-f:.]{2,45}$/.test(last)) address = last;
    }
  }
  address = address.toLowerCase().replace(/^::ffff:(?=[0-9.]+$)/, "");
  if (!address.includes(":")) return address;
  const [head, tail] = address.split("::");
  const before = head ? head.split(":") : [];
  const after = tail ? tail.split(":") : [];
  const groups = [...before, ...Array(Math.max(0, 8 - before.length - after.length)).fill("0"), ...after];
  return `${groups.slice(0, 4).map((g) => g.replace(/^0+(?=.)/, "")).join(":")}::/64`;
}

// The servers guests are told of. A URL may name its host as {host}: the name the request
// reached the service by (its Host header), for a relay listening on every address, whose
// guests reach it by the name its host used.
function serversFor(req, servers) {
  const all = [...servers.ws, ...servers.nats];
  if (!all.some((u) => u.includes("{host}"))) return servers;
  const m = /^(\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9.-]{1,253})(:[0-9]{1,5})?$/.exec(req.headers.host || "");
  if (!m) throw new HttpError(400, "the request's Host header names no host");
  const put = (list) => list.map((u) => u.replaceAll("{host}", m[1]));
  return { ws: put(servers.ws), nats: put(servers.nats) };
}

// The service: `rooms` (rooms.mjs), the servers guests are told of, and the limits.
export function createService({ rooms, servers, page, ratePerMinute = 30, trustProxy = false, log = () => {} }) {
  const limiter = new RateLimiter(ratePerMinute);

  async function handle(req, res) {
    let url;
    try {
      url = new URL(req.url, "http://service");
    } catch {
      throw new HttpError(400, "the request's path is not a URL path");
    }
    const route = url.pathname;
    if (route !== "/rooms" && route !== "/health") throw new HttpError(404, "no such resource: POST /rooms or GET /health");
    if (req.method === "OPTIONS") {
      send(res, 204, null);
      return;
    }
    if (route === "/health") {
      if (req.method !== "GET" && req.method !== "HEAD") throw new HttpError(405, "GET /health", { Allow: "GET, HEAD, OPTIONS" });
      send(res, 200, { ok: true });
      return;
    }
    if (req.method !== "POST") throw new HttpError(405, "POST /rooms opens a room", { Allow: "POST, OPTIONS" });
    const address = clientAddress(req, trustProxy);
    const allowed = limiter.take(address);
    if (!allowed.ok) {
      throw new HttpError(429, "too many rooms opened from this address: try again later", {
        "Retry-After": String(allowed.retryAfter),
      });
    }
    parseRequest(await readBody(req));
    const told = serversFor(req, servers);
    const room = await rooms.create(address);
    if (room.refused === "full") {
      throw new HttpError(503, "the relay holds as many rooms as it may: try again later", { "Retry-After": "60" });
    }
    if (room.refused === "address") {
      throw new HttpError(429, "this address holds as many open rooms as it may: try again when one expires", {
        "Retry-After": "600",
      });
    }
    const body = { ...room, servers: told };
    if (page) body.page = page;
    log(`room opened for ${address} (${rooms.count} open)`);
    send(res, 201, body);
  }

  const server = http.createServer(
    { maxHeaderSize: 8192, requestTimeout: 10000, headersTimeout: 5000, keepAliveTimeout: 5000 },
    (req, res) => {
      handle(req, res).catch((e) => {
        const status = e instanceof HttpError ? e.status : 500;
        if (status === 500) log(`request failed: ${e && e.stack ? e.stack : e}`);
        if (res.headersSent) {
          res.destroy();
          return;
        }
        // A body still coming in is not read: the connection is closed after the answer.
        const close = status === 413 || !req.complete ? { Connection: "close" } : {};
        send(res, status, { error: status === 500 ? "the service failed to open a room" : e.message }, {
          ...(e.headers || {}),
          ...close,
        });
        if (close.Connection) res.on("finish", () => req.socket.destroy());
      });
    },
  );
  server.maxConnections = 512;
  server.on("clientError", (err, socket) => {
    if (socket.writable && !socket.writableEnded) {
      const status = err.code === "HPE_HEADER_OVERFLOW" ? "431 Request Header Fields Too Large" : "400 Bad Request";
      socket.end(`HTTP/1.1 ${status}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
    } else {
      socket.destroy();
    }
  });
  return server;
}
