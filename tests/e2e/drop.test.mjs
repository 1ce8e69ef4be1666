// Files dragged from another application and dropped on the window: a Markdown document is
// shown (the first of several), a folder or another file gets the notice under the toolbar,
// dropped text changes nothing. The drag is real: another GTK application (ov-drag-source,
// built beside the viewer) offers the files, and xdotool moves the pointer across.

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { BINARY } from './lib/config.mjs';
import { findWindows, xdotool } from './lib/desktop.mjs';
import { viewerEnvironment } from './lib/environment.mjs';
import { onProcessExit, pollUntil, sleep, temporaryFolder } from './lib/processes.mjs';
import { newSession } from './lib/webdriver.mjs';

const SOURCE = path.join(path.dirname(BINARY), 'ov-drag-source');

const folder = temporaryFolder('ov-drop-');
const shown = path.join(folder, 'shown.md');
const first = path.join(folder, 'první.md');
const second = path.join(folder, 'druhý.md');
const picture = path.join(folder, 'obrázek.png');
const subfolder = path.join(folder, 'složka');

describe('files dropped on the window', () => {
  let session;
  let env;

  async function viewerWindowOf() {
    const title = await session.execute('return document.title;');
    return pollUntil(async () => (await findWindows(`^${title.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`, session.appPid))[0], {
      what: 'the viewer window',
    });
  }

  /** Drags what the source offers (its arguments) from its window to the middle of the viewer's. */
  async function drop(args) {
    const source = spawn(SOURCE, args, { env, stdio: 'ignore' });
    const stopHook = onProcessExit(() => source.kill('SIGKILL'));
    try {
      const from = await pollUntil(async () => (await findWindows('^ov-drag-source$', source.pid))[0], {
        what: 'the drag source',
      });
      const to = await viewerWindowOf();
      await sleep(300);
      await xdotool('mousemove', '--window', from, '100', '100');
      await xdotool('mousedown', '1');
      for (const [x, y] of [[110, 110], [130, 120], [60, 100]]) {
        await xdotool('mousemove', '--window', from, String(x), String(y));
        await sleep(50);
      }
      for (const x of [700, 600, 500, 420, 400]) {
        await xdotool('mousemove', '--window', to, String(x), '300');
        await sleep(80);
      }
      await xdotool('mouseup', '1');
      await sleep(300);
    } finally {
      source.kill('SIGTERM');
      stopHook();
    }
  }

  before(async () => {
    mkdirSync(subfolder);
    writeFileSync(shown, '# Zobrazený\n\nText, který se dá vybrat a táhnout.\n');
    writeFileSync(first, '# První\n');
    writeFileSync(second, '# Druhý\n');
    writeFileSync(picture, 'not really a picture');
    env = await viewerEnvironment();
    session = await newSession([shown], env);
    await session.waitFor(`return document.title === 'shown.md — Markdown Viewer' && Number(document.body.dataset.renderCount) >= 1;`);
  });

  after(async () => {
    await session?.close();
  });

  const showsTitle = (name) =>
    session.waitFor(`return document.title === ${JSON.stringify(`${name} — Markdown Viewer`)};`, { what: name });
  const notice = (text) =>
    session.waitFor(`const n = document.getElementById('notice'); return n && !n.classList.contains('hidden') && n.textContent === ${JSON.stringify(text)};`, { what: text });

  test('text of the document is still selected by dragging, and dropping it changes nothing', async () => {
    const window = await viewerWindowOf();
    const place = await session.execute(`const r = document.querySelector('#content p').getBoundingClientRect();
      return { x: Math.round(r.left) + 2, y: Math.round(r.top + r.height / 2), inner: window.innerHeight };`);
    const geometry = await xdotool('getwindowgeometry', window);
    const height = Number(/Geometry: \d+x(\d+)/.exec(geometry)[1]);
    const y = String(place.y + height - place.inner);
    await xdotool('mousemove', '--window', window, String(place.x), y);
    await xdotool('mousedown', '1');
    for (const dx of [20, 60, 120, 160]) {
      await xdotool('mousemove', '--window', window, String(place.x + dx), y);
      await sleep(50);
    }
    await xdotool('mouseup', '1');
    const selected = await session.execute('return window.getSelection().toString();');
    assert.ok(selected.startsWith('Text'), `selected: "${selected}"`);
    // The selection dragged onto the window's lower part and dropped there.
    await xdotool('mousemove', '--window', window, String(place.x + 60), y);
    await xdotool('mousedown', '1');
    for (const dy of [20, 80, 200, 300]) {
      await xdotool('mousemove', '--window', window, String(place.x + 60), String(Number(y) + dy));
      await sleep(60);
    }
    await xdotool('mouseup', '1');
    await sleep(500);
    assert.equal(await session.execute('return document.title;'), 'shown.md — Markdown Viewer');
    assert.equal(await session.execute(`return document.getElementById('notice');`), null);
  });

  test('dropped text changes nothing', async () => {
    await drop(['--text', 'file:///etc/passwd']);
    await sleep(500);
    assert.equal(await session.execute('return document.title;'), 'shown.md — Markdown Viewer');
    assert.equal(await session.execute(`return document.getElementById('notice');`), null);
  });

  test('a folder and a file that is no Markdown document get a notice', async () => {
    await drop([pathToFileURL(picture).href, pathToFileURL(subfolder).href]);
    await notice('Nejde o dokument Markdown: obrázek.png');
    await drop([pathToFileURL(subfolder).href]);
    await notice('Nejde o dokument Markdown: složka');
    assert.equal(await session.execute('return document.title;'), 'shown.md — Markdown Viewer');
  });

  test('the first Markdown document of several dropped is shown', async () => {
    await drop([pathToFileURL(picture).href, pathToFileURL(first).href, pathToFileURL(second).href]);
    await showsTitle('první.md');
  });
});
