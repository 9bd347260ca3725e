// SPDX-License-Identifier: MIT
// Online play with the page as the host, on loopback: a relay (relay/start_relay.py: real
// nats-server and the room service), the host page and its guests in headless Chromium.
//   key     a key typed at the host's page to every guest's canvas painted with it: for each
//           key the slowest guest (p50, p99, max), and every guest's paint (p99)
//   bytes   bytes on the screen subject per key, as each guest receives them
//   join    a late joiner's page: navigation to the host's screen painted
//   idle    script time a second while the game waits at a question: the host's page with
//           its guests, a guest's, and a page with no room
// Usage: node bench/online_page_bench.mjs [--page DIR] [--relay DIR] [--keys N] [--guests N]
// (the page from the web build; tests/web holds the driver: npm ci there first).
import fs from 'node:fs';
import path from 'node:path';

import * as o from '../tests/web/online_harness.mjs';
import { option, source } from './page_bench_options.mjs';

const { h } = o;
const pageDir = option('page', path.join(source, 'build/web/page'));
const relayDir = option('relay', path.join(source, 'relay'));
const keys = Number(option('keys', 1000));
const guestCount = Number(option('guests', 4));
const joins = Number(option('joins', 10));
if (!fs.existsSync(path.join(pageDir, 'online.js'))) {
  console.error('no built page: cmake --preset web && cmake --build --preset web (or give --page DIR)');
  process.exit(1);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const quantile = (xs, q) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))];
};
const fmt = (x) => x.toFixed(2);

// Runs in every page before its own script: each paint of the canvas noted with its time
// (on the clock all pages share) and its rectangle.
function watchPaints() {
  const paints = (window.__paints = []);
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, dx, dy, x, y, w, h) {
    put.apply(this, arguments);
    paints.push([performance.timeOrigin + performance.now(), x | 0, y | 0, w | 0, h | 0]);
  };
}

async function open(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(watchPaints);
  page.on('pageerror', (e) => console.error(`page error: ${e.message}`));
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.estatium && window.estatium.ready, { timeout: 20000 });
  return page;
}

