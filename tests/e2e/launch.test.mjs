// Files named by launch arguments as a file manager passes them: local file: URIs.

import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { fixture } from './lib/config.mjs';
import { launchViewer, pressIn } from './lib/desktop.mjs';
import { viewerEnvironment } from './lib/environment.mjs';
import { Key, newSession } from './lib/webdriver.mjs';
import { temporaryFolder } from './lib/processes.mjs';

// "file:///…/my%20file%20%C4%8D.md": a space and a Czech letter, percent-encoded.
const uriOf = (name) => pathToFileURL(fixture(name)).href;

test('a launch with a file URI shows the file', async () => {
  const session = await newSession([uriOf('my file č.md')]);
  try {
    await session.waitForRender(1);
    assert.equal(await session.title(), 'my file č.md — Markdown Viewer');
  } finally {
    await session.close();
  }
});

test('the launch document, converted while the window starts, shows as the page converts it on a reload', async () => {
  const trace = path.join(temporaryFolder('ov-trace-'), 'trace.txt');
  const env = await viewerEnvironment({ extra: { OV_TRACE_STARTUP: trace } });
  const session = await newSession([fixture('github.md')], env);
  const content = `return document.getElementById('content').innerHTML;`;
  try {
    await session.waitForRender(1);
    const launched = await session.execute(content);
    assert.match(readFileSync(trace, 'utf8'), / launch-conversion taken\n/);
    await session.press(Key.F5);
    await session.waitForRender(2);
    assert.equal(await session.execute(content), launched);
  } finally {
    await session.close();
  }
});

// With a runtime folder the running viewer holds its lock there, and a launch that finds the
// lock held asks the bus; without one every launch asks the bus.
for (const runtimeFolder of [false, true]) {
  test(`a second launch with a file URI hands the file to the running viewer (${runtimeFolder ? 'with' : 'without'} a runtime folder)`, async () => {
    const runtime = runtimeFolder ? temporaryFolder('ov-runtime-') : null;
    const env = await viewerEnvironment({ extra: runtime ? { XDG_RUNTIME_DIR: runtime } : {} });
    if (!runtime) delete env.XDG_RUNTIME_DIR;
    const locks = () => (runtime ? readdirSync(runtime).filter((name) => name.endsWith('.lock')) : []);
    const first = launchViewer([], env);
    try {
      const window = await first.mainWindow('^Markdown Viewer$');
      assert.equal(locks().length, runtime ? 1 : 0);
      const second = launchViewer([uriOf('notes.md')], env);
      assert.deepEqual(await second.exited(), { code: 0, signal: null });
      await first.waitForTitle(window, 'notes.md — Markdown Viewer');
      await pressIn(window, 'ctrl+q');
      assert.deepEqual(await first.exited(), { code: 0, signal: null });
      assert.deepEqual(locks(), [], 'the lock goes with the viewer');
    } finally {
      await first.stop();
    }
  });
}
