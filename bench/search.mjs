// Search on a long document: a key press in the search field → the marks and the counter
// on screen. The page sets the field's text and dispatches its input event, as typing
// does, forces layout and waits for the next frame; the time is read with performance.now()
// in the page, also just after the input handler, before the forced layout. Each query is
// typed five times over (after an empty query), median.
//
// The frame is waited for twice: "first frame" asks for it before the key press, so its
// zero timeout after the frame comes before any task the search queues from that frame;
// "next frame" (the older figure) asks for it after the input handler and the forced
// layout, so a slice of marks the search starts from that frame runs before it ends.
// "every match marked" is when the last mark is in.
// Defaults to the shared peer harness's large.md, written by its generator into bench/out/docs.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" node bench/search.mjs [DOC] [QUERY...]

import { loadavg } from 'node:os';
import path from 'node:path';
import { median } from './lib/procfs.mjs';
import { harnessLarge } from './lib/harness-large.mjs';
import { evaluate, launchWithSearchOpen, round, saveResults, waitFor } from './lib/viewer.mjs';

const TIMES = 5;

const TYPE = `new Promise((resolve) => {
  const input = document.getElementById('search-input');
  input.value = '';
  input.dispatchEvent(new Event('input'));
  setTimeout(() => {
    document.body.offsetHeight;
    let firstFrame;
    requestAnimationFrame(() => setTimeout(() => { firstFrame = performance.now() - start; }, 0));
    const start = performance.now();
    input.value = args.query;
    input.dispatchEvent(new Event('input'));
    const handled = performance.now() - start;
    document.body.offsetHeight;
    const shown = performance.now() - start;
    requestAnimationFrame(() => setTimeout(() => resolve({
      handlerMs: handled,
      syncMs: shown,
      frameMs: performance.now() - start,
      firstFrameMs: firstFrame,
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
const session = await launchWithSearchOpen(file);
const results = [];
try {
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
      load1: Number(loadavg()[0].toFixed(1)),
      counter: runs[0].counter,
      handlerMs: round(median(runs.map((r) => r.handlerMs))),
      syncMs: round(median(runs.map((r) => r.syncMs))),
      firstFrameMs: round(median(runs.map((r) => r.firstFrameMs))),
      toNextFrameMs: round(median(runs.map((r) => r.frameMs))),
      allMarkedMs: round(median(runs.map((r) => r.allMarkedMs))),
    };
    results.push(summary);
    console.log(`"${query}" (${summary.counter}): key press → marks and counter ${summary.syncMs} ms ` +
      `(input handler ${summary.handlerMs} ms, then the forced layout), ` +
      `→ first frame ${summary.firstFrameMs} ms, next frame ${summary.toNextFrameMs} ms, every match marked about ${summary.allMarkedMs} ms (median of ${TIMES}, load ${summary.load1})`);
  }
} finally {
  await session.close();
}
saveResults('search', results);
