// Each rule the page rewrote, on its worst generated input: the conversion time with the
// page's rules and with that one rule as the library has it (the others as the page has
// them), for documents of 4 KiB and 16 KiB, in node and in the page's engine (jsc).
//
//   node bench/steep-rules.mjs [-n COUNT] [--first SEED] [--seeds S1,S2,…] [--timeout MS]
//
// The worst input of a rule is the generated document (tests/lib/steep-documents.mjs,
// seeds FIRST to FIRST+COUNT-1, default 1 to 1000, of the two sizes) on which leaving the
// rule out costs the most in jsc (one conversion of each document, in one process per
// rule and size), or among the --seeds given. Each time printed is then the fastest of
// three conversions, in a process of its own; one past --timeout (default 10 s) is "> limit".

import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';
import { steepDocument } from '../tests/lib/steep-documents.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const MARKED = path.join(root, 'node_modules/marked/marked.min.js');
const RULES = {
  link: 'inline link (link-rule.js)',
  lines: 'paragraph, block quote, two-line heading, table (line-rules.js)',
  masks: "masks for the emphasis rule (masked-text.js)",
  discarded: 'inline reading of discarded blocks (discarded-inline.js)',
};
const SIZES = [4096, 16384];
const RUNS = 3;

function options(argv) {
  const chosen = { count: 1000, first: 1, timeout: 10000, seeds: null };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '-n') chosen.count = Number(argv[++i]);
    else if (argv[i] === '--first') chosen.first = Number(argv[++i]);
    else if (argv[i] === '--timeout') chosen.timeout = Number(argv[++i]);
    else if (argv[i] === '--seeds') chosen.seeds = argv[++i].split(',').map(Number);
    else throw new Error(`unknown option ${argv[i]}`);
  }
  return chosen;
}

function bundle(folder) {
  const out = path.join(folder, 'rules.js');
  execFileSync(path.join(root, 'node_modules/.bin/esbuild'), [path.join(root, 'bench/steep/rules-entry.js'), '--bundle',
    '--format=iife', '--target=es2020', '--log-level=warning', `--outfile=${out}`]);
  return out;
}

/** A converter in a fresh node context without the rewrite `left`: ms(text), Infinity past the limit. */
function nodeTimer(setupFile, left, timeout) {
  const context = vm.createContext({ console });
  vm.runInContext(readFileSync(MARKED, 'utf8'), context);
  vm.runInContext(readFileSync(setupFile, 'utf8'), context);
  vm.runInContext(`ovSetUpWithout(marked, ${JSON.stringify(left)})`, context);
  return (text, runs = 1) => {
    context.text = text;
    let best = Infinity;
    for (let run = 0; run < runs; run++) {
      const start = performance.now();
      try {
        vm.runInContext('ovConvert(marked, text)', context, { timeout });
      } catch {
        return Infinity;
      }
      best = Math.min(best, performance.now() - start);
    }
    return best;
  };
}

/**
 * One jsc conversion of each text without the rewrite `left`: the times in order; a text
 * still converting after `timeout` counts as Infinity and the next ones go on in a new process.
 */
async function jscScan(setupFile, texts, left, timeout, folder) {
  const times = [];
  while (times.length < texts.length) {
    const docsFile = path.join(folder, 'scan.json');
    writeFileSync(docsFile, JSON.stringify(texts.slice(times.length)));
    const script = path.join(folder, 'scan.js');
    writeFileSync(script, `load(${JSON.stringify(MARKED)});
load(${JSON.stringify(setupFile)});
ovSetUpWithout(marked, ${JSON.stringify(left)});
for (const text of JSON.parse(readFile(${JSON.stringify(docsFile)}))) {
  const start = preciseTime();
  try { ovConvert(marked, text); } catch {}
  print(String((preciseTime() - start) * 1000));
}
`);
    const found = await new Promise((resolve) => {
      const child = spawn('jsc', [script], { stdio: ['ignore', 'pipe', 'inherit'] });
      const lines = [];
      let pending = '';
      let timer = setTimeout(() => child.kill('SIGKILL'), timeout);
      child.stdout.setEncoding('utf8');
      child.stdout.on('data', (chunk) => {
        pending += chunk;
        const complete = pending.split('\n');
        pending = complete.pop();
        lines.push(...complete.map(Number));
        clearTimeout(timer);
        timer = setTimeout(() => child.kill('SIGKILL'), timeout);
      });
      child.on('close', () => {
        clearTimeout(timer);
        resolve(lines);
      });
    });
    times.push(...found);
    if (times.length < texts.length) times.push(Infinity);
  }
  return times;
}

