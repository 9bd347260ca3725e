// SPDX-License-Identifier: MIT
// The browser side of the page's tests and benchmarks: Debian's Chromium started headless
// through puppeteer-core, a static server for the built page on 127.0.0.1, and the canvas
// read back and compared with the window's golden frames.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

// The frame of the window: 80 x 25 cells of 9 x 16 pixels.
export const kFrameWidth = 720;
export const kFrameHeight = 400;
export const kCols = 80;
export const kRows = 25;

// The browser: ESTATIUM_CHROMIUM when set, else the first of the usual names on PATH.
export function chromiumPath() {
  if (process.env.ESTATIUM_CHROMIUM) return process.env.ESTATIUM_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

// Headless Chromium with a profile of its own and none of its own traffic: no updates, no
// sync, no QUIC, no first-run pages. The sandbox is dropped only where it cannot work: as root.
export async function launchBrowser({ width = 1024, height = 768, extraArgs = [] } = {}) {
  const executablePath = chromiumPath();
  if (!executablePath) throw new Error('no Chromium found: install it (scripts/setup.sh test) or set ESTATIUM_CHROMIUM');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'estatium-chromium-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-default-apps',
    '--disable-extensions',
    '--mute-audio',
    `--user-data-dir=${profile}`,
    `--window-size=${width},${height}`,
    ...extraArgs,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath,
    // The headless switch is in args, so that puppeteer adds no other of its own.
    headless: false,
    args,
    defaultViewport: { width, height },
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    try {
      await close();
    } finally {
      fs.rmSync(profile, { recursive: true, force: true });
    }
  };
  return browser;
}

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.bin': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
};

