// The command line as a terminal sees it: options answered without a display, usage errors,
// "--" before a file name that starts with "-", and a file that does not exist.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { copyFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { promisify } from 'node:util';
import { BINARY, fixture } from './lib/config.mjs';
import { launchViewer, pressIn } from './lib/desktop.mjs';
import { viewerEnvironment } from './lib/environment.mjs';
import { temporaryFolder } from './lib/processes.mjs';
import { newSession } from './lib/webdriver.mjs';

const runFile = promisify(execFile);

/** Runs the binary with no display and no session bus; answers {code, stdout, stderr}. */
async function runBare(args) {
  const env = { ...process.env, XDG_CONFIG_HOME: temporaryFolder('ov-config-') };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  env.DBUS_SESSION_BUS_ADDRESS = 'unix:path=/nonexistent';
  try {
    const { stdout, stderr } = await runFile(BINARY, args, { env, timeout: 10000 });
    return { code: 0, stdout, stderr };
  } catch (error) {
    if (typeof error.code !== 'number') throw error;
    return { code: error.code, stdout: error.stdout, stderr: error.stderr };
  }
}

const usage = /^Usage: ov-md-viewer \[OPTION\]\.\.\. \[FILE\]\n/;

const table = [
  { args: ['--help'], code: 0, stdout: usage, stderr: /^$/ },
  { args: ['-h', 'notes.md'], code: 0, stdout: usage, stderr: /^$/ },
  { args: ['--version'], code: 0, stdout: /^ov-md-viewer 0\.1\.3\n$/, stderr: /^$/ },
  {
    args: ['--bogus', 'notes.md'],
    code: 2,
    stdout: /^$/,
    stderr: /^ov-md-viewer: unknown option '--bogus'\nUsage: ov-md-viewer /,
  },
  { args: ['-x.md'], code: 2, stdout: /^$/, stderr: /^ov-md-viewer: unknown option '-x\.md'\nUsage: / },
];

for (const { args, code, stdout, stderr } of table) {
  test(`without a display, ${args.join(' ')} exits ${code} with its text`, async () => {
    const result = await runBare(args);
    assert.equal(result.code, code, result.stderr);
    assert.match(result.stdout, stdout);
    assert.match(result.stderr, stderr);
  });
}

test('"--" makes a name that starts with "-" a file, and the viewer shows it', async () => {
  const folder = temporaryFolder('ov-dash-');
  copyFileSync(fixture('notes.md'), path.join(folder, '-notes.md'));
  const viewer = launchViewer(['--', '-notes.md'], await viewerEnvironment(), { cwd: folder });
  try {
    const window = await viewer.mainWindow('^-notes\\.md — Markdown Viewer$');
    await pressIn(window, 'ctrl+q');
    assert.deepEqual(await viewer.exited(), { code: 0, signal: null });
  } finally {
    await viewer.stop();
  }
});

test('a file that does not exist opens the viewer with the no-file message', async () => {
  const session = await newSession([path.join(temporaryFolder(), 'missing.md')]);
  try {
    await session.waitFor('return document.querySelector("#content .viewer-message") !== null;');
    assert.equal(await session.title(), 'Markdown Viewer');
    assert.match(
      await session.execute('return document.querySelector("#content .viewer-message").innerText;'),
      /Žádný soubor/,
    );
  } finally {
    await session.close();
  }
});
