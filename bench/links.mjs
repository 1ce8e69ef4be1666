// Following links between documents: a click on a link to a small document (about 5 KB)
// until its first screen is painted, Back (Alt+Left) until the earlier document's first
// screen is painted, each the median of RUNS; and the memory of the process tree (PSS)
// while 500 links are followed back and forth between two documents, sampled every 50.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" node bench/links.mjs

import { mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { MiB, median, treeMemory } from './lib/procfs.mjs';
import { evaluate, launchSession, round, saveResults, waitFor } from './lib/viewer.mjs';

const RUNS = Number(process.env.OV_BENCH_RUNS ?? 10);
const VISITS = Number(process.env.OV_BENCH_VISITS ?? 500);
const SAMPLE_EVERY = 50;
// OV_BENCH_STEP=reload samples the memory over as many reloads of one document instead, for
// comparison: what the render of a document costs without any navigation.
const MEMORY_STEP = process.env.OV_BENCH_STEP ?? 'link';

/** A document of about 5 KB: headings, paragraphs, a list, a table, a code block, and a link. */
function smallDocument(title, link) {
  const paragraph = (i) =>
    `Odstavec ${i} dokumentu ${title}: text o několika větách, aby měl odstavec obvyklou délku. ` +
    'Druhá věta říká, co se v této části děje, a třetí ji uzavírá.';
  const parts = [`# ${title}`, `[${link.text}](${link.href})`];
  for (let section = 1; section <= 8; section += 1) {
    parts.push(`## Část ${section}`, paragraph(section * 3), paragraph(section * 3 + 1), paragraph(section * 3 + 2));
    parts.push('- první bod\n- druhý bod\n- třetí bod');
    if (section === 2) parts.push('| a | b |\n|---|---|\n| 1 | 2 |\n| 3 | 4 |');
    if (section === 3) parts.push('```js\nfunction hello(name) {\n  return `Ahoj, ${name}!`;\n}\n```');
  }
  return `${parts.join('\n\n')}\n`;
}

// Clicks the document's link (or presses Alt+Left) at t0 and answers the time until the new
// render's first screen has been painted: the step's measure, then a frame after it.
const TIMED_STEP = `(async () => {
  const before = performance.now();
  if (args.step === 'reload') {
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'F5', bubbles: true }));
  } else if (args.step === 'back') {
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowLeft', altKey: true, bubbles: true }));
  } else {
    document.querySelector('#content a').click();
  }
  const firstScreen = () => performance.getEntriesByName('ov-render:first-screen')
    .find((entry) => entry.startTime >= before);
  while (!firstScreen() || document.title !== args.title) await new Promise((r) => requestAnimationFrame(r));
  await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  return performance.now() - before;
})()`;

async function main() {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'ov-bench-links-'));
  process.on('exit', () => rmSync(folder, { recursive: true, force: true }));
  const a = path.join(folder, 'a.md');
  const b = path.join(folder, 'b.md');
  writeFileSync(a, smallDocument('Dokument A', { text: 'Na B', href: 'b.md' }));
  writeFileSync(b, smallDocument('Dokument B', { text: 'Na A', href: 'a.md' }));

  const { session, appPid } = await launchSession([a]);
  try {
    await waitFor(session, `document.title === 'a.md — Markdown Viewer' && Number(document.body.dataset.renderCount || 0) >= 1`);
    const link = [];
    const back = [];
    for (let run = 0; run < RUNS; run += 1) {
      link.push(await evaluate(session, TIMED_STEP, { step: 'link', title: 'b.md — Markdown Viewer' }));
      back.push(await evaluate(session, TIMED_STEP, { step: 'back', title: 'a.md — Markdown Viewer' }));
    }

    const memory = [];
    const sample = (visits) => {
      const { pss, rss, processes } = treeMemory(appPid);
      const byName = Object.fromEntries(processes.map((p) => [`${p.name}:${p.pid}`, round(MiB(p.pss), 1)]));
      memory.push({ visits, pssMiB: round(MiB(pss), 1), rssMiB: round(MiB(rss), 1), byProcess: byName });
    };
    sample(0);
    for (let visit = 1; visit <= VISITS; visit += 1) {
      const title = MEMORY_STEP === 'link' && visit % 2 === 1 ? 'b.md — Markdown Viewer' : 'a.md — Markdown Viewer';
      await evaluate(session, TIMED_STEP, { step: MEMORY_STEP, title });
      if (visit % SAMPLE_EVERY === 0) sample(visit);
    }

    const results = {
      documentBytes: statSync(b).size,
      linkToFirstScreenMs: { median: round(median(link), 1), runs: link.map((ms) => round(ms, 1)) },
      backToFirstScreenMs: { median: round(median(back), 1), runs: back.map((ms) => round(ms, 1)) },
      memoryStep: MEMORY_STEP,
      memory,
    };
    console.log(JSON.stringify(results, null, 2));
    saveResults('links', results);
  } finally {
    await session.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
