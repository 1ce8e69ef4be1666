// Time and memory of a PDF export as the user makes it: Ctrl+E, a path typed into the save
// dialog, Return; timed from Return until the closing message is shown (the page's
// preparation, the engine's printing and the finishing with outline and links), with the
// viewer's resident memory sampled meanwhile. Documents: the peer harness's large.md and a
// generated document of many sections (about 30 pages).
//
//   node bench/export-time.mjs [DOC...]     (it starts its own X server and D-Bus session)
//
// OV_BENCH_RUNS exports per document and build (default 2); OV_BENCH_BINARIES (paths joined
// by ':') compares builds in one run, taking them in turn.

import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { pressIn } from '../tests/e2e/lib/desktop.mjs';
import { exportThroughDialog } from '../tests/e2e/lib/pdf-export.mjs';
import { viewerEnvironment } from '../tests/e2e/lib/environment.mjs';
import { newSession } from '../tests/e2e/lib/webdriver.mjs';
import { sectionedDocument } from '../tests/lib/sectioned-document.mjs';
import { harnessLarge } from './lib/harness-large.mjs';
import { MiB, median, processTree } from './lib/procfs.mjs';
import { BINARY, round, saveResults, waitForFirstRender } from './lib/viewer.mjs';

const RUNS = Number(process.env.OV_BENCH_RUNS ?? 2);
const binaries = process.env.OV_BENCH_BINARIES?.split(':').filter(Boolean);
const folder = mkdtempSync(path.join(os.tmpdir(), 'ov-bench-export-'));
process.on('exit', () => rmSync(folder, { recursive: true, force: true }));

function documents() {
  if (process.argv.length > 2) return process.argv.slice(2);
  const sectioned = path.join(folder, 'sections.md');
  writeFileSync(sectioned, sectionedDocument(80));
  return [sectioned, harnessLarge()];
}

/** Resident kB of the viewer's processes, from their status alone: cheap enough to sample. */
function residentKb(root) {
  let total = 0;
  for (const { pid } of processTree(root)) {
    try {
      total += Number(readFileSync(`/proc/${pid}/status`, 'utf8').match(/^VmRSS:\s+(\d+)/m)?.[1] ?? 0);
    } catch {
      // Ended meanwhile.
    }
  }
  return total;
}

/** One export of `file`: seconds from Return to the message, peak MiB. */
async function exportOnce(file, target) {
  // The end-to-end tests' own X server: the dialogs are found and keyed there.
  const session = await newSession([file], await viewerEnvironment(), { waitForPage: false, scriptTimeout: 600000 });
  const appPid = session.appPid;
  try {
    await waitForFirstRender(session);
    let peak = 0;
    const { message, seconds } = await exportThroughDialog(session, target, {
      timeout: 600000,
      whileWaiting: () => {
        peak = Math.max(peak, residentKb(appPid));
      },
    });
    await pressIn(message, 'Return');
    if (!existsSync(target)) throw new Error(`no PDF from ${BINARY}`);
    return { seconds, peakMiB: MiB(peak) };
  } finally {
    await session.close();
    rmSync(target, { force: true });
  }
}

/** One export by the build `binary`, in a process of its own (the build is chosen at start). */
function exportBy(binary, file) {
  if (!binaries) return exportOnce(file, path.join(folder, 'out.pdf'));
  const out = path.join(folder, 'figures.json');
  execFileSync(process.execPath, [fileURLToPath(import.meta.url), file], {
    env: { ...process.env, OV_BINARY: binary, OV_BENCH_EXPORT_OUT: out, OV_BENCH_BINARIES: '' },
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  return JSON.parse(readFileSync(out, 'utf8'));
}

if (process.env.OV_BENCH_EXPORT_OUT) {
  writeFileSync(process.env.OV_BENCH_EXPORT_OUT, JSON.stringify(await exportOnce(process.argv[2], path.join(folder, 'out.pdf'))));
  process.exit(0);
}

const builds = binaries ?? [BINARY];
const results = [];
for (const file of documents()) {
  const runs = builds.map(() => []);
  for (let run = 0; run < RUNS; run++) {
    for (const [i, binary] of builds.entries()) runs[i].push(await exportBy(binary, file));
  }
  for (const [i, binary] of builds.entries()) {
    const summary = {
      document: path.basename(file),
      binary,
      runs: RUNS,
      seconds: round(median(runs[i].map((r) => r.seconds)), 2),
      peakMiB: round(median(runs[i].map((r) => r.peakMiB))),
    };
    results.push(summary);
    console.log(`${summary.document} [${binary}]: export ${summary.seconds} s, peak ${summary.peakMiB} MiB (median of ${RUNS})`);
  }
}
saveResults('export-time', results);
