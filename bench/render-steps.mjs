// Where the time of one document's start goes: exec → DOMContentLoaded, → render start,
// and each render step's User Timing measure ("ov-render:<step>"), median of a few
// launches. Defaults to the shared peer harness's small.md and large.md, so the figures
// sit beside those of bench/peers.sh.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" node bench/render-steps.mjs [DOC...]
//
// OV_BENCH_RUNS launches per document (default 3); OV_PEER_BENCH the harness folder.

import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { median, processCpuMs, processTree } from './lib/procfs.mjs';
import { BENCH, evaluate, launchSession, round, saveResults, waitFor } from './lib/viewer.mjs';

const RUNS = Number(process.env.OV_BENCH_RUNS ?? 3);
const STEPS = ['first-screen', 'convert', 'insert', 'images', 'highlight', 'diagrams', 'aftermath'];

function harnessDocuments() {
  const common = execFileSync('git', ['rev-parse', '--path-format=absolute', '--git-common-dir'], { cwd: BENCH })
    .toString()
    .trim();
  const harness = process.env.OV_PEER_BENCH ?? path.join(path.dirname(common), '..', 'shared', 'bench');
  const docs = path.join(harness, 'docs');
  if (!existsSync(path.join(docs, 'large.md'))) {
    throw new Error(`no ${docs}/large.md: run the harness once (or gen_large.py), or name documents`);
  }
  return [path.join(docs, 'small.md'), path.join(docs, 'large.md')];
}

const READ = `(() => {
  const measures = {};
  for (const entry of performance.getEntriesByType('measure')) {
    if (entry.name.startsWith('ov-render')) measures[entry.name] = { start: entry.startTime, duration: entry.duration };
  }
  const painted = performance.getEntriesByName('bench:painted-after-render')[0];
  const navigation = performance.getEntriesByType('navigation')[0];
  return { timeOrigin: performance.timeOrigin, domContentLoaded: navigation.domContentLoadedEventStart, measures,
           paintedAfterRender: painted ? painted.startTime : NaN,
           libraries: { mermaid: typeof mermaid !== 'undefined', hljs: typeof hljs !== 'undefined' } };
})()`;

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
      document.addEventListener('ov-rendered', () =>
        requestAnimationFrame(() => setTimeout(() => performance.mark('bench:painted-after-render'), 0)), { once: true });
      return true;
    })()`, { what: 'the page' });
    await waitFor(session, 'Number(document.body.dataset.renderCount || 0) >= 1', { timeout: 600000, what: 'the render' });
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
      steps: Object.fromEntries(STEPS.map((step) => [step, page.measures[`ov-render:${step}`]?.duration ?? NaN])),
      libraries: page.libraries,
    };
  } finally {
    await session.close();
  }
}

const files = process.argv.length > 2 ? process.argv.slice(2).map((file) => path.resolve(file)) : harnessDocuments();
const results = [];
for (const file of files) {
  const runs = [];
  for (let i = 0; i < RUNS; i++) runs.push(await launch(file));
  const med = (pick) => round(median(runs.map(pick)));
  const summary = {
    document: file,
    runs: RUNS,
    load1: Number((await import('node:os')).loadavg()[0].toFixed(1)),
    execToDomContentLoadedMs: med((r) => r.execToDomContentLoadedMs),
    execToRenderStartMs: med((r) => r.execToRenderStartMs),
    execToRenderEndMs: med((r) => r.execToRenderEndMs),
    execToPaintedAfterRenderMs: med((r) => r.execToPaintedAfterRenderMs),
    execToFirstScreenMs: med((r) => r.execToFirstScreenMs),
    execToWholeTextMs: med((r) => r.execToWholeTextMs),
    webMainCpuMs: med((r) => r.webMainCpuMs),
    webOtherThreadsCpuMs: med((r) => r.webOtherThreadsCpuMs),
    stepsMs: Object.fromEntries(STEPS.map((step) => [step, med((r) => r.steps[step])])),
    libraries: runs[0].libraries,
  };
  results.push(summary);
  console.log(`${path.basename(file)} (median of ${RUNS}, load ${summary.load1}): exec → DOMContentLoaded ` +
    `${summary.execToDomContentLoadedMs} ms, → render start ${summary.execToRenderStartMs} ms, → first screen ` +
    `painted ${summary.execToFirstScreenMs} ms, → whole text painted ${summary.execToWholeTextMs} ms, → render end ` +
    `${summary.execToRenderEndMs} ms, → next frame painted ${summary.execToPaintedAfterRenderMs} ms; web process CPU ` +
    `main thread ${summary.webMainCpuMs} ms, other threads ${summary.webOtherThreadsCpuMs} ms; ${STEPS.map((step) => `${step} ${summary.stepsMs[step]}`).join(', ')}; ` +
    `diagram library loaded: ${summary.libraries.mermaid}`);
}
saveResults('render-steps', results);
