// Where the time of one document's start goes: exec → DOMContentLoaded, → render start,
// and each render step's User Timing measure ("ov-render:<step>"), median of a few
// launches. Defaults to the shared peer harness's small.md and large.md, so the figures
// sit beside those of bench/peers.sh.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" node bench/render-steps.mjs [DOC...]
//
// OV_BENCH_RUNS launches per document (default 3); OV_PEER_BENCH the harness folder.
// OV_BENCH_BINARIES (paths joined by ':') compares builds in one run: the launches take the
// builds in turn (one launch of each, then the next round), and each build gets its medians.
//
// Inside the diagrams step: one measure per diagram drawn ("ov-render:diagram"), and the
// time the diagram library spent in calls that make the page bring style and layout up to
// date before they answer (getBBox, getComputedTextLength, getBoundingClientRect), recorded
// by wrappers the benchmark puts on those methods before the library loads.

import { execFileSync } from 'node:child_process';
import { readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { harnessFolder, harnessLarge } from './lib/harness-large.mjs';
import { median, processCpuMs, processTree } from './lib/procfs.mjs';
import { BINARY, evaluate, launchSession, round, saveResults, waitFor, waitForFirstRender } from './lib/viewer.mjs';

const RUNS = Number(process.env.OV_BENCH_RUNS ?? 3);
const STEPS = ['first-screen', 'convert', 'insert', 'math', 'images', 'highlight', 'diagrams', 'reveal', 'aftermath'];

function harnessDocuments() {
  return [path.join(harnessFolder(), 'docs', 'small.md'), harnessLarge()];
}

const READ = `(() => {
  const measures = {};
  for (const entry of performance.getEntriesByType('measure')) {
    if (entry.name.startsWith('ov-render')) measures[entry.name] = { start: entry.startTime, duration: entry.duration };
  }
  const painted = performance.getEntriesByName('bench:painted-after-render')[0];
  const navigation = performance.getEntriesByType('navigation')[0];
  const forced = globalThis.__benchForced ?? [];
  const diagrams = performance.getEntriesByName('ov-render:diagram').map(({ startTime, duration }) => {
    let inside = 0;
    for (let i = 0; i < forced.length; i += 2) {
      if (forced[i] >= startTime && forced[i] + forced[i + 1] <= startTime + duration) inside += forced[i + 1];
    }
    return { duration, forced: inside };
  });
  const forcedTotal = forced.reduce((sum, value, i) => (i % 2 ? sum + value : sum), 0);
  const batches = performance.getEntriesByName('ov-render:diagram-batch').map(({ duration }) => duration);
  const frame = [...document.querySelectorAll('body > iframe')].find((f) => f.contentWindow && f.contentWindow.mermaid);
  return { timeOrigin: performance.timeOrigin, domContentLoaded: navigation.domContentLoadedEventStart, measures,
           diagrams, forcedTotal, batches,
           paintedAfterRender: painted ? painted.startTime : NaN,
           libraries: { mermaid: typeof mermaid !== 'undefined' || Boolean(frame), hljs: typeof hljs !== 'undefined' } };
})()`;

// Start and duration of every call of the diagram library that brings style and layout up
// to date (the page's own calls go through methods it took at start-up, before these wrappers).
const FORCED_CALLS = `if (!globalThis.__benchForced) {
        const forced = globalThis.__benchForced = [];
        const wrap = (owner, name) => {
          const original = owner[name];
          owner[name] = function (...args) {
            const start = performance.now();
            try { return original.apply(this, args); } finally { forced.push(start, performance.now() - start); }
          };
        };
        const wrapAll = (win) => {
          wrap(win.SVGGraphicsElement.prototype, 'getBBox');
          wrap(win.SVGTextContentElement.prototype, 'getComputedTextLength');
          wrap(win.Element.prototype, 'getBoundingClientRect');
        };
        wrapAll(window);
        // The library may draw in a frame of the page: its window has prototypes of its own.
        new MutationObserver((changes) => {
          for (const change of changes) {
            for (const node of change.addedNodes) if (node.localName === 'iframe' && node.contentWindow) wrapAll(node.contentWindow);
          }
        }).observe(document.body, { childList: true });
      }`;

/** Wall-clock end of a render step (NaN when the step is missing). */
function stepEnd(page, step) {
  const measure = page.measures[`ov-render:${step}`];
  return measure ? page.timeOrigin + measure.start + measure.duration : NaN;
}

async function launch(file) {
  const { session, appPid, execEpochMs } = await launchSession([file]);
  try {
    // The first frame painted after the render ends (the layout of whatever the render's end
    // changed); missed when the render ends before the session can listen.
    await waitFor(session, `(() => {
      if (!document.getElementById('content')) return false;
      ${FORCED_CALLS}
      document.addEventListener('ov-rendered', () =>
        requestAnimationFrame(() => setTimeout(() => performance.mark('bench:painted-after-render'), 0)), { once: true });
      return true;
    })()`, { what: 'the page' });
    await waitForFirstRender(session);
    await waitFor(session, `performance.getEntriesByName('bench:painted-after-render').length > 0`, {
      timeout: 30000,
      what: 'a frame after the render',
    }).catch(() => {});
    const page = await evaluate(session, READ);
    const web = processTree(appPid).find(({ name }) => name.startsWith('WebKitWebProces'));
    const cpu = web ? processCpuMs(web.pid) : { all: NaN, main: NaN };
    const whole = page.measures['ov-render'];
    return {
      execToDomContentLoadedMs: page.timeOrigin + page.domContentLoaded - execEpochMs,
      execToRenderStartMs: page.timeOrigin + whole.start - execEpochMs,
      execToRenderEndMs: page.timeOrigin + whole.start + whole.duration - execEpochMs,
      execToPaintedAfterRenderMs: page.timeOrigin + page.paintedAfterRender - execEpochMs,
      execToFirstScreenMs: stepEnd(page, 'first-screen') - execEpochMs,
      execToWholeTextMs: stepEnd(page, 'images') - execEpochMs,
      webMainCpuMs: cpu.main,
      webOtherThreadsCpuMs: cpu.all - cpu.main,
      steps: Object.fromEntries(STEPS.map((step) => [step, page.measures[`ov-render:${step}`]?.duration ?? 0])), // a build without the step: 0
      highlightWorkMs: page.measures['ov-render:highlight-work']?.duration ?? 0,
      // A document with formulas: exec → the formulas in view typeset and painted.
      execToMathFirstScreenMs: stepEnd(page, 'math-first-screen') - execEpochMs,
      mathLoadMs: page.measures['ov-render:math-load']?.duration ?? 0,
      diagrams: diagramSummary(page),
      eachDiagram: page.diagrams.map(({ duration, forced }) => [round(duration), round(forced)]),
      libraries: page.libraries,
    };
  } finally {
    await session.close();
  }
}

/** The diagrams drawn: their count, the time of all, of the slowest, and the forced part. */
function diagramSummary(page) {
  const sum = (values) => values.reduce((a, b) => a + b, 0);
  return {
    count: page.diagrams.length,
    drawingMs: sum(page.diagrams.map((d) => d.duration)),
    forcedMs: sum(page.diagrams.map((d) => d.forced)),
    slowestMs: Math.max(0, ...page.diagrams.map((d) => d.duration)),
    forcedOutsideMs: page.forcedTotal - sum(page.diagrams.map((d) => d.forced)),
    batches: page.batches.length,
    batchesMs: sum(page.batches),
  };
}

function summarise(file, runs) {
  const med = (pick) => round(median(runs.map(pick)));
  return {
    document: file,
    binary: BINARY,
    runs: runs.length,
    load1: Number(os.loadavg()[0].toFixed(1)),
    execToDomContentLoadedMs: med((r) => r.execToDomContentLoadedMs),
    execToRenderStartMs: med((r) => r.execToRenderStartMs),
    execToRenderEndMs: med((r) => r.execToRenderEndMs),
    execToPaintedAfterRenderMs: med((r) => r.execToPaintedAfterRenderMs),
    execToFirstScreenMs: med((r) => r.execToFirstScreenMs),
    execToWholeTextMs: med((r) => r.execToWholeTextMs),
    webMainCpuMs: med((r) => r.webMainCpuMs),
    webOtherThreadsCpuMs: med((r) => r.webOtherThreadsCpuMs),
    stepsMs: Object.fromEntries(STEPS.map((step) => [step, med((r) => r.steps[step])])),
    highlightWorkMs: med((r) => r.highlightWorkMs),
    diagrams: Object.fromEntries(Object.keys(runs[0].diagrams).map((key) => [key, med((r) => r.diagrams[key])])),
    libraries: runs[0].libraries,
    each: runs,
  };
}

function report(summary) {
  const d = summary.diagrams;
  console.log(`${path.basename(summary.document)} [${summary.binary}] (median of ${summary.runs}, load ${summary.load1}): ` +
    `exec → DOMContentLoaded ${summary.execToDomContentLoadedMs} ms, → render start ${summary.execToRenderStartMs} ms, ` +
    `→ first screen painted ${summary.execToFirstScreenMs} ms, → whole text inserted ${summary.execToWholeTextMs} ms, → render end ` +
    `${summary.execToRenderEndMs} ms, → next frame painted ${summary.execToPaintedAfterRenderMs} ms; web process CPU ` +
    `main thread ${summary.webMainCpuMs} ms, other threads ${summary.webOtherThreadsCpuMs} ms; ` +
    `${STEPS.map((step) => `${step} ${summary.stepsMs[step]}`).join(', ')} (the highlighter itself ` +
    `${summary.highlightWorkMs}); ` +
    `${d.count} diagrams drawn in ${d.drawingMs} ms (slowest ${d.slowestMs} ms), of which style and layout forced by ` +
    `the library ${d.forcedMs} ms (${d.forcedOutsideMs} ms more outside the drawings), ${d.batches} batches taken ` +
    `into the content in ${d.batchesMs} ms; ` +
    `diagram library loaded: ${summary.libraries.mermaid}`);
  console.log(`  each launch: ${summary.each.map((r) => `DCL ${round(r.execToDomContentLoadedMs)} / first screen ` +
    `${round(r.execToFirstScreenMs)} / text ${round(r.execToWholeTextMs)} / end ${round(r.execToRenderEndMs)}` +
    (!Number.isFinite(r.execToMathFirstScreenMs) ? '' : ` / formulas in view ${round(r.execToMathFirstScreenMs)}` +
      ` (typesetter loaded in ${round(r.mathLoadMs)})`)).join('; ')}`);
}

const files = process.argv.length > 2 ? process.argv.slice(2).map((file) => path.resolve(file)) : harnessDocuments();
const binaries = process.env.OV_BENCH_BINARIES?.split(':').filter(Boolean);

if (process.env.OV_BENCH_LAUNCH_OUT) {
  // One launch for the comparison below: its figures go to the file named.
  const { writeFileSync } = await import('node:fs');
  writeFileSync(process.env.OV_BENCH_LAUNCH_OUT, JSON.stringify(await launch(files[0])));
} else if (binaries) {
  const results = [];
  const out = path.join(os.tmpdir(), `ov-render-steps-${process.pid}.json`);
  const script = fileURLToPath(import.meta.url);
  for (const file of files) {
    const runs = binaries.map(() => []);
    for (let round_ = 0; round_ < RUNS; round_++) {
      for (const [i, binary] of binaries.entries()) {
        execFileSync(process.execPath, [script, file], {
          env: { ...process.env, OV_BINARY: binary, OV_BENCH_LAUNCH_OUT: out, OV_BENCH_BINARIES: '' },
          stdio: ['ignore', 'ignore', 'inherit'],
        });
        runs[i].push(JSON.parse(readFileSync(out, 'utf8')));
        rmSync(out, { force: true });
      }
    }
    for (const [i, binary] of binaries.entries()) {
      const summary = { ...summarise(file, runs[i]), binary };
      results.push(summary);
      report(summary);
    }
  }
  saveResults('render-steps', results);
} else {
  const results = [];
  for (const file of files) {
    const runs = [];
    for (let i = 0; i < RUNS; i++) runs.push(await launch(file));
    const summary = summarise(file, runs);
    results.push(summary);
    report(summary);
  }
  saveResults('render-steps', results);
}
