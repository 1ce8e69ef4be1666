// The page's settings in settings.json: written shortly after a change, kept through a
// restart and through a quit right after a change, other keys left alone, a damaged file
// taken as defaults and then replaced.

import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fixture } from './lib/config.mjs';
import { viewerEnvironment } from './lib/environment.mjs';
import { isAlive, pollUntil, temporaryFolder } from './lib/processes.mjs';
import { Key, newSession } from './lib/webdriver.mjs';

const FOLDER = 'cz.ovmdviewer.Viewer';

function settingsFile(configHome) {
  return path.join(configHome, FOLDER, 'settings.json');
}

function readSettings(configHome) {
  return JSON.parse(readFileSync(settingsFile(configHome), 'utf8'));
}

/** Waits until settings.json holds these values (a generous deadline, no timing asserted). */
function settingsHold(configHome, expected, timeout = 3000) {
  return pollUntil(
    () => {
      const settings = readSettings(configHome);
      return Object.entries(expected).every(([key, value]) => settings[key] === value) && settings;
    },
    { timeout, what: `settings.json to hold ${JSON.stringify(expected)}` },
  );
}

async function launch(configHome, files = [fixture('notes.md')]) {
  const session = await newSession(files, await viewerEnvironment({ configHome }));
  if (files.length > 0) await session.waitForRender(1);
  return session;
}

function pageSettings(session) {
  return session.execute(`return {
    dark: document.documentElement.classList.contains('dark'),
    zoom: document.getElementById('content').style.zoom,
    toc: !document.getElementById('toc-panel').classList.contains('hidden'),
  };`);
}

test('Ctrl+D, Ctrl++ three times and Ctrl+T reach settings.json and come back after a restart', async () => {
  const configHome = temporaryFolder('ov-config-');
  let session = await launch(configHome);
  try {
    await session.press(Key.Control, 'd');
    for (let i = 0; i < 3; i += 1) await session.press(Key.Control, '+');
    await session.press(Key.Control, 't');
    const written = await settingsHold(configHome, { darkMode: true, zoomLevel: 1.3, tocVisible: true });
    assert.deepEqual(Object.keys(written).sort(), ['darkMode', 'tocVisible', 'zoomLevel']);
    // The file's own format: two spaces, no line feed at the end.
    assert.match(readFileSync(settingsFile(configHome), 'utf8'), /^\{\n {2}"\w+": [^\n]+,\n[^]*\}$/);
  } finally {
    await session.close();
  }

  session = await launch(configHome);
  try {
    assert.deepEqual(await pageSettings(session), { dark: true, zoom: '1.3', toc: true });
  } finally {
    await session.close();
  }
});

test('a change made just before the window closes is kept', async () => {
  const configHome = temporaryFolder('ov-config-');
  const session = await launch(configHome);
  try {
    const pid = session.appPid;
    await session.press(Key.Control, 'd');
    // The store's write is still waiting for its delay when the window goes.
    await session.execute('ovBridge.window.current().close(); return true;').catch(() => {});
    await pollUntil(() => !isAlive(pid), { what: 'the viewer to exit after its window closed' });
  } finally {
    await session.close();
  }
  assert.equal(readSettings(configHome).darkMode, true);
});

test('keys the page does not know survive its writes; a first run writes "{}" at exit', async () => {
  const configHome = temporaryFolder('ov-config-');
  mkdirSync(path.join(configHome, FOLDER));
  writeFileSync(settingsFile(configHome), '{"windowOpacity": 0.75, "recent": ["a.md", "b.md"], "zoomLevel": 1.5}');
  let session = await launch(configHome);
  try {
    assert.equal((await pageSettings(session)).zoom, '1.5');
    await session.press(Key.Control, 'd');
    await settingsHold(configHome, { darkMode: true });
    assert.deepEqual(readSettings(configHome), {
      windowOpacity: 0.75,
      recent: ['a.md', 'b.md'],
      zoomLevel: 1.5,
      darkMode: true,
    });
  } finally {
    await session.close();
  }

  const fresh = temporaryFolder('ov-config-');
  session = await launch(fresh, []);
  await session.close();
  assert.equal(readFileSync(settingsFile(fresh), 'utf8'), '{}');
});

test('a damaged settings file gives the defaults and is replaced by the next write', async () => {
  const damaged = ['{"darkMode": true, "zoomLevel": 2', '[true, 1.5]', '"darkMode"', '\u0000\u00ff{'];
  for (const text of damaged) {
    const configHome = temporaryFolder('ov-config-');
    mkdirSync(path.join(configHome, FOLDER));
    writeFileSync(settingsFile(configHome), text);
    const session = await launch(configHome);
    try {
      assert.deepEqual(await pageSettings(session), { dark: false, zoom: '1', toc: false }, text);
      await session.press(Key.Control, 't');
      const written = await settingsHold(configHome, { tocVisible: true });
      assert.deepEqual(written, { tocVisible: true }, text);
    } finally {
      await session.close();
    }
  }
});
