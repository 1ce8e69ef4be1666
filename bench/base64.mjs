// Throughput of the read_file_base64 command as the page sees it: an 8 MiB file of random
// bytes read through the bridge until the page holds the Base64 string; median of five
// calls, the peak memory of the host and web processes, and coreutils base64 for scale.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" node bench/base64.mjs

import { spawn } from 'node:child_process';
import { randomFillSync } from 'node:crypto';
import { existsSync, mkdtempSync, openSync, closeSync, rmSync, writeSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { MiB, median, processMemory, processTree } from './lib/procfs.mjs';
import { BINARY, evaluate, launchSession, round, saveResults, waitFor } from './lib/viewer.mjs';

const RUNS = Number(process.env.OV_BENCH_RUNS ?? 5);
// At the inline limit of images (8 MiB): larger files are refused.
const SIZE = Number(process.env.OV_BENCH_BASE64_BYTES ?? 8 * 1024 * 1024);
const SMALL = 1000;
const TIME = '/usr/bin/time';

/** A file of `size` random bytes, written in 1 MB pieces. */
function randomFile(folder, name, size) {
  const file = path.join(folder, name);
  const descriptor = openSync(file, 'w');
  const piece = Buffer.alloc(1 << 20);
  for (let written = 0; written < size; ) {
    const length = Math.min(piece.length, size - written);
    randomFillSync(piece, 0, length);
    written += writeSync(descriptor, piece, 0, length);
  }
  closeSync(descriptor);
  return file;
}

/** One call through the bridge, timed in the page; the string is checked and dropped there. */
async function pageCall(session, file, size) {
  const answer = await evaluate(
    session,
    `(async () => {
       const start = performance.now();
       const text = await ovBridge.invoke('read_file_base64', { path: args.file });
       const ms = performance.now() - start;
       return { ms, length: text.length };
     })()`,
    { file },
  );
  const expected = 4 * Math.ceil(size / 3);
  if (answer.length !== expected) throw new Error(`Base64 of ${size} bytes has ${answer.length} characters, not ${expected}`);
  return answer.ms;
}

/** A text file of `size` ASCII letters, for read_md_file: the same transfer without Base64. */
function textFile(folder, name, size) {
  const file = path.join(folder, name);
  const descriptor = openSync(file, 'w');
  const piece = Buffer.alloc(1 << 20, 'abcdefghijklmnopqrstuvwxyz');
  for (let written = 0; written < size; ) written += writeSync(descriptor, piece, 0, Math.min(piece.length, size - written));
  closeSync(descriptor);
  return file;
}

/** One read_md_file call, timed in the page. */
async function textCall(session, file, size) {
  const answer = await evaluate(
    session,
    `(async () => {
       const start = performance.now();
       const text = await ovBridge.invoke('read_md_file', { path: args.file });
       return { ms: performance.now() - start, length: text.length };
     })()`,
    { file },
  );
  if (answer.length !== size) throw new Error(`read_md_file answered ${answer.length} characters, not ${size}`);
  return answer.ms;
}

/** coreutils base64 to /dev/null: wall time (ms) and, through GNU time, the peak RSS (kB). */
function coreutilsRun(file) {
  const gnuTime = existsSync(TIME);
  const command = gnuTime ? [TIME, '-v', 'base64', '-w0', file] : ['base64', '-w0', file];
  return new Promise((resolve, reject) => {
    const start = process.hrtime.bigint();
    const child = spawn(command[0], command.slice(1), { stdio: ['ignore', 'ignore', 'pipe'] });
    let report = '';
    child.stderr.setEncoding('utf8').on('data', (chunk) => (report += chunk));
    child.on('error', reject);
    child.on('exit', (code) => {
      const ms = Number(process.hrtime.bigint() - start) / 1e6;
      if (code !== 0) return reject(new Error(`base64 failed: ${report}`));
      const match = report.match(/Maximum resident set size \(kbytes\): (\d+)/);
      resolve({ ms, maxRssKiB: match ? Number(match[1]) : null });
    });
  });
}

const folder = mkdtempSync(path.join(os.tmpdir(), 'ov-bench-base64-'));
try {
  const big = randomFile(folder, 'random.bin', SIZE);
  const small = randomFile(folder, 'small.bin', SMALL);
  const encodedSize = 4 * Math.ceil(SIZE / 3);
  const text = textFile(folder, 'text.md', encodedSize);
  const { session, appPid } = await launchSession([]);
  let calls;
  let smallCalls;
  let memory;
  let transferMs;
  try {
    await waitFor(session, `document.querySelector('#content .viewer-message') !== null`, { what: 'the page to start' });
    const before = { app: processMemory(appPid) };
    smallCalls = [];
    for (let index = 0; index < RUNS; index++) smallCalls.push(await pageCall(session, small, SMALL));
    calls = [];
    for (let index = 0; index < RUNS; index++) {
      calls.push(await pageCall(session, big, SIZE));
      console.log(`call ${index + 1}: ${round(calls.at(-1))} ms, ${round(SIZE / 1e6 / (calls.at(-1) / 1000), 1)} MB/s`);
    }
    const textCalls = [];
    for (let index = 0; index < 3; index++) textCalls.push(await textCall(session, text, encodedSize));
    transferMs = median(textCalls);
    const webPid = processTree(appPid).find((p) => p.name.startsWith('WebKitWebProces'))?.pid;
    memory = { appBefore: before.app, app: processMemory(appPid), web: webPid ? processMemory(webPid) : null };
  } finally {
    await session.close();
  }

  const coreutils = [];
  for (let index = 0; index < RUNS; index++) coreutils.push(await coreutilsRun(big));

  const medianMs = median(calls);
  const coreMs = median(coreutils.map((c) => c.ms));
  const summary = {
    binary: BINARY,
    bytes: SIZE,
    runs: RUNS,
    medianMs: round(medianMs),
    medianMBperS: round(SIZE / 1e6 / (medianMs / 1000), 1),
    readMdFileSameSizeMs: round(transferMs),
    smallFileRoundTripMs: round(median(smallCalls), 2),
    hostPeakRssMiB: round(MiB(memory.app.hwm), 1),
    hostRssBeforeMiB: round(MiB(memory.appBefore.rss), 1),
    hostRssAfterMiB: round(MiB(memory.app.rss), 1),
    webPeakRssMiB: memory.web ? round(MiB(memory.web.hwm), 1) : null,
    webRssAfterMiB: memory.web ? round(MiB(memory.web.rss), 1) : null,
    coreutils: {
      medianMs: round(coreMs),
      medianMBperS: round(SIZE / 1e6 / (coreMs / 1000), 1),
      maxRssMiB: coreutils[0].maxRssKiB === null ? null : round(MiB(median(coreutils.map((c) => c.maxRssKiB))), 1),
      measuredWith: existsSync(TIME) ? 'GNU time -v (max RSS), wall time around the spawn' : 'wall time only (GNU time missing)',
    },
    callsMs: calls.map((ms) => round(ms)),
  };
  console.log(`
read_file_base64 on ${SIZE / 1e6} MB of random bytes (median of ${RUNS})
  page call until the string is held   ${summary.medianMs} ms = ${summary.medianMBperS} MB/s (input bytes)
  read_md_file of ${round(encodedSize / 1e6, 1)} MB of text     ${summary.readMdFileSameSizeMs} ms (the same transfer without reading binary or encoding)
  round trip with a ${SMALL}-byte file     ${summary.smallFileRoundTripMs} ms
  host process peak RSS (VmHWM)         ${summary.hostPeakRssMiB} MiB (RSS before ${summary.hostRssBeforeMiB}, after ${summary.hostRssAfterMiB})
  web process peak RSS (VmHWM)          ${summary.webPeakRssMiB} MiB (RSS after ${summary.webRssAfterMiB})
coreutils base64 -w0 > /dev/null        ${summary.coreutils.medianMs} ms = ${summary.coreutils.medianMBperS} MB/s, max RSS ${summary.coreutils.maxRssMiB} MiB`);
  saveResults('base64', summary);
} finally {
  rmSync(folder, { recursive: true, force: true });
}

