// SPDX-License-Identifier: MIT
// Measures the browser page in headless Chromium on 127.0.0.1:
//   load     the page requested to the title on the canvas, median of cold loads
//   bytes    what the page's files weigh as a static server sends them, gzip
//   key      a key pressed to the canvas painted with its change
//   idle     script time while the game waits at a question, visible tab and hidden tab
//   redraw   a full redraw of the 2,000 cells onto the canvas, and onto the screen at the
//            sharp scale (and at a whole one) at the sizes the page is tested at, drawn
//            through to its pixels
// Usage: node bench/web_bench.mjs [--page DIR] [--loads N] [--idle-seconds S] [--golden DIR]
// (the page from the web build; tests/web holds the driver: npm ci there first).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import * as h from '../tests/web/harness.mjs';
import { builtPage, option, source } from './page_bench_options.mjs';

const pageDir = builtPage(['build/web/share/estatium/web', 'build/web/page']);
const loads = Number(option('loads', 20));
const idleSeconds = Number(option('idle-seconds', 10));
const goldenDir = option('golden', path.join(source, 'tests/window/golden'));

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const fmt = (x, digits = 1) => x.toFixed(digits);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// The digest watchPaints takes of a frame's RGBA bytes.
const digest = (data) => {
  let x = 2166136261;
  for (let i = 0; i < data.length; ++i) x = Math.imul(x ^ data[i], 16777619);
  return x >>> 0;
};

// Runs in the page before its own script: every paint of the canvas noted with its time,
// and the first paint that shows the wanted frame.
// (The wanted frames come as digests, so that nothing large slows the page's start.)
function watchPaints(wanted) {
  const w = (window.__bench = { paints: [], firstWanted: null, keyAt: null, keyMask: null, keyTimes: [] });
  const digest = (data) => {
    let h = 2166136261;
    for (let i = 0; i < data.length; ++i) h = Math.imul(h ^ data[i], 16777619);
    return h >>> 0;
  };
  const matches = (ctx) => wanted.includes(digest(ctx.getImageData(0, 0, 720, 400).data));
  // The canvas without the cursor's two scan lines of every row: what a key changes, not
  // what the cursor's blinking does.
  const withoutCursor = (ctx) => {
    const d = ctx.getImageData(0, 0, 720, 400).data;
    const out = new Uint32Array(720 * 400);
    const px = new Uint32Array(d.buffer);
    for (let y = 0; y < 400; ++y) {
      if (y % 16 === 13 || y % 16 === 14) continue;
      out.set(px.subarray(y * 720, y * 720 + 720), y * 720);
    }
    return out;
  };
  const same = (a, b) => {
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  };
  const after = (ctx) => {
    const t = performance.now();
    w.paints.push(t);
    if (wanted.length && w.firstWanted === null && matches(ctx)) w.firstWanted = t;
    if (w.keyAt !== null && !same(withoutCursor(ctx), w.keyMask)) {
      w.keyTimes.push(t - w.keyAt);
      w.keyAt = null;
    }
  };
  // The frame's paints alone: the screen shows them scaled.
  for (const name of ['putImageData', 'drawImage']) {
    const original = CanvasRenderingContext2D.prototype[name];
    CanvasRenderingContext2D.prototype[name] = function (...a) {
      const r = original.apply(this, a);
      if (this.canvas === document.querySelector('canvas')) after(this);
      return r;
    };
  }
  window.addEventListener('keydown', (e) => {
    const canvas = document.querySelector('canvas');
    if (!canvas) return;
    w.keyMask = withoutCursor(canvas.getContext('2d'));
    w.keyAt = e.timeStamp;
  }, true);
}