// A static server of the folder on 127.0.0.1 at a port of the system's choosing, as any web
// server would serve the page: plain files, their types, gzip when asked for it. Every
// request is noted; only files inside the folder are served. at: the paths the folder is
// served at, each ending in "/" (one site with the page at several addresses). serveFrom
// turns the server to another folder, as a site's new version replaces its files.
export async function servePage(dir, { gzip = false, at = ['/'] } = {}) {
  let root = fs.realpathSync(dir);
  const requests = [];
  const gzipped = new Map();
  const server = http.createServer((req, res) => {
    requests.push(req.url);
    const url = new URL(req.url, 'http://127.0.0.1');
    let name = decodeURIComponent(url.pathname);
    const mount = at.filter((m) => name.startsWith(m)).sort((a, b) => b.length - a.length)[0];
    if (name.endsWith('/')) name += 'index.html';
    let real = null;
    if (mount !== undefined) {
      try {
        real = fs.realpathSync(path.resolve(root, '.' + name.slice(mount.length - 1)));
      } catch {
        real = null;
      }
    }
    if (!real || (real !== root && !real.startsWith(root + path.sep)) || !fs.statSync(real).isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found');
      return;
    }
    const headers = {
      'Content-Type': kTypes[path.extname(real)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
    };
    let body = fs.readFileSync(real);
    if (gzip && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      if (!gzipped.has(real)) gzipped.set(real, zlib.gzipSync(body));
      body = gzipped.get(real);
      headers['Content-Encoding'] = 'gzip';
      headers.Vary = 'Accept-Encoding';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  return {
    origin,
    url: `${origin}/`,
    requests,
    serveFrom: (other) => {
      root = fs.realpathSync(other);
      gzipped.clear();
    },
    close: () => new Promise((resolve) => {
      server.closeAllConnections?.();
      server.close(resolve);
    }),
  };
}

// A PNG file's pixels as RGBA bytes.
export function readPng(file) {
  return decodePng(fs.readFileSync(file));
}

// The pixels of a PNG image's bytes (a screenshot's) as RGBA bytes.
export function decodePng(bytes) {
  const png = PNG.sync.read(bytes);
  return { width: png.width, height: png.height, data: png.data };
}

export function writePng(file, width, height, rgba) {
  const png = new PNG({ width, height });
  Buffer.from(rgba).copy(png.data);
  fs.writeFileSync(file, PNG.sync.write(png));
}

// The page's frame, 720 x 400 at 1 x, as the program paints it (kept out of sight), and
// the screen that shows it scaled.
export const kCanvas = '#frame';
export const kScreen = '#screen';

// Puts the golden frame into the page under its name, once, for in-page comparisons.
async function giveGolden(page, name, golden) {
  const has = await page.evaluate((n) => !!(window.__estatiumGoldens && window.__estatiumGoldens[n]), name);
  if (has) return;
  await page.evaluate((n, b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    (window.__estatiumGoldens ||= {})[n] = bytes;
  }, name, Buffer.from(golden.data).toString('base64'));
}

// Compares the canvas with the golden frame inside the page: the pixels that differ and
// the first of them, or the canvas's size when it is not the frame's.
async function compareInPage(page, name) {
  return page.evaluate((n, selector, w, h) => {
    const canvas = document.querySelector(selector);
    if (!canvas) return { missing: true };
    if (canvas.width !== w || canvas.height !== h) return { width: canvas.width, height: canvas.height };
    const ctx = canvas.getContext('2d');
    if (!ctx) return { no2d: true };
    const got = ctx.getImageData(0, 0, w, h).data;
    const want = window.__estatiumGoldens[n];
    let differing = 0;
    let first = -1;
    for (let i = 0; i < want.length; i += 4) {
      if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2] || got[i + 3] !== want[i + 3]) {
        if (differing++ === 0) first = i / 4;
      }
    }
    return { differing, first };
  }, name, kCanvas, kFrameWidth, kFrameHeight);
}

function describeComparison(name, c) {
  if (!c) return `${name}: never compared`;
  if (c.missing) return `${name}: the page has no canvas`;
  if (c.no2d) return `${name}: the canvas has no 2D context`;
  if (c.width !== undefined) return `${name}: the canvas is ${c.width} x ${c.height}, not ${kFrameWidth} x ${kFrameHeight}`;
  return `${name}: ${c.differing} pixels differ, the first at x ${c.first % kFrameWidth}, y ${Math.floor(c.first / kFrameWidth)}`;
}

// Waits until the canvas equals the golden frame (blinking makes a screen equal it only in
// one of its phases). Resolves to null when it did, or to what the closest frame missed.
export async function waitForGolden(page, name, golden, { timeout = 10000 } = {}) {
  await giveGolden(page, name, golden);
  const until = Date.now() + timeout;
  let best = null;
  for (;;) {
    const c = await compareInPage(page, name);
    if (c.differing === 0) return null;
    if (!best || c.differing === undefined || (best.differing !== undefined && c.differing < best.differing)) best = c;
    if (Date.now() > until) return describeComparison(name, best);
    await new Promise((r) => setTimeout(r, 25));
  }
}

// The canvas's pixels as RGBA bytes.
export async function canvasPixels(page) {
  const b64 = await page.evaluate((selector) => {
    const canvas = document.querySelector(selector);
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let s = '';
    for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(s);
  }, kCanvas);
  return Buffer.from(b64, 'base64');
}

// The panel's canvas: its size and its pixels as RGBA bytes, or null while it is hidden.
export async function panelCanvas(page) {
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

// A short digest of the canvas, to see whether it changed.
export async function canvasDigest(page) {
  return page.evaluate((selector) => {
    const canvas = document.querySelector(selector);
    if (!canvas) return 'none';
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let h = 2166136261;
    for (let i = 0; i < data.length; i += 4) {
      h = Math.imul(h ^ data[i] ^ (data[i + 1] << 8) ^ (data[i + 2] << 16), 16777619);
    }
    return (h >>> 0).toString(16);
  }, kCanvas);
}

// The page's point at the middle of a cell (row and column counted from 1), wherever the
// screen stands and however it is scaled.
export async function cellPoint(page, row, col) {
  const r = await page.$eval(kScreen, (c) => {
    const b = c.getBoundingClientRect();
    return { x: b.left, y: b.top, w: b.width, h: b.height };
  });
  return { x: r.x + ((col - 0.5) * r.w) / kCols, y: r.y + ((row - 0.5) * r.h) / kRows };
}

// Types the text key by key, then Enter when asked.
export async function typeText(page, text, { enter = true } = {}) {
  for (const ch of text) await page.keyboard.press(ch);
  if (enter) await page.keyboard.press('Enter');
}

// Builds the native saved games (played.dat, resaved.dat, damaged.dat and damaged.txt)
// with the native program that makes them, into a fresh folder.
export function nativeSavedFiles(maker) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'estatium-saved-'));
  const run = spawnSync(maker, [dir], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`${maker} failed: ${run.stderr}`);
  return dir;
}

// The page's folder: the first that holds index.html.
export function findPage(candidates) {
  for (const dir of candidates) {
    if (dir && fs.existsSync(path.join(dir, 'index.html'))) return dir;
  }
  return null;
}
