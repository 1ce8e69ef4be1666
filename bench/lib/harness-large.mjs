// The shared peer harness's large.md, written by its generator into bench/out/docs.

import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { BENCH } from './viewer.mjs';

/** The path of large.md, generated on first use. */
export function harnessLarge() {
  const common = execFileSync('git', ['rev-parse', '--path-format=absolute', '--git-common-dir'], { cwd: BENCH })
    .toString()
    .trim();
  const harness = process.env.OV_PEER_BENCH ?? path.join(path.dirname(common), '..', 'shared', 'bench');
  // The harness writes large.md into its own copy; the same generator writes ours.
  const file = path.join(BENCH, 'out', 'docs', 'large.md');
  if (!existsSync(file)) {
    mkdirSync(path.dirname(file), { recursive: true });
    execFileSync('python3', [path.join(harness, 'gen_large.py'), file], { stdio: 'inherit' });
  }
  return file;
}
