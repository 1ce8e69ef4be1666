// The host's Markdown conversion on pathological documents (tests/lib/pathological-documents.mjs)
// of 100 KiB and 1 MiB: the fastest of N conversions of each, through
// `ov-convert-markdown --time`. A case over 500 ms is flagged.
//
//   node bench/pathological.mjs [--repeat N] [--timeout S] [--cmark] [CASE...]
//
// --repeat N    conversions per document (default 3)
// --timeout S   a case still converting after S seconds is stopped and flagged (default 60)
// --cmark       also times GitHub's cmark-gfm command on each document (the process's
//               whole run, start included), for scale
// OV_CONVERT    the converter (default build/ov-convert-markdown)
// The documents stay in bench/out/pathological/.

import { spawnSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { CASES } from '../tests/lib/pathological-documents.mjs';
import { CMARK } from './corpus/compare.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const SIZES = [100 * 1024, 1024 * 1024];
const SLOW_MS = 500;

function options(argv) {
  const result = { repeat: 3, timeout: 60, cmark: false, names: [] };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--repeat') result.repeat = Number(argv[++i]);
    else if (argv[i] === '--timeout') result.timeout = Number(argv[++i]);
    else if (argv[i] === '--cmark') result.cmark = true;
    else result.names.push(argv[i]);
  }
  if (!(result.repeat >= 1) || !(result.timeout > 0)) throw new Error('--repeat and --timeout need positive numbers');
  return result;
}

/** The converter's best time in ms, or null past the timeout; throws if it fails. */
function convertMs(converter, file, { repeat, timeout }) {
  const run = spawnSync(converter, ['--time', '--repeat', String(repeat), file],
    { encoding: 'utf8', timeout: timeout * 1000, killSignal: 'SIGKILL' });
  if (run.error?.code === 'ETIMEDOUT') return null;
  if (run.error) throw run.error;
  if (run.status !== 0) throw new Error(`${converter} failed on ${file}: ${run.stderr.trim()}`);
  return Number(run.stdout.trim().split('\t')[1]);
}

/** The cmark-gfm command's fastest whole run in ms, or null past the timeout. */
function cmarkMs(file, { repeat, timeout }) {
  let best = null;
  for (let i = 0; i < repeat; i++) {
    const start = process.hrtime.bigint();
    const run = spawnSync(CMARK[0], [...CMARK.slice(1), file], { stdio: 'ignore', timeout: timeout * 1000, killSignal: 'SIGKILL' });
    if (run.error?.code === 'ETIMEDOUT') return null;
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    best = best === null ? ms : Math.min(best, ms);
  }
  return best;
}

function main() {
  const chosen = options(process.argv.slice(2));
  const converter = process.env.OV_CONVERT ?? path.join(here, '..', 'build', 'ov-convert-markdown');
  const cases = chosen.names.length ? CASES.filter((entry) => chosen.names.includes(entry.name)) : CASES;
  const unknown = chosen.names.filter((name) => !CASES.some((entry) => entry.name === name));
  if (unknown.length) throw new Error(`no such case: ${unknown.join(', ')}`);
  const folder = path.join(here, 'out', 'pathological');
  mkdirSync(folder, { recursive: true });

  const shown = (ms) => (ms === null ? `> ${chosen.timeout * 1000}` : ms.toFixed(1));
  const header = ['case', 'size', 'ms', ...(chosen.cmark ? ['cmark-gfm ms'] : []), ''];
  console.log(header.join('\t'));
  const slow = [];
  for (const entry of cases) {
    for (const size of entry.size ? [entry.size] : SIZES) {
      const text = entry.make(size);
      const file = path.join(folder, `${entry.name}-${size}.md`);
      writeFileSync(file, text);
      const ms = convertMs(converter, file, chosen);
      const flagged = ms === null || ms > SLOW_MS;
      if (flagged) slow.push(`${entry.name} (${Buffer.byteLength(text)} bytes)`);
      const row = [entry.name, Buffer.byteLength(text), shown(ms)];
      if (chosen.cmark) row.push(shown(cmarkMs(file, chosen)));
      row.push(flagged ? `SLOW (over ${SLOW_MS} ms)` : '');
      console.log(row.join('\t'));
    }
  }
  console.log(slow.length ? `\n${slow.length} over ${SLOW_MS} ms: ${slow.join(', ')}` : `\nno case over ${SLOW_MS} ms`);
  process.exitCode = slow.length ? 1 : 0;
}

main();
