// Start-up of the empty viewer (no document: the no-file message): time from exec to the
// page's DOMContentLoaded, and the memory of the whole process tree, median of five runs.
// Cross-check without automation: exec to the window being mapped, found with xdotool.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" node bench/startup.mjs

import { execFile, spawn } from 'node:child_process';
import { once } from 'node:events';
import { promisify } from 'node:util';
import { MiB, bootToWallOffsetMs, median, processStartEpochMs, treeMemory } from './lib/procfs.mjs';
import {
  BINARY,
  domContentLoadedEpochMs,
  launchSession,
  round,
  saveResults,
  sleep,
  viewerEnvironment,
  waitFor,
  waitForDisplay,
} from './lib/viewer.mjs';

const RUNS = Number(process.env.OV_BENCH_RUNS ?? 5);
// Time for deferred work (the diagram library's parse, the settings store) to finish.
const SETTLE_MS = 1000;
const run = promisify(execFile);

async function automatedRun() {
  const { session, appPid, execEpochMs, beforeSession } = await launchSession([]);
  try {
    await waitFor(session, `document.querySelector('#content .viewer-message') !== null`, {
      what: 'the no-file message',
    });
    const dcl = await domContentLoadedEpochMs(session);
    await sleep(SETTLE_MS);
    const memory = treeMemory(appPid);
    return {
      execToDomContentLoadedMs: dcl - execEpochMs,
      requestToDomContentLoadedMs: dcl - beforeSession,
      sessionRequestToExecMs: execEpochMs - beforeSession,
      rssKiB: memory.rss,
      pssKiB: memory.pss,
      processes: memory.processes,
    };
  } finally {
    await session.close();
  }
}

async function windowOf(pid) {
  try {
    const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--all', '--pid', String(pid), '--name', '^Markdown Viewer$']);
    return stdout.trim().split('\n')[0] || null;
  } catch {
    return null; // nothing matches yet
  }
}

/** The viewer as a user starts it: exec to its window being mapped, and the memory then. */
async function directRun() {
  await waitForDisplay();
  const viewer = spawn(BINARY, [], { env: viewerEnvironment(), stdio: ['ignore', 'ignore', 'pipe'] });
  let output = '';
  viewer.stderr.setEncoding('utf8').on('data', (chunk) => (output += chunk));
  const exited = once(viewer, 'exit');
  try {
    const offset = bootToWallOffsetMs();
    const execEpochMs = processStartEpochMs(viewer.pid, offset);
    const deadline = Date.now() + 15000;
    let mappedAt = null;
    while (mappedAt === null && Date.now() < deadline) {
      if ((await windowOf(viewer.pid)) !== null) mappedAt = Date.now();
    }
    if (mappedAt === null) throw new Error(`no window mapped\n${output}`);
    await sleep(SETTLE_MS + 500);
    const memory = treeMemory(viewer.pid);
    return { execToWindowMappedMs: mappedAt - execEpochMs, rssKiB: memory.rss, pssKiB: memory.pss, processes: memory.processes };
  } finally {
    viewer.kill('SIGTERM');
    await Promise.race([exited, sleep(5000)]);
    if (viewer.exitCode === null && viewer.signalCode === null) viewer.kill('SIGKILL');
  }
}

const runs = [];
for (let index = 0; index < RUNS; index++) {
  runs.push(await automatedRun());
  const last = runs.at(-1);
  console.log(
    `run ${index + 1}: exec→DOMContentLoaded ${round(last.execToDomContentLoadedMs)} ms, ` +
      `RSS ${round(MiB(last.rssKiB), 1)} MiB, PSS ${round(MiB(last.pssKiB), 1)} MiB`,
  );
}
const direct = await directRun();

const summary = {
  binary: BINARY,
  runs: RUNS,
  execClock: 'process start time from /proc/<pid>/stat field 22, boot clock synchronised with /proc/uptime',
  medianExecToDomContentLoadedMs: round(median(runs.map((r) => r.execToDomContentLoadedMs))),
  medianRequestToDomContentLoadedMs: round(median(runs.map((r) => r.requestToDomContentLoadedMs))),
  medianSessionRequestToExecMs: round(median(runs.map((r) => r.sessionRequestToExecMs))),
  medianRssMiB: round(MiB(median(runs.map((r) => r.rssKiB))), 1),
  medianPssMiB: round(MiB(median(runs.map((r) => r.pssKiB))), 1),
  perProcessOfLastRun: runs.at(-1).processes.map((p) => ({ name: p.name, rssMiB: round(MiB(p.rss), 1), pssMiB: round(MiB(p.pss), 1) })),
  direct: {
    execToWindowMappedMs: round(direct.execToWindowMappedMs),
    rssMiB: round(MiB(direct.rssKiB), 1),
    pssMiB: round(MiB(direct.pssKiB), 1),
  },
  runsDetail: runs.map(({ processes, ...rest }) => rest),
};
console.log(`
Start-up, empty shell (median of ${RUNS})
  exec → DOMContentLoaded          ${summary.medianExecToDomContentLoadedMs} ms
  POST /session → DOMContentLoaded ${summary.medianRequestToDomContentLoadedMs} ms (of which the driver's spawn ${summary.medianSessionRequestToExecMs} ms)
  process tree RSS / PSS          ${summary.medianRssMiB} / ${summary.medianPssMiB} MiB
  per process (last run)          ${summary.perProcessOfLastRun.map((p) => `${p.name} ${p.rssMiB}/${p.pssMiB}`).join(', ')}
Without automation (one run)
  exec → window mapped (xdotool)  ${summary.direct.execToWindowMappedMs} ms
  process tree RSS / PSS          ${summary.direct.rssMiB} / ${summary.direct.pssMiB} MiB`);
saveResults('startup', summary);
