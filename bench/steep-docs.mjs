// Conversion times of random documents made of what the converter's rules react to
// (tests/lib/steep-documents.mjs), in the page's engine (`jsc`, the JavaScriptCore shell of
// the release that runs the page: Debian's libjavascriptcoregtk-4.0-bin) and under node,
// with the converter set up as on the page. Prints the slowest cases and their times.
//
//   node bench/steep-docs.mjs [-n COUNT] [--engine jsc|node|both] [--top K] [--first SEED]
//                             [--library] [--timeout MS] [--check] [--retime K]
//
// Document i is steepDocument(i, size) with size 4, 8, 12 or 16 KiB in turn. --library
// times the library's own rules (without the page's rewritten ones); --check (node only)
// also compares every document's HTML with the library's own and reports differences.
// A document still converting after --timeout (default 10 s) counts as that long (">");
// one whose conversion throws counts with the time it took and is marked "!". With
// --retime K a document over 100 ms is converted up to K times more and its fastest time
// counts: on a machine shared with other work, a conversion interrupted by it is not the
// document's cost.

import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';
import { steepDocument } from '../tests/lib/steep-documents.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const MARKED = path.join(root, 'node_modules/marked/marked.min.js');
const SIZES = [4096, 8192, 12288, 16384];

function options(argv) {
  const chosen = { count: 10000, engine: 'both', top: 15, first: 1, library: false, timeout: 10000, check: false, retime: 0 };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    if (arg === '-n') chosen.count = Number(argv[++i]);
    else if (arg === '--engine') chosen.engine = argv[++i];
    else if (arg === '--top') chosen.top = Number(argv[++i]);
    else if (arg === '--first') chosen.first = Number(argv[++i]);
    else if (arg === '--timeout') chosen.timeout = Number(argv[++i]);
    else if (arg === '--library') chosen.library = true;
    else if (arg === '--check') chosen.check = true;
    else if (arg === '--retime') chosen.retime = Number(argv[++i]);
    else throw new Error(`unknown option ${arg}`);
  }
  return chosen;
}

/** The converter set-up (page/src/marked-setup.js and what it uses) as one script. */
function bundleSetUp(folder) {
  const out = path.join(folder, 'setup.js');
  execFileSync(path.join(root, 'node_modules/.bin/esbuild'), [
    path.join(root, 'bench/steep/converter-entry.js'), '--bundle', '--format=iife', '--target=es2020',
    '--log-level=warning', `--outfile=${out}`,
  ]);
  return out;
}

const cases = (first, count) => Array.from({ length: count }, (_, i) => ({ seed: first + i, size: SIZES[(first + i) % SIZES.length] }));

/** A converter in a fresh node context: html(text) with a time limit. */
function nodeConverter(setupFile, library) {
  const context = vm.createContext({ console });
  vm.runInContext(readFileSync(MARKED, 'utf8'), context);
  vm.runInContext(readFileSync(setupFile, 'utf8'), context);
  vm.runInContext(library ? 'ovLibrarySetUp(marked)' : 'ovSetUp(marked)', context);
  return (text, timeout) => {
    context.text = text;
    return vm.runInContext('ovConvert(marked, text)', context, { timeout });
  };
}

// A document slower than this is over the goal (and, with --retime, timed again).
const SLOW_MS = 100;

function timeInNode(setupFile, all, { library, timeout, check, retime }) {
  const convert = nodeConverter(setupFile, library);
  const reference = check ? nodeConverter(setupFile, true) : null;
  const results = [];
  let differ = 0;
  for (const { seed, size } of all) {
    const text = steepDocument(seed, size);
    const start = performance.now();
    let html = null;
    let stopped = false;
    let error = null;
    try {
      html = convert(text, timeout);
    } catch (thrown) {
      if (thrown?.code === 'ERR_SCRIPT_EXECUTION_TIMEOUT') stopped = true;
      else error = String(thrown?.message ?? thrown).split('\n')[0];
    }
    let ms = stopped ? timeout : performance.now() - start;
    for (let again = 0; again < retime && !stopped && ms > SLOW_MS; again++) {
      const restart = performance.now();
      try {
        convert(text, timeout);
      } catch {
        // Stopped or failed as the first time: that time stands.
        break;
      }
      ms = Math.min(ms, performance.now() - restart);
    }
    results.push({ seed, size, ms, stopped, error });
    if (reference && !stopped) {
      let expected = null;
      let failed = false;
      try {
        expected = reference(text, timeout);
      } catch (thrown) {
        // The library's own rules did not finish: nothing to compare; or they failed too.
        failed = thrown?.code !== 'ERR_SCRIPT_EXECUTION_TIMEOUT';
      }
      if ((expected !== null && expected !== html) || (failed && html !== null)) {
        differ++;
        if (differ <= 5) console.log(`HTML differs: seed ${seed}, size ${size}`);
      }
    }
  }
  if (check) console.log(`node: ${differ} of ${all.length} documents differ from the library's own HTML`);
  return results;
}