// The page's title (its address line the browser's) in either phase of its blinking name.
async function measureLoads(browser, server, titles) {
  const times = [];
  const firstPaints = [];
  const wanted = titles.map((t) => digest(t.data));
  for (let i = 0; i < loads; ++i) {
    // A context of its own: no cache, no compiled code kept from the load before.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(watchPaints, wanted);
    await page.goto(`${server.url}?mute`, { waitUntil: 'load' });
    const until = Date.now() + 10000;
    let at = null;
    while (at === null && Date.now() < until) {
      at = await page.evaluate(() => window.__bench.firstWanted);
      if (at === null) await sleep(20);
    }
    if (at === null) throw new Error('the title never showed');
    times.push(at);  // milliseconds since the navigation began
    firstPaints.push(await page.evaluate(() => window.__bench.paints[0]));
    await context.close();
  }
  return { times, firstPaints };
}

async function measureBytes(browser, server) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  let total = 0;
  cdp.on('Network.loadingFinished', (e) => {
    total += e.encodedDataLength;
  });
  await page.goto(`${server.url}?mute`, { waitUntil: 'networkidle0' });
  await context.close();
  // The page's files, without the compressed copies the build leaves beside them.
  const files = fs.readdirSync(pageDir).filter((f) => !/\.(gz|br)$/.test(f) && fs.statSync(path.join(pageDir, f)).isFile());
  const sizes = files.map((f) => {
    const raw = fs.readFileSync(path.join(pageDir, f));
    return { file: f, raw: raw.length, gzip: zlib.gzipSync(raw).length };
  });
  return { total, sizes };
}

// The help screen's colour question: the game waits for a key there.
async function atQuestion(browser, server, help) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(watchPaints, []);
  await page.goto(`${server.url}?mute`, { waitUntil: 'load' });
  const missed = await h.waitForGolden(page, 'help_screen', help, { timeout: 15000 });
  if (missed) throw new Error(missed);
  return page;
}

async function measureKeys(page) {
  // A letter typed and wiped, again and again: each changes the answer on the screen.
  for (let i = 0; i < 40; ++i) {
    await page.keyboard.press(i % 2 ? 'Backspace' : 'x');
    await sleep(60);
  }
  return page.evaluate(() => window.__bench.keyTimes);
}

async function scriptSeconds(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'ScriptDuration').value;
}

async function measureIdle(page, browser) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable', { timeDomain: 'timeTicks' });
  const share = async () => {
    const before = await scriptSeconds(cdp);
    await sleep(idleSeconds * 1000);
    return (await scriptSeconds(cdp)) - before;
  };
  const visible = await share();
  // The tab hidden as a browser hides it: its window minimised.
  const { windowId } = await cdp.send('Browser.getWindowForTarget');
  await cdp.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'minimized' } });
  await sleep(500);
  const state = await page.evaluate(() => document.visibilityState);
  const hidden = await share();
  await cdp.send('Browser.setWindowBounds', { windowId, bounds: { windowState: 'normal' } });
  return { visible, hidden, state };
}

async function measureRedraw(page) {
  return page.evaluate(() => {
    const e = window.estatium;
    if (!e || typeof e.redrawAll !== 'function') return null;
    for (let i = 0; i < 20; ++i) e.redrawAll();
    // The clock of a page is coarse: batches of 50 redraws, each timed whole.
    const times = [];
    for (let batch = 0; batch < 21; ++batch) {
      const t = performance.now();
      for (let i = 0; i < 50; ++i) e.redrawAll();
      times.push((performance.now() - t) / 50);
    }
    times.sort((a, b) => a - b);
    return { median: times[10], p90: times[18] };
  });
}

