// SPDX-License-Identifier: MIT
// The page's start on a phone's network: the time from the page asked for to the title on
// the canvas, the median of cold loads (each in a fresh browser context: nothing cached, no
// service worker), with the usual mobile profile: the processor 4 x slower, 150 ms round
// trip, 1.6 Mbit/s down and 750 kbit/s up (Chromium's own throttling, through CDP). From
// two servers in turn:
//   play      scripts/serve_web.py, as ./play --web starts it: the copies the build
//             compressed, HTTP/1.1
//   gzip      a plain static server that compresses each file with gzip as it is asked
//             for, and sends every file uncached (tests/web/harness.mjs)
//   brotli    the same compressing with brotli where the browser takes it (as a content
//             delivery network does), gzip elsewhere
// Usage: node bench/web_load_bench.mjs [--page DIR] [--loads N] [--server play|gzip|brotli|all]
//        [--serve-script PATH] [--fast] (--fast: no throttling, as at a desk)
// The page from the web build; tests/web holds the driver: npm ci there first.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import path from 'node:path';
import zlib from 'node:zlib';

import * as h from '../tests/web/harness.mjs';
import { builtPage, option, source } from './page_bench_options.mjs';

const pageDir = builtPage();
const loads = Number(option('loads', 20));
const which = option('server', 'all');
const serveScript = option('serve-script', path.join(source, 'scripts/serve_web.py'));
const fast = process.argv.includes('--fast');
const goldenDir = path.join(source, 'tests/window/golden');

const kProfile = {
  latency: 150,                       // ms added to each request's round trip
  downloadThroughput: 1.6e6 / 8,      // bytes a second
  uploadThroughput: 750e3 / 8,
  cpu: 4,
};

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Every 97th pixel of a frame: enough to tell the title from any other screen, and cheap
// enough to take at each paint on a slowed processor.
const kStride = 97;
function sample(rgba) {
  const out = [];
  for (let i = 0; i < rgba.length / 4; i += kStride) out.push((rgba[i * 4] << 16) | (rgba[i * 4 + 1] << 8) | rgba[i * 4 + 2]);
  return out.join(',');
}

// Runs in the page before its own script: the time of the first paint that shows one of
// the wanted frames (their samples), since the navigation began.
function watchTitle(wanted, stride) {
  const w = (window.__load = { title: null, paints: 0 });
  const original = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...a) {
    const r = original.apply(this, a);
    const t = performance.now();
    w.paints += 1;
    if (w.title === null) {
      const d = this.getImageData(0, 0, 720, 400).data;
      const out = [];
      for (let i = 0; i < d.length / 4; i += stride) out.push((d[i * 4] << 16) | (d[i * 4 + 1] << 8) | d[i * 4 + 2]);
      if (wanted.includes(out.join(','))) w.title = t;
    }
    return r;
  };
}

async function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// scripts/serve_web.py on a free port, once it says where it serves.
async function servePlay() {
  const port = await freePort();
  const child = spawn('python3', [serveScript, pageDir], {
    env: { ...process.env, ESTATIUM_WEB_PORT: String(port) },
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  await new Promise((resolve, reject) => {
    child.stdout.once('data', resolve);
    child.once('exit', (code) => reject(new Error(`serve_web.py ended with ${code}`)));
  });
  return { url: `http://127.0.0.1:${port}/`, close: async () => child.kill('SIGINT') };
}

// A static server that compresses each file as it is first asked for, with brotli where the
// browser takes it, else gzip; every file sent uncached.
async function serveBrotli() {
  const root = fs.realpathSync(pageDir);
  const copies = new Map();
  const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
    '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const accepts = req.headers['accept-encoding'] || '';
    const coding = /\bbr\b/.test(accepts) ? 'br' : /\bgzip\b/.test(accepts) ? 'gzip' : null;
    const key = `${coding} ${file}`;
    if (!copies.has(key)) {
      const raw = fs.readFileSync(file);
      copies.set(key, coding === 'br' ? zlib.brotliCompressSync(raw, { params: { [zlib.constants.BROTLI_PARAM_SIZE_HINT]: raw.length } })
        : coding === 'gzip' ? zlib.gzipSync(raw) : raw);
    }
    const body = copies.get(key);
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache',
      'Content-Length': body.length, Vary: 'Accept-Encoding' };
    if (coding) headers['Content-Encoding'] = coding;
    res.writeHead(200, headers);
    res.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => {
      server.closeAllConnections?.();
      server.close(resolve);
    }),
  };
}

async function coldLoads(browser, server, wanted) {
  const times = [];
  let bytes = 0;
  for (let i = 0; i < loads; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    let transferred = 0;
    cdp.on('Network.loadingFinished', (e) => {
      transferred += e.encodedDataLength;
    });
    if (!fast) {
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false,
        latency: kProfile.latency,
        downloadThroughput: kProfile.downloadThroughput,
        uploadThroughput: kProfile.uploadThroughput,
      });
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: kProfile.cpu });
    }
    await page.evaluateOnNewDocument(watchTitle, wanted, kStride);
    await page.goto(`${server.url}?mute`, { waitUntil: 'load' });
    let at = null;
    for (const until = Date.now() + 20000; at === null && Date.now() < until;) {
      at = await page.evaluate(() => window.__load.title);
      if (at === null) await sleep(20);
    }
    if (at === null) throw new Error('the title never showed');
    times.push(at);
    bytes = transferred;
    await context.close();
  }
  return { times, bytes };
}

const titles = ['page_title_shown', 'page_title_hidden'].map((n) => sample(h.readPng(path.join(goldenDir, `${n}.png`)).data));
const browser = await h.launchBrowser();
try {
  console.log(`page: ${pageDir}; ${loads} cold loads a server; ${fast ? 'no throttling' :
    `mobile profile: CPU ${kProfile.cpu} x slower, ${kProfile.latency} ms round trip, ` +
    `${kProfile.downloadThroughput * 8 / 1e6} Mbit/s down, ${kProfile.uploadThroughput * 8 / 1e3} kbit/s up`}`);
  const servers = [];
  if (which === 'play' || which === 'all') servers.push(['./play --web (scripts/serve_web.py)', servePlay]);
  if (which === 'gzip' || which === 'all') servers.push(['a server compressing with gzip as it sends', () => h.servePage(pageDir, { gzip: true })]);
  if (which === 'brotli' || which === 'all') servers.push(['a server compressing with brotli as it sends', serveBrotli]);
  for (const [name, start] of servers) {
    const server = await start();
    try {
      const { times, bytes } = await coldLoads(browser, server, titles);
      console.log(`${name}: the title at median ${median(times).toFixed(0)} ms (min ${Math.min(...times).toFixed(0)}, ` +
        `max ${Math.max(...times).toFixed(0)}; target <= 1000 ms), ${(bytes / 1024).toFixed(1)} KB transferred by the load`);
    } finally {
      await server.close();
    }
  }
} finally {
  await browser.close();
}
