// SPDX-License-Identifier: MIT
// The panel beside the screen on the browser page, in headless Chromium on 127.0.0.1: a
// game of one player and the computer at its first key, then the panel redrawn again and
// again as the wheel scrolls its log (the program's panel built, painted and made RGBA in
// WebAssembly, and put on its canvas), timed from the wheel to the canvas painted.
// Usage: node bench/web_panel_bench.mjs [--page DIR] [--redraws N] [--width W --height H]
// (the page from the web build; tests/web holds the driver: npm ci there first).
import * as h from '../tests/web/harness.mjs';
import { builtPage, option } from './page_bench_options.mjs';

const pageDir = builtPage();
const redraws = Number(option('redraws', 200));
const width = Number(option('width', 1600));
const height = Number(option('height', 900));

const server = await h.servePage(pageDir);
const browser = await h.launchBrowser({ width, height });
try {
  const page = await browser.newPage();
  await page.goto(`${server.origin}/?mute`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.estatium && window.estatium.ready, { timeout: 20000 });
  // Through the questions of a new game: colour, not continued, one player AL, the computer
  // joins, no dealing; the panel shows once the board is up.
  for (const answer of ['Y', 'N', '1', 'AL', 'Y', 'N']) {
    await new Promise((r) => setTimeout(r, 600));
    await h.typeText(page, answer);
  }
  await page.waitForFunction(() => window.estatium.panel && window.estatium.panel.place > 0, { timeout: 30000 });
  const result = await page.evaluate((n) => {
    const canvas = document.getElementById('panel');
    const times = [];
    for (let i = 0; i < n; ++i) {
      const before = window.estatium.panelFrames;
      const start = performance.now();
      // Back and forth over the log: every redraw shows other rows.
      canvas.dispatchEvent(new WheelEvent('wheel', { deltaY: i % 2 ? 100 : -100, cancelable: true }));
      if (window.estatium.panelFrames !== before) times.push(performance.now() - start);
    }
    times.sort((a, b) => a - b);
    return { drawn: times.length, median: times[Math.floor(times.length / 2)], worst: times[times.length - 1],
             cols: canvas.width / 9, rows: canvas.height / 16 };
  }, redraws);
  console.log(`panel redraw on the page: median ${result.median.toFixed(3)} ms, worst ${result.worst.toFixed(3)} ms, ` +
              `${result.drawn} of ${redraws} wheel steps redrawn, ${result.cols} x ${result.rows} cells, ` +
              `page ${width} x ${height}`);
} finally {
  await browser.close();
  server.close();
}
