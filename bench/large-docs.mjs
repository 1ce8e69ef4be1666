// Large documents (about 200 KB and 2 MB, from make-docs.mjs): time from exec to the end
// of the first render, where it goes (the page's "ov-render:<step>" measures), and the
// memory of the whole process tree afterwards; median of five launches per document.
// Each launch then reloads once (F5) with a listener that forces layout as soon as the
// render ends and waits for the next frame, to time layout and paint.
// The 2 MB document takes several seconds, so it is launched once and not reloaded unless
// OV_BENCH_RUNS_2M asks for more.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" node bench/large-docs.mjs

import path from 'node:path';
import { writeDocuments } from './make-docs.mjs';
import { MiB, median, treeMemory } from './lib/procfs.mjs';
import { BINARY, Key, OUT, evaluate, launchSession, round, saveResults, sleep, waitForFirstRender } from './lib/viewer.mjs';

const RUNS = Number(process.env.OV_BENCH_RUNS ?? 5);
const RUNS_2M = Number(process.env.OV_BENCH_RUNS_2M ?? 1);
const RENDER_TIMEOUT_MS = 400000;
const SETTLE_MS = 500;
const STEPS = ['first-screen', 'convert', 'insert', 'images', 'highlight', 'diagrams', 'aftermath'];

/** The page's timing of its first (or latest) render, as offsets and durations in ms. */
const READ_RENDER = `(() => {
  const measures = {};
  for (const entry of performance.getEntriesByType('measure')) {
    if (entry.name.startsWith('ov-render')) measures[entry.name] = { start: entry.startTime, duration: entry.duration };
  }
  const navigation = performance.getEntriesByType('navigation')[0];
  return {
    timeOrigin: performance.timeOrigin,
    domContentLoaded: navigation.domContentLoadedEventStart,
    measures,
    nodes: document.getElementById('content').getElementsByTagName('*').length,
    svgs: document.querySelectorAll('#content svg').length,
    highlighted: document.querySelectorAll('#content code.hljs').length,
  };
})()`;

/** Reloads with F5 and times the render, a forced layout right after it, and the next frame. */
async function warmReload(session) {
  await evaluate(
    session,
    `(() => {
       window.__ovBench = new Promise((resolve) => {
         // Layout is forced once the render is complete, its own measures included.
         document.addEventListener('ov-rendered', () => queueMicrotask(() => {
           const start = performance.now();
           void document.body.offsetHeight;
           const layout = performance.now() - start;
           requestAnimationFrame(() => requestAnimationFrame(() => resolve({ layout, nextFrame: performance.now() - start })));
         }), { once: true });
       });
       return true;
     })()`,
  );
  await session.press(Key.F5);
  const frame = await evaluate(session, 'window.__ovBench');
  const render = await evaluate(session, READ_RENDER);
  return { ...frame, measures: render.measures };
}

async function launchRun(document, reload) {
  const { session, appPid, execEpochMs } = await launchSession([document.file]);
  try {
    await waitForFirstRender(session, RENDER_TIMEOUT_MS);
    const page = await evaluate(session, READ_RENDER);
    await sleep(SETTLE_MS);
    const memory = treeMemory(appPid);
    const whole = page.measures['ov-render'];
    if (!whole) throw new Error('the page has no "ov-render" measure (a build without render timing?)');
    const renderEndEpochMs = page.timeOrigin + whole.start + whole.duration;
    const warm = reload ? await warmReload(session) : { measures: {}, layout: NaN, nextFrame: NaN };
    return {
      execToRenderEndMs: renderEndEpochMs - execEpochMs,
      execToDomContentLoadedMs: page.timeOrigin + page.domContentLoaded - execEpochMs,
      domContentLoadedToRenderStartMs: whole.start - page.domContentLoaded,
      renderMs: whole.duration,
      steps: Object.fromEntries(STEPS.map((step) => [step, page.measures[`ov-render:${step}`]?.duration ?? NaN])),
      rssKiB: memory.rss,
      pssKiB: memory.pss,
      processes: memory.processes.map(({ name, rss, pss }) => ({ name, rss, pss })),
      page: { nodes: page.nodes, svgs: page.svgs, highlighted: page.highlighted },
      warm: {
        renderMs: warm.measures['ov-render']?.duration ?? NaN,
        steps: Object.fromEntries(STEPS.map((step) => [step, warm.measures[`ov-render:${step}`]?.duration ?? NaN])),
        layoutMs: warm.layout,
        toNextFrameMs: warm.nextFrame,
      },
    };
  } finally {
    await session.close();
  }
}

