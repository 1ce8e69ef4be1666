// Search on a long document: a key press in the search field → the marks and the counter
// on screen. The page sets the field's text and dispatches its input event, as typing
// does, forces layout and waits for the next frame; the time is read with performance.now()
// in the page. Each query is typed five times over (after an empty query), median.
// Defaults to the shared peer harness's large.md, written by its generator into bench/out/docs.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" node bench/search.mjs [DOC] [QUERY...]

import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { median } from './lib/procfs.mjs';
import { BENCH, evaluate, launchSession, round, saveResults, waitFor } from './lib/viewer.mjs';

const TIMES = 5;

function harnessLarge() {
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

const TYPE = `new Promise((resolve) => {
  const input = document.getElementById('search-input');
  input.value = '';
  input.dispatchEvent(new Event('input'));
  setTimeout(() => {
    const start = performance.now();
    input.value = args.query;
    input.dispatchEvent(new Event('input'));
    document.body.offsetHeight;
    const shown = performance.now() - start;
    requestAnimationFrame(() => setTimeout(() => resolve({
      syncMs: shown,
      frameMs: performance.now() - start,
      counter: document.getElementById('search-count').textContent,
    }), 0));
  }, 200);
})`;

const ALL_MARKED = `(() => {
  const counter = document.getElementById('search-count').textContent;
  const total = Number(counter.split('/')[1] || 0);
  return document.querySelectorAll('#content mark.search-highlight').length === total ? performance.now() : null;
})()`;

const file = path.resolve(process.argv[2] ?? harnessLarge());
const queries = process.argv.length > 3 ? process.argv.slice(3) : ['th', 'function', 't', 'zzqx'];
const { session } = await launchSession([file]);
const results = [];
try {
  await waitFor(session, 'Number(document.body.dataset.renderCount || 0) >= 1', { timeout: 600000, what: 'the render' });
  await evaluate(session, `document.querySelector('[data-action="openSearch"]').click()`);
  for (const query of queries) {
    const runs = [];
    for (let i = 0; i < TIMES; i++) {
      const run = await evaluate(session, TYPE, { query });
      const typedAt = await evaluate(session, 'performance.now()');
      const doneAt = await waitFor(session, ALL_MARKED, { timeout: 120000, what: 'every match marked' });
      runs.push({ ...run, allMarkedMs: doneAt - typedAt + run.frameMs });
    }
    const summary = {
      query,
      counter: runs[0].counter,
      syncMs: round(median(runs.map((r) => r.syncMs))),
      toNextFrameMs: round(median(runs.map((r) => r.frameMs))),
      allMarkedMs: round(median(runs.map((r) => r.allMarkedMs))),
    };
    results.push(summary);
    console.log(`"${query}" (${summary.counter}): key press → marks and counter ${summary.syncMs} ms, ` +
      `→ next frame ${summary.toNextFrameMs} ms, every match marked about ${summary.allMarkedMs} ms (median of ${TIMES})`);
  }
} finally {
  await session.close();
}
saveResults('search', results);