const JSC_BATCH = 200;

/**
 * The times of one jsc run over the documents, one line each as they finish; a document
 * that takes longer than `timeout` ends the run and counts as that long.
 */
function jscRun(script, timeout) {
  return new Promise((resolve) => {
    const child = spawn('jsc', [script], { stdio: ['ignore', 'pipe', 'inherit'] });
    const times = [];
    let pending = '';
    let stopped = false;
    let timer = setTimeout(() => stop(), timeout);
    const stop = () => {
      stopped = true;
      child.kill('SIGKILL');
    };
    child.stdout.setEncoding('utf8');
    child.stdout.on('data', (chunk) => {
      pending += chunk;
      const lines = pending.split('\n');
      pending = lines.pop();
      for (const line of lines) times.push(line);
      clearTimeout(timer);
      timer = setTimeout(() => stop(), timeout);
    });
    child.on('close', () => {
      clearTimeout(timer);
      resolve({ times, stopped });
    });
  });
}

/** One jsc process per batch; one that runs past the limit loses its current document only. */
async function timeInJsc(setupFile, all, { library, timeout, retime }, folder) {
  const results = [];
  for (let at = 0; at < all.length; ) {
    const batch = all.slice(at, at + JSC_BATCH);
    const docsFile = path.join(folder, 'docs.json');
    writeFileSync(docsFile, JSON.stringify(batch.map(({ seed, size }) => steepDocument(seed, size))));
    const script = path.join(folder, 'run.js');
    // A conversion that throws counts with the time it took, its message after the time.
    writeFileSync(script, `load(${JSON.stringify(MARKED)});
load(${JSON.stringify(setupFile)});
${library ? 'ovLibrarySetUp(marked);' : 'ovSetUp(marked);'}
const docs = JSON.parse(readFile(${JSON.stringify(docsFile)}));
for (let i = 0; i < docs.length; i++) {
  let best = Infinity;
  let error = '';
  for (let run = 0; run <= ${retime} && best > ${SLOW_MS}; run++) {
    const start = preciseTime();
    try { ovConvert(marked, docs[i]); } catch (thrown) { error = ' ' + encodeURIComponent(String(thrown && thrown.message).split('\\n')[0]); }
    best = Math.min(best, (preciseTime() - start) * 1000);
  }
  print(String(best) + error);
}
`);
    const { times, stopped } = await jscRun(script, timeout);
    times.forEach((line, i) => {
      const [ms, error] = line.split(' ');
      results.push({ ...batch[i], ms: Number(ms), stopped: false, error: error ? decodeURIComponent(error) : null });
    });
    at += times.length;
    if (stopped && times.length < batch.length) {
      results.push({ ...batch[times.length], ms: timeout, stopped: true });
      at++;
    }
  }
  return results;
}

function report(engine, results, top) {
  const slowest = [...results].sort((a, b) => b.ms - a.ms).slice(0, top);
  console.log(`${engine}: ${results.length} documents`);
  for (const size of SIZES) {
    const ofSize = results.filter((r) => r.size === size).map((r) => r.ms).sort((a, b) => a - b);
    if (ofSize.length === 0) continue;
    const over = ofSize.filter((ms) => ms > SLOW_MS).length;
    console.log(`  ${size / 1024} KiB: ${ofSize.length} documents, median ${ofSize[ofSize.length >> 1].toFixed(1)} ms, ` +
      `slowest ${ofSize[ofSize.length - 1].toFixed(1)} ms, ${over} over 100 ms`);
  }
  const failed = results.filter((r) => r.error);
  if (failed.length > 0) {
    console.log(`  ${failed.length} conversions threw, e.g. seed ${failed[0].seed}, ${failed[0].size / 1024} KiB: ${failed[0].error}`);
  }
  console.log('  slowest:');
  for (const { seed, size, ms, stopped, error } of slowest) {
    const start = JSON.stringify(steepDocument(seed, size).slice(0, 60));
    const mark = stopped ? '>' : error ? '!' : ' ';
    console.log(`    ${mark}${ms.toFixed(1).padStart(9)} ms  seed ${seed}, ${size / 1024} KiB: ${start}`);
  }
}

const chosen = options(process.argv.slice(2));
const folder = mkdtempSync(path.join(os.tmpdir(), 'ov-steep-'));
try {
  const setupFile = bundleSetUp(folder);
  const all = cases(chosen.first, chosen.count);
  console.log(`load ${os.loadavg().map((l) => l.toFixed(2)).join(' ')}; ${chosen.library ? "the library's own rules" : "the page's rules"}` +
    (chosen.retime > 0 ? `; documents over ${SLOW_MS} ms timed up to ${chosen.retime} times more, the fastest counts` : ''));
  if (chosen.engine !== 'jsc') report('node', timeInNode(setupFile, all, chosen), chosen.top);
  if (chosen.engine !== 'node') report('jsc', await timeInJsc(setupFile, all, chosen, folder), chosen.top);
} finally {
  rmSync(folder, { recursive: true, force: true });
}