/** The fastest of RUNS conversions in jsc of each text, with and without each rewrite. */
function jscTimes(setupFile, jobs, timeout, folder) {
  const docsFile = path.join(folder, 'docs.json');
  writeFileSync(docsFile, JSON.stringify(jobs.map(({ text }) => text)));
  const times = [];
  for (const [i, { left }] of jobs.entries()) {
    const script = path.join(folder, 'run.js');
    writeFileSync(script, `load(${JSON.stringify(MARKED)});
load(${JSON.stringify(setupFile)});
ovSetUpWithout(marked, ${JSON.stringify(left)});
const text = JSON.parse(readFile(${JSON.stringify(docsFile)}))[${i}];
let best = Infinity;
for (let run = 0; run < ${RUNS}; run++) {
  const start = preciseTime();
  try { ovConvert(marked, text); } catch {}
  best = Math.min(best, (preciseTime() - start) * 1000);
}
print(String(best));
`);
    try {
      times.push(Number(execFileSync('jsc', [script], { encoding: 'utf8', timeout: timeout * RUNS }).trim()));
    } catch {
      times.push(Infinity);
    }
  }
  return times;
}

const shown = (ms) => (ms === Infinity ? '> limit' : `${ms.toFixed(1)} ms`);

const chosen = options(process.argv.slice(2));
const folder = mkdtempSync(path.join(os.tmpdir(), 'ov-steep-rules-'));
try {
  const setupFile = bundle(folder);
  const seeds = chosen.seeds ?? Array.from({ length: chosen.count }, (_, i) => chosen.first + i);
  console.log(`load ${os.loadavg().map((l) => l.toFixed(2)).join(' ')}; seeds ${chosen.seeds ? seeds.join(', ') : `${chosen.first} to ${chosen.first + chosen.count - 1}`}`);
  const page = nodeTimer(setupFile, '', chosen.timeout);
  const worst = [];
  for (const size of SIZES) {
    const texts = seeds.map((seed) => steepDocument(seed, size));
    const withPage = await jscScan(setupFile, texts, '', chosen.timeout, folder);
    for (const [rule, title] of Object.entries(RULES)) {
      const withLibrary = await jscScan(setupFile, texts, rule, chosen.timeout, folder);
      let at = 0;
      for (let i = 1; i < texts.length; i++) if (withLibrary[i] - withPage[i] > withLibrary[at] - withPage[at]) at = i;
      const without = nodeTimer(setupFile, rule, chosen.timeout);
      worst.push({ rule, title, size, seed: seeds[at], text: texts[at], node: [without(texts[at], RUNS), page(texts[at], RUNS)] });
    }
  }
  worst.sort((a, b) => Object.keys(RULES).indexOf(a.rule) - Object.keys(RULES).indexOf(b.rule) || a.size - b.size);
  const jobs = worst.flatMap(({ rule, text }) => [{ left: rule, text }, { left: '', text }]);
  const jsc = jscTimes(setupFile, jobs, chosen.timeout, folder);
  console.log('rule | worst input | node: library → page | jsc: library → page');
  worst.forEach(({ title, size, seed, text, node }, i) => {
    console.log(`${title} | seed ${seed}, ${size / 1024} KiB ${JSON.stringify(text.slice(0, 24))} | ` +
      `${shown(node[0])} → ${shown(node[1])} | ${shown(jsc[2 * i])} → ${shown(jsc[2 * i + 1])}`);
  });
} finally {
  rmSync(folder, { recursive: true, force: true });
}