// A full redraw at each size, the screen drawn through to its pixels (a read of one of
// them waits for the drawing the browser defers): the cost at the sharp scale, and at a
// whole one for comparison.
const kRedrawSizes = [
  { width: 1366, height: 650 },
  { width: 1280, height: 800 },
  { width: 900, height: 500 },
  { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { width: 844, height: 340, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { width: 1500, height: 900 },
];

async function measureScaledRedraws(browser, server, help) {
  const results = [];
  for (const viewport of kRedrawSizes) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(viewport);
    await page.goto(`${server.url}?mute`, { waitUntil: 'load' });
    const missed = await h.waitForGolden(page, 'help_screen', help, { timeout: 15000 });
    if (missed) throw new Error(missed);
    const r = await page.evaluate((selector) => {
      const e = window.estatium;
      const shown = document.querySelector(selector).getContext('2d');
      const once = () => {
        e.redrawAll();
        shown.getImageData(0, 0, 1, 1);
      };
      for (let i = 0; i < 10; ++i) once();
      const times = [];
      for (let batch = 0; batch < 21; ++batch) {
        const t = performance.now();
        for (let i = 0; i < 10; ++i) once();
        times.push((performance.now() - t) / 10);
      }
      times.sort((a, b) => a - b);
      return { median: times[10], p90: times[18], view: { ...e.view } };
    }, h.kScreen);
    results.push({ viewport, ...r });
    await context.close();
  }
  return results;
}

const server = await h.servePage(pageDir, { gzip: true });
const browser = await h.launchBrowser();
try {
  const titles = ['page_title_shown', 'page_title_hidden'].map((n) => h.readPng(path.join(goldenDir, `${n}.png`)));
  const help = h.readPng(path.join(goldenDir, 'help_screen.png'));
  console.log(`page: ${pageDir}`);

  const { times, firstPaints } = await measureLoads(browser, server, titles);
  console.log(`load to the title on the canvas: median ${fmt(median(times))} ms of ${loads} cold loads (min ${fmt(Math.min(...times))}, max ${fmt(Math.max(...times))}; target <= 250 ms); the first paint at median ${fmt(median(firstPaints))} ms`);

  const bytes = await measureBytes(browser, server);
  console.log(`bytes transferred, gzip: ${fmt(bytes.total / 1024)} KB (target <= 200 KB)`);
  for (const s of bytes.sizes) console.log(`  ${s.file}: ${fmt(s.raw / 1024)} KB, ${fmt(s.gzip / 1024)} KB gzip`);

  const page = await atQuestion(browser, server, help);
  const keys = await measureKeys(page);
  if (keys.length > 1) {
    // The first key is where a page with sound may make its sound device (browsers allow
    // none before): shown apart.
    const rest = keys.slice(1);
    console.log(`key to the changed canvas: median ${fmt(median(rest))} ms, max ${fmt(Math.max(...rest))} ms of ${rest.length} keys; the first key ${fmt(keys[0])} ms (target <= 16 ms)`);
  } else {
    console.log('key to the changed canvas: no paint followed a key');
  }

  const idle = await measureIdle(page, browser);
  console.log(`script time at a question: visible ${fmt((idle.visible / idleSeconds) * 100, 3)} % (${fmt(idle.visible * 1000)} ms in ${idleSeconds} s), ` +
    `hidden ${fmt((idle.hidden / idleSeconds) * 100, 3)} % (${fmt(idle.hidden * 1000)} ms; the page was ${idle.state}) (targets <= 0.5 % / about 0 %)`);

  const redraw = await measureRedraw(page);
  if (redraw) {
    console.log(`full redraw of 2,000 cells: median ${fmt(redraw.median, 3)} ms, 90th percentile ${fmt(redraw.p90, 3)} ms, of batches of 50 (target <= 2 ms)`);
  } else {
    console.log('full redraw of 2,000 cells: the page has no window.estatium.redrawAll()');
  }

  for (const r of await measureScaledRedraws(browser, server, help)) {
    const v = r.viewport;
    const size = `${v.width} x ${v.height}${v.deviceScaleFactor ? ` at ${v.deviceScaleFactor} device px a CSS px` : ''}`;
    const how = r.view.whole ? `whole ${r.view.scale} x` : `sharp ${fmt(r.view.scale, 3)} x (enlarged ${r.view.enlarge} x)`;
    console.log(`full redraw onto the screen, ${size}: ${r.view.width} x ${r.view.height} device px, ${how}: median ${fmt(r.median, 3)} ms, 90th percentile ${fmt(r.p90, 3)} ms${r.view.whole ? '' : ' (target <= 2 ms)'}`);
  }
} finally {
  await browser.close();
  await server.close();
}
