// SPDX-License-Identifier: MIT
// What the page's benchmarks share: the project's folder, their command line's options and
// the built page they load.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import * as h from '../tests/web/harness.mjs';

export const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

// The value given after --name on the command line, else fallback.
export function option(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 ? process.argv[at + 1] : fallback;
}

// The page of --page DIR, else the first of the build's folders that holds one; without a
// page the benchmark ends at once, saying how to build it.
export function builtPage(folders = ['build/web/page']) {
  const dir = h.findPage([option('page', null), ...folders.map((f) => path.join(source, f))]);
  if (!dir) {
    console.error('no built page: cmake --preset web && cmake --build --preset web (or give --page DIR)');
    process.exit(1);
  }
  return dir;
}
