// A few of the benchmark's kill trials (bench/kill-trials.mjs runs a thousand): the viewer
// killed at random moments never leaves a settings or window state file that does not parse.

import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { copyFileSync } from 'node:fs';
import { runKillTrials } from './lib/kill-trials.mjs';
import { fixture } from './lib/config.mjs';
import { viewerEnvironment } from './lib/environment.mjs';
import { temporaryFolder } from './lib/processes.mjs';

test('five viewers killed while settings change and the window moves leave whole files', async () => {
  const document = path.join(temporaryFolder('ov-docs-'), 'notes.md');
  copyFileSync(fixture('notes.md'), document);
  const figures = await runKillTrials({ trials: 5, env: await viewerEnvironment(), document });
  assert.equal(figures.trials, 5);
  assert.deepEqual(figures.problems, []);
  assert.equal(figures.damagedFiles, 0);
});
