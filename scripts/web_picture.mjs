// SPDX-License-Identifier: MIT
// Writes docs/web.png: the page in headless Chromium, a saved board resumed and a turn
// thrown, as a browser shows it.
// Usage: node scripts/web_picture.mjs PAGE_DIR SAVED_FILES_MAKER OUT.png
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import * as h from '../tests/web/harness.mjs';

const [pageDir, maker, out] = process.argv.slice(2);
const golden = path.join(path.dirname(fileURLToPath(import.meta.url)), '../tests/window/golden');
const native = h.nativeSavedFiles(maker);
const server = await h.servePage(pageDir);
const browser = await h.launchBrowser({ width: 1500, height: 900 });
try {
  const page = await browser.newPage();
  await page.goto(`${server.url}?mute`, { waitUntil: 'load' });
  const input = await page.$('input[type=file]');
  await input.uploadFile(path.join(native, 'played.dat'));
  await new Promise((r) => setTimeout(r, 1000));
  await page.reload({ waitUntil: 'load' });
  const missed = await h.waitForGolden(page, 'help_screen', h.readPng(path.join(golden, 'help_screen.png')), { timeout: 15000 });
  if (missed) throw new Error(missed);
  await h.typeText(page, 'Y');
  await h.typeText(page, 'Y');
  const board = await h.waitForGolden(page, 'playing_colour', h.readPng(path.join(golden, 'playing_colour.png')), { timeout: 15000 });
  if (board) throw new Error(board);
  await page.screenshot({ path: out });
  console.log(`written: ${out}`);
} finally {
  await browser.close();
  await server.close();
  fs.rmSync(native, { recursive: true, force: true });
}