const relay = await o.startRelay(relayDir);
const dir = o.pageWithRelay(pageDir, relay);
const server = await h.servePage(dir);
// Every page stands for a device of its own, in front of its player: none is held back as a
// tab out of sight would be.
const browser = await h.launchBrowser({
  extraArgs: ['--disable-renderer-backgrounding', '--disable-background-timer-throttling',
              '--disable-backgrounding-occluded-windows'],
});
try {
  const host = await open(browser, server.url + '?mute');
  const links = await o.openRoom(host);
  const wire = await o.Wire.open(o.joinOf(links.find((l) => l.seat === 0).link));
  const guests = [];
  for (let i = 0; i < guestCount; i++) guests.push(await open(browser, links[i % 4].link));
  // The first question of the game: each key typed there is echoed (a letter, then its
  // erasing), and the cursor moves on, so that every key changes two cells.
  await wire.expect(23, 1, 'Are You Playing on a Color Computer (Y-N)?', 20000);
  await sleep(1000);
  // Where the time goes: the host's publishes and each guest's arrivals, on the same clock.
  const noteTimes = (side) => {
    const r = window.estatium.online.relay;
    const at = (window.__net = []);
    const now = () => performance.timeOrigin + performance.now();
    if (side === 'host') {
      const publish = r.publish.bind(r);
      r.publish = (subject, bytes) => { if (subject.endsWith('.screen')) at.push(now()); publish(subject, bytes); };
    } else {
      const take = r.onMessage;
      r.onMessage = (subject, bytes) => { if (subject.endsWith('.screen')) at.push(now()); take(subject, bytes); };
    }
  };
  await host.evaluate(noteTimes, 'host');
  for (const g of guests) await g.evaluate(noteTimes, 'guest');
  const bytesBefore = wire.bytes;
  const times = await host.evaluate(async (n) => {
    const at = [];
    const target = document.getElementById('screen');
    for (let i = 0; i < n; i++) {
      const key = i % 2 === 0 ? { key: 'a', code: 'KeyA' } : { key: 'Backspace', code: 'Backspace' };
      at.push(performance.timeOrigin + performance.now());
      target.dispatchEvent(new KeyboardEvent('keydown', { ...key, bubbles: true, cancelable: true }));
      target.dispatchEvent(new KeyboardEvent('keyup', { ...key, bubbles: true, cancelable: true }));
      await new Promise((r) => setTimeout(r, 15 + Math.random() * 10));
    }
    return at;
  }, keys);
  await sleep(500);
  const bytesPerKey = (wire.bytes - bytesBefore) / keys;
  // For each key, each guest's first paint after it of the two cells a key changes (a blink
  // of the cursor alone paints one).
  const slowest = [];
  const every = [];
  let missed = 0;
  const paintsOf = await Promise.all(guests.map((g) => g.evaluate(() => window.__paints)));
  for (let i = 0; i < times.length; i++) {
    const from = times[i];
    const to = i + 1 < times.length ? times[i + 1] : Infinity;
    let worst = 0;
    for (const paints of paintsOf) {
      const p = paints.find(([t, , , w, hh]) => t >= from && t < to && (w > 9 || hh > 16));
      if (!p) { missed++; worst = NaN; continue; }
      every.push(p[0] - from);
      worst = Math.max(worst, p[0] - from);
    }
    if (!Number.isNaN(worst)) slowest.push(worst);
  }
  console.log(`key: ${keys} keys at the host's page, ${guestCount} guests: to every guest's canvas ` +
    `p50 ${fmt(quantile(slowest, 0.5))} ms, p99 ${fmt(quantile(slowest, 0.99))} ms, ` +
    `max ${fmt(Math.max(...slowest))} ms; each guest's paint p99 ${fmt(quantile(every, 0.99))} ms` +
    (missed ? `; ${missed} paints not seen` : ''));
  console.log(`bytes: ${fmt(bytesPerKey)} bytes a key on the screen subject, per guest; a full frame ` +
    `${wire.fullFrameBytes} bytes (8,000 bytes of cells deflated)`);
  // The parts: key to the host's publish, publish to a guest's arrival, arrival to its paint.
  const published = await host.evaluate(() => window.__net);
  const arrivals = await Promise.all(guests.map((g) => g.evaluate(() => window.__net)));
  const parts = { host: [], relay: [], guest: [] };
  for (let i = 0; i < times.length; i++) {
    const to = i + 1 < times.length ? times[i + 1] : Infinity;
    const pub = published.find((t) => t >= times[i] && t < to);
    if (pub === undefined) continue;
    parts.host.push(pub - times[i]);
    arrivals.forEach((a, g) => {
      const got = a.find((t) => t >= pub && t < to);
      if (got === undefined) return;
      parts.relay.push(got - pub);
      const p = paintsOf[g].find(([t, , , w, hh]) => t >= got && t < to && (w > 9 || hh > 16));
      if (p) parts.guest.push(p[0] - got);
    });
  }
  for (const [name, xs] of Object.entries(parts)) {
    console.log(`  ${name.padEnd(5)} ${{ host: "key to the host's publish", relay: "publish to a guest's arrival", guest: "arrival to the guest's paint" }[name]}: ` +
      `p50 ${fmt(quantile(xs, 0.5))} ms, p99 ${fmt(quantile(xs, 0.99))} ms`);
  }

  // Late joiners: navigation start to the host's screen painted.
  const joinTimes = [];
  const frameTimes = []; // the host's frame arrived
  const programTimes = []; // the program's first paint (its blank screen)
  const connectTimes = []; // the connection to the relay up
  for (let i = 0; i < joins; i++) {
    // One joiner at a time: the host sends at most 5 full frames a second in all, so that
    // joiners closer together than that wait for their turn.
    await sleep(400);
    const page = await open(browser, links[0].link);
    await page.waitForFunction(() => window.estatium.online.stats.firstFrameAt !== null, { timeout: 10000 });
    const [ms, frameAt, programAt, connectedAt] = await page.evaluate(() => {
      const at = window.estatium.online.stats.firstFrameAt + performance.timeOrigin;
      const p = window.__paints.find(([t]) => t >= at);
      return [p ? p[0] - performance.timeOrigin : NaN, at - performance.timeOrigin,
              window.__paints[0][0] - performance.timeOrigin, window.estatium.online.relay.connectedAt];
    });
    joinTimes.push(ms);
    frameTimes.push(frameAt);
    programTimes.push(programAt);
    connectTimes.push(connectedAt);
    await page.browserContext().close();
  }
  console.log(`join: a late joiner's page to the host's screen painted, median ${fmt(quantile(joinTimes, 0.5))} ms, ` +
    `max ${fmt(Math.max(...joinTimes))} ms (${joins} joins); the host's frame arrived at ` +
    `${fmt(quantile(frameTimes, 0.5))} ms, the connection up at ${fmt(quantile(connectTimes, 0.5))} ms, the program's ` +
    `first paint at ${fmt(quantile(programTimes, 0.5))} ms (medians)`);

  // Script time while the game waits at a question (the host's page at the first
  // question, its guests watching), from the browser's own counters.
  const idleSeconds = Number(option('idle-seconds', 5));
  const scriptTime = async (page) => {
    const cdp = await page.createCDPSession();
    await cdp.send('Performance.enable');
    const { metrics } = await cdp.send('Performance.getMetrics');
    return { cdp, start: metrics.find((m) => m.name === 'ScriptDuration').value };
  };
  const alone = await open(browser, server.url + '?mute');
  await sleep(2000);
  const watched = [['the host', host], ['a guest', guests[0]], ['a page with no room', alone]];
  const before = await Promise.all(watched.map(([, p]) => scriptTime(p)));
  await sleep(idleSeconds * 1000);
  const idle = [];
  for (let i = 0; i < watched.length; i++) {
    const { metrics } = await before[i].cdp.send('Performance.getMetrics');
    const spent = metrics.find((m) => m.name === 'ScriptDuration').value - before[i].start;
    idle.push(`${watched[i][0]} ${fmt((spent * 1000) / idleSeconds)} ms/s`);
  }
  console.log(`idle: script time at a question: ${idle.join(', ')}`);
  await wire.close();
} finally {
  await browser.close();
  await server.close();
  await relay.stop();
  fs.rmSync(dir, { recursive: true, force: true });
}
