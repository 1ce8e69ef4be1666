// Hostile documents (hostile-docs.mjs): for each, the longest time the window does not
// answer. The viewer is launched with the document; a cheap script is sent to the page
// every 100 ms through WebDriver, which runs it on the page's one thread, so an answer
// that comes late measures a freeze. The longest gap between answers, from the first
// answer until 2 s after the page has finished (a render, or a page message), is the
// case's freeze; a case still busy after the limit counts as "over the limit".
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" node bench/hostile-sizes.mjs [CASE...]
//
// A CASE that is not one of hostile-docs.mjs's names is the path of a document to time.

import path from 'node:path';
import { mkdirSync, rmSync } from 'node:fs';
import { CASES, writeCase } from './hostile-docs.mjs';
import { BINARY, OUT, launchSession, round, saveResults, sleep } from './lib/viewer.mjs';

const LIMIT_MS = Number(process.env.OV_BENCH_HOSTILE_LIMIT_MS ?? 120000);
const POLL_MS = 100;
const SETTLE_MS = 2000;

// Cheap on any document: no walk over the content.
const PROBE = `const message = document.querySelector('#content > .viewer-message h1');
  return { renders: Number(document.body.dataset.renderCount || 0), message: message ? message.textContent : null };`;

const OUTCOME = `const content = document.getElementById('content');
  const message = content.querySelector(':scope > .viewer-message');
  const measures = {};
  // Where a freeze may come from: render steps (and single diagrams) of half a second or more, and when they ended.
  const long = [];
  for (const entry of performance.getEntriesByType('measure')) {
    if (!entry.name.startsWith('ov-render')) continue;
    measures[entry.name.replace('ov-render:', '')] = Math.round(entry.duration);
    if (entry.duration >= 500) long.push([entry.name.replace('ov-render:', ''), Math.round(entry.duration), performance.timeOrigin + entry.startTime + entry.duration]);
  }
  return {
    message: message ? message.innerText : null,
    textAfter: content.lastElementChild ? content.lastElementChild.textContent.includes('The text after the case') : false,
    elements: content.getElementsByTagName('*').length,
    measures,
    long,
  };`;

async function runCase(name) {
  const folder = path.join(OUT, 'hostile', String(process.pid), path.basename(name));
  rmSync(folder, { recursive: true, force: true });
  mkdirSync(folder, { recursive: true });
  // A document of one's own (such as make-docs.mjs's) is timed as it stands.
  const file = name in CASES ? writeCase(name, folder) : path.resolve(name);
  const { session, execEpochMs } = await launchSession([file]);
  let last = null;
  let longest = 0;
  let longestEnd = null;
  let doneAt = null;
  let first = null;
  try {
    for (;;) {
      // A timer cleared after each probe: one left running would keep node alive for the limit.
      let timer;
      const limit = new Promise((resolve) => {
        timer = setTimeout(() => resolve(null), LIMIT_MS);
      });
      const probe = await Promise.race([session.execute(PROBE), limit]);
      clearTimeout(timer);
      const now = Date.now();
      if (probe === null) return { name, overLimit: true, longestGapMs: LIMIT_MS };
      if (last !== null && now - last > longest) {
        longest = now - last;
        longestEnd = now;
      }
      else first = now;
      last = now;
      if (doneAt === null && (probe.renders > 0 || probe.message !== null)) doneAt = now;
      if (doneAt !== null && now - doneAt > SETTLE_MS) break;
      if (now - first > LIMIT_MS) return { name, overLimit: true, longestGapMs: longest };
      await sleep(POLL_MS);
    }
    const outcome = await session.execute(OUTCOME);
    outcome.long = outcome.long.map(([step, duration, end]) => [step, duration, round(end - execEpochMs)]);
    return {
      name,
      longestGapMs: longest,
      longestGapEndAfterExecMs: round(longestEnd - execEpochMs),
      firstAnswerAfterExecMs: round(first - execEpochMs),
      doneAfterExecMs: round(doneAt - execEpochMs),
      ...outcome,
    };
  } finally {
    await session.close().catch(() => {});
    rmSync(folder, { recursive: true, force: true });
  }
}

const names = process.argv.length > 2 ? process.argv.slice(2) : Object.keys(CASES);
const results = [];
for (const name of names) {
  const result = await runCase(name);
  results.push(result);
  const shown = result.overLimit
    ? `over the limit (${LIMIT_MS / 1000} s)`
    : result.message
      ? `message: ${result.message.replace(/\s+/g, ' ').slice(0, 100)}`
      : `rendered, ${result.elements} elements, text after ${result.textAfter ? 'shown' : 'missing'}`;
  const when = result.longestGapEndAfterExecMs === undefined ? '' : ` (ending ${result.longestGapEndAfterExecMs} ms after exec)`;
  console.log(`${name.padEnd(16)} longest gap ${String(result.longestGapMs).padStart(6)} ms${when}  ${shown}`);
  if (result.measures) console.log(`${''.padEnd(16)} render steps ${JSON.stringify(result.measures)}`);
  if (result.long?.length) {
    console.log(`${''.padEnd(16)} long steps (name, ms, ending ms after exec) ${JSON.stringify(result.long)}`);
  }
}
saveResults('hostile-sizes', { binary: BINARY, pollMs: POLL_MS, limitMs: LIMIT_MS, results });
