// The viewer installed with `cmake --install` as a desktop application: a file opened the way
// a file manager opens it (`gio open` through the MIME association and the desktop entry)
// starts the viewer on it, and a second file goes to the same window.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdirSync, readdirSync, readlinkSync, realpathSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { promisify } from 'node:util';
import { BINARY, fixture } from './lib/config.mjs';
import { findWindows, pressIn, windowName } from './lib/desktop.mjs';
import { viewerEnvironment } from './lib/environment.mjs';
import { killQuietly, onProcessExit, pollUntil, temporaryFolder } from './lib/processes.mjs';

const run = promisify(execFile);
const BUILD_DIR = process.env.OV_BUILD_DIR ?? path.dirname(BINARY);
const APP_ID = 'cz.ovmdviewer.Viewer';

/** Ids of every process that runs this executable. */
function processesRunning(executable) {
  const found = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (readlinkSync(`/proc/${entry}/exe`) === executable) found.push(Number(entry));
    } catch {
      // Gone meanwhile, or not ours to inspect.
    }
  }
  return found;
}

test('gio open starts the installed viewer on a file and hands it a second one', async () => {
  const root = temporaryFolder('ov-install-');
  const prefix = path.join(root, 'prefix');
  await run('cmake', ['--install', BUILD_DIR, '--prefix', prefix], { timeout: 60000 });
  // The launcher in bin/ becomes the window program in libexec/ (the same process): the
  // running viewer is the window program.
  const installed = realpathSync(path.join(prefix, 'libexec/ov-md-viewer/ov-md-viewer-window'));
  onProcessExit(() => processesRunning(installed).forEach((pid) => killQuietly(pid)));

  // The user's own MIME association, as a file manager's "Open With" leaves it.
  const dataHome = path.join(root, 'data');
  mkdirSync(path.join(dataHome, 'applications'), { recursive: true });
  writeFileSync(
    path.join(dataHome, 'applications/mimeapps.list'),
    `[Default Applications]\ntext/markdown=${APP_ID}.desktop\ntext/x-markdown=${APP_ID}.desktop\n`,
  );
  const env = await viewerEnvironment({
    extra: {
      XDG_DATA_HOME: dataHome,
      XDG_DATA_DIRS: [path.join(prefix, 'share'), process.env.XDG_DATA_DIRS || '/usr/local/share:/usr/share'].join(':'),
      PATH: `${path.join(prefix, 'bin')}:${process.env.PATH}`,
    },
  });
  const gio = (...args) => run('gio', args, { env, timeout: 15000 });

  const { stdout: association } = await gio('mime', 'text/markdown');
  assert.match(association, new RegExp(`Default application for “text/markdown”: ${APP_ID}\\.desktop`));

  await gio('open', fixture('notes.md'));
  const window = await pollUntil(async () => (await findWindows('^notes\\.md — Markdown Viewer$'))[0], {
    timeout: 20000,
    what: 'the window of the first file',
  });
  const [viewer] = processesRunning(installed);
  assert.ok(viewer, 'the installed viewer runs');

  await gio('open', fixture('headings.md'));
  await pollUntil(async () => (await windowName(window)) === 'headings.md — Markdown Viewer', {
    timeout: 15000,
    what: 'the second file in the same window',
  });
  await pollUntil(async () => processesRunning(installed).length === 1, { what: 'one viewer process' });
  assert.deepEqual(processesRunning(installed), [viewer]);

  await pressIn(window, 'ctrl+q');
  await pollUntil(async () => processesRunning(installed).length === 0, { what: 'the viewer to end' });
});
