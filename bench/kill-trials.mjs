// Crash safety of the two per-user files: the viewer is killed with SIGKILL at random moments
// while its settings change and its window moves, and after every kill settings.json and
// .window-state.json must still parse and hold either the old or the new values.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" node bench/kill-trials.mjs [TRIALS]
//
// TRIALS defaults to 1000 (OV_KILL_TRIALS works too). Figures go to bench/out/kill-trials.json.

import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { runKillTrials } from '../tests/e2e/lib/kill-trials.mjs';

export { runKillTrials };

const here = path.dirname(fileURLToPath(import.meta.url));

async function main() {
  if (!process.env.DISPLAY) throw new Error('no DISPLAY: run under xvfb-run (see the head of this file)');
  const trials = Number(process.argv[2] ?? process.env.OV_KILL_TRIALS ?? 1000);
  const documents = mkdtempSync(path.join(os.tmpdir(), 'ov-kill-docs-'));
  const document = path.join(documents, 'kill.md');
  writeFileSync(document, '# Kill trials\n\nA short page whose settings change while the viewer is killed.\n');
  const started = Date.now();
  try {
    const figures = await runKillTrials({ trials, env: process.env, document, log: (line) => console.log(line) });
    figures.seconds = Math.round((Date.now() - started) / 1000);
    console.log(
      `${figures.trials} trials in ${figures.seconds} s: ${figures.damagedFiles} damaged files, ` +
        `${figures.filesChecked} files checked, ${figures.killedDuringQuit} killed while quitting, ${figures.cleanExits} clean exits, ` +
        `${figures.temporaryFilesLeft} temporary files left, ${figures.problems.length} problems`,
    );
    mkdirSync(path.join(here, 'out'), { recursive: true });
    writeFileSync(path.join(here, 'out', 'kill-trials.json'), JSON.stringify(figures, null, 2));
    process.exitCode = figures.damagedFiles === 0 ? 0 : 1;
  } finally {
    rmSync(documents, { recursive: true, force: true });
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) await main();