function summarise(document, runs) {
  const med = (pick) => round(median(runs.map(pick)));
  const last = runs.at(-1);
  return {
    document: document.name,
    bytes: document.bytes,
    diagrams: document.diagrams,
    runs: runs.length,
    medianExecToRenderEndMs: med((r) => r.execToRenderEndMs),
    medianExecToDomContentLoadedMs: med((r) => r.execToDomContentLoadedMs),
    medianDomContentLoadedToRenderStartMs: med((r) => r.domContentLoadedToRenderStartMs),
    medianRenderMs: med((r) => r.renderMs),
    medianStepsMs: Object.fromEntries(STEPS.map((step) => [step, med((r) => r.steps[step])])),
    medianRssMiB: round(MiB(median(runs.map((r) => r.rssKiB))), 1),
    medianPssMiB: round(MiB(median(runs.map((r) => r.pssKiB))), 1),
    perProcessOfLastRun: last.processes.map((p) => ({ name: p.name, rssMiB: round(MiB(p.rss), 1), pssMiB: round(MiB(p.pss), 1) })),
    page: last.page,
    warmReload: {
      medianRenderMs: med((r) => r.warm.renderMs),
      medianStepsMs: Object.fromEntries(STEPS.map((step) => [step, med((r) => r.warm.steps[step])])),
      medianForcedLayoutMs: med((r) => r.warm.layoutMs),
      medianToNextFrameMs: med((r) => r.warm.toNextFrameMs),
    },
    runsDetail: runs.map(({ processes, ...rest }) => rest),
  };
}

function print(summary) {
  const steps = (table) => STEPS.map((step) => `${step} ${table[step]}`).join(', ');
  console.log(`
${summary.document}: ${summary.bytes} bytes, ${summary.diagrams} diagrams, ${summary.page.nodes} elements (median of ${summary.runs})
  exec → end of first render        ${summary.medianExecToRenderEndMs} ms
    exec → DOMContentLoaded          ${summary.medianExecToDomContentLoadedMs} ms
    DOMContentLoaded → render start  ${summary.medianDomContentLoadedToRenderStartMs} ms (settings, get_cli_file, read_md_file, title)
    render                           ${summary.medianRenderMs} ms: ${steps(summary.medianStepsMs)}
  process tree RSS / PSS after       ${summary.medianRssMiB} / ${summary.medianPssMiB} MiB
    per process (last run)           ${summary.perProcessOfLastRun.map((p) => `${p.name} ${p.rssMiB}/${p.pssMiB}`).join(', ')}
${reloadLines(summary, steps)}`);
}

// A document launched without reloads (the 2 MB one, unless OV_BENCH_RUNS_2M asks) has no warm figures.
function reloadLines(summary, steps) {
  const warm = summary.warmReload;
  if (Number.isNaN(warm.medianRenderMs)) return '  reload (F5), warm                  not measured: launched without a reload';
  return `  reload (F5), warm                  render ${warm.medianRenderMs} ms: ${steps(warm.medianStepsMs)}
    forced layout after render       ${warm.medianForcedLayoutMs} ms, to the next frame ${warm.medianToNextFrameMs} ms`;
}

const documents = writeDocuments(path.join(OUT, 'docs'));
const summaries = [];
for (const document of documents) {
  const runs = [];
  const small = document.bytes < 1e6;
  for (let index = 0; index < (small ? RUNS : RUNS_2M); index++) {
    runs.push(await launchRun(document, small || RUNS_2M > 1));
    console.log(`${document.name} run ${index + 1}: exec→render end ${round(runs.at(-1).execToRenderEndMs)} ms`);
  }
  if (runs.length === 0) {
    console.log(`\n${document.name}: skipped (no launches asked for)`);
    continue;
  }
  summaries.push(summarise(document, runs));
  print(summaries.at(-1));
}
saveResults('large-docs', { binary: BINARY, documents: summaries });
