// The shared peer harness and its documents: small.md as it ships, large.md written by its
// generator into bench/out/docs, beside a copy of the marker image it shows.

import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { BENCH } from './viewer.mjs';

/** The harness folder: OV_PEER_BENCH, or ../shared/bench beside the main checkout. */
export function harnessFolder() {
  const common = execFileSync('git', ['rev-parse', '--path-format=absolute', '--git-common-dir'], { cwd: BENCH })
    .toString()
    .trim();
  return process.env.OV_PEER_BENCH ?? path.join(path.dirname(common), '..', 'shared', 'bench');
}

/** The path of large.md, generated on first use. */
export function harnessLarge() {
  const harness = harnessFolder();
  // The harness writes large.md into its own copy; the same generator writes ours.
  const file = path.join(BENCH, 'out', 'docs', 'large.md');
  if (!existsSync(file)) {
    mkdirSync(path.dirname(file), { recursive: true });
    execFileSync('python3', [path.join(harness, 'gen_large.py'), file], { stdio: 'inherit' });
  }
  const marker = path.join(path.dirname(file), 'marker.png');
  if (!existsSync(marker)) copyFileSync(path.join(harness, 'docs', 'marker.png'), marker);
  return file;
}
