// The application shell: the window as it opens, the page's security policy, closing,
// and handing a file to a viewer that already runs.

import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { fixture } from './lib/config.mjs';
import { findWindows, launchViewer, pressIn, xdotool } from './lib/desktop.mjs';
import { viewerEnvironment } from './lib/environment.mjs';
import { newSession } from './lib/webdriver.mjs';

test('a fresh window is titled "Markdown Viewer", 1000×760 inside, with the shell elements', async () => {
  const session = await newSession([]);
  try {
    await session.waitFor('return document.querySelector("#content .viewer-message") !== null;');
    assert.equal(await session.title(), 'Markdown Viewer');
    assert.deepEqual(await session.settle('ovBridge.window.current().title()'), { ok: 'Markdown Viewer' });
    assert.deepEqual(await session.settle('ovBridge.window.current().innerSize()'), {
      ok: { width: 1000, height: 760 },
    });

    // The X server's view of the same window (no window manager, so no frame around it).
    const [app] = session.driver.appProcesses();
    const [window] = await findWindows('^Markdown Viewer$', app);
    assert.match(await xdotool('getwindowgeometry', window), /Geometry: 1000x760/);

    const shell = await session.execute(`
      const hidden = (id) => document.getElementById(id).classList.contains('hidden')
        && getComputedStyle(document.getElementById(id)).display === 'none';
      return {
        actions: [...document.querySelectorAll('#toolbar button')].map((b) => b.dataset.action),
        separators: document.querySelectorAll('#toolbar .toolbar-sep').length,
        tocHidden: hidden('toc-panel'),
        searchHidden: hidden('search-bar'),
        content: document.getElementById('content') !== null,
      };`);
    assert.deepEqual(shell, {
      actions: ['toggleToc', 'openSearch', 'toggleDarkMode', 'zoomOut', 'zoomIn', 'reload', 'print', 'exportPdf'],
      separators: 4,
      tocHidden: true,
      searchHidden: true,
      content: true,
    });
  } finally {
    await session.close();
  }
});

test('a script element and an onerror attribute in the document do not run; its text renders', async () => {
  const session = await newSession([fixture('unsafe.md')]);
  try {
    await session.waitForRender(1);
    // The image points at a file that does not exist, so its error event has fired once
    // the image is complete and empty.
    await session.waitFor(`
      const image = document.querySelector('#content img');
      return image.complete && image.naturalWidth === 0;`);
    const page = await session.execute(`return {
      script: typeof window.__pwned,
      onerror: typeof window.__pwned2,
      text: document.getElementById('content').innerText,
    };`);
    assert.equal(page.script, 'undefined');
    assert.equal(page.onerror, 'undefined');
    assert.match(page.text, /The visible text stays\./);
    assert.match(page.text, /The text after the image stays too\./);
  } finally {
    await session.close();
  }
});

test('closing the window ends the process with status 0', async () => {
  const viewer = launchViewer([], await viewerEnvironment());
  try {
    const window = await viewer.mainWindow('^Markdown Viewer$');
    await pressIn(window, 'ctrl+q');
    assert.deepEqual(await viewer.exited(), { code: 0, signal: null });
  } finally {
    await viewer.stop();
  }
});

// The launcher hands files over with D-Bus alone: no display is opened for it, and a name
// is read from the second launch's own folder.
test('a second launch without a display hands a relative name to the running viewer', async () => {
  const env = await viewerEnvironment();
  const first = launchViewer([], env);
  try {
    const window = await first.mainWindow('^Markdown Viewer$');
    const { DISPLAY, WAYLAND_DISPLAY, ...withoutDisplay } = env;
    const second = launchViewer(['notes.md'], withoutDisplay, { cwd: path.dirname(fixture('notes.md')) });
    assert.deepEqual(await second.exited(), { code: 0, signal: null }, second.output);
    await first.waitForTitle(window, 'notes.md — Markdown Viewer');
    await pressIn(window, 'ctrl+q');
    assert.deepEqual(await first.exited(), { code: 0, signal: null });
  } finally {
    await first.stop();
  }
});

test('a second launch with a file exits 0 and the running viewer shows the file', async () => {
  const env = await viewerEnvironment();
  const first = launchViewer([], env);
  try {
    const window = await first.mainWindow('^Markdown Viewer$');
    // The name needs percent-decoding on its way: a space and a Czech letter.
    const second = launchViewer([fixture('my file č.md')], env);
    assert.deepEqual(await second.exited(), { code: 0, signal: null });
    await first.waitForTitle(window, 'my file č.md — Markdown Viewer');
    await pressIn(window, 'ctrl+q');
    assert.deepEqual(await first.exited(), { code: 0, signal: null });
  } finally {
    await first.stop();
  }
});

test('F7 turns the text caret on and off: with it, Shift+Home selects from where the text was clicked', async () => {
  const session = await newSession([fixture('notes.md')]);
  try {
    await session.waitForRender(1);
    const [window] = await findWindows(' — Markdown Viewer$', session.appPid);
    const paragraph = await session.execute(`return document.querySelector('#content p');`);
    const selectedAfterClick = async () => {
      await session.execute('getSelection().removeAllRanges();');
      await session.click(paragraph['element-6066-11e4-a52e-4f735466cecf']);
      await pressIn(window, 'shift+Home');
      return session.execute('return getSelection().toString();');
    };
    assert.equal(await selectedAfterClick(), '', 'without the caret, Shift+Home selects nothing');
    await pressIn(window, 'F7');
    assert.notEqual(await selectedAfterClick(), '', 'with the caret, Shift+Home selects to the line start');
    await pressIn(window, 'F7');
    assert.equal(await selectedAfterClick(), '', 'F7 again turns the caret off');
  } finally {
    await session.close();
  }
});
