// Damaged surroundings of the per-user files: the viewer starts with its defaults, shows no
// error dialog, does not crash, and leaves alone what it could not read as its own.

import assert from 'node:assert/strict';
import { chmodSync, mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fixture } from './lib/config.mjs';
import { findWindows } from './lib/desktop.mjs';
import { viewerEnvironment } from './lib/environment.mjs';
import { temporaryFolder } from './lib/processes.mjs';
import { Key, newSession } from './lib/webdriver.mjs';

const FOLDER = 'cz.ovmdviewer.Viewer';
const FAULT_OUTPUT = /AddressSanitizer|runtime error|LeakSanitizer|CRITICAL|Segmentation|Aborted/;
const root = process.getuid() === 0;

/** Each case prepares a config home and answers the environment changes and a final check. */
const cases = [
  {
    what: 'an unwritable per-user folder',
    skip: root && 'root writes through permissions',
    prepare(home) {
      const folder = path.join(home, FOLDER);
      mkdirSync(folder);
      writeFileSync(path.join(folder, 'settings.json'), '{"tocWidth": 300}');
      chmodSync(folder, 0o555);
      return {
        expected: { dark: false, zoom: '1', toc: false },
        check: () => assert.equal(readFileSync(path.join(folder, 'settings.json'), 'utf8'), '{"tocWidth": 300}'),
        cleanup: () => chmodSync(folder, 0o755),
      };
    },
  },
  {
    what: 'a per-user folder that cannot be made (on a read-only system folder)',
    prepare() {
      return { env: { XDG_CONFIG_HOME: '/proc/1' }, check: () => {} };
    },
  },
  {
    what: 'neither HOME nor XDG_CONFIG_HOME',
    prepare() {
      return { env: { XDG_CONFIG_HOME: undefined, HOME: undefined }, check: () => {} };
    },
  },
  {
    what: 'settings.json that is a folder',
    prepare(home) {
      const file = path.join(home, FOLDER, 'settings.json');
      mkdirSync(file, { recursive: true });
      writeFileSync(path.join(file, 'inside.txt'), 'kept');
      return {
        check: () => {
          assert.ok(statSync(file).isDirectory());
          assert.equal(readFileSync(path.join(file, 'inside.txt'), 'utf8'), 'kept');
        },
      };
    },
  },
  {
    what: 'a per-user folder that is a file',
    prepare(home) {
      const file = path.join(home, FOLDER);
      writeFileSync(file, 'not a folder');
      return { check: () => assert.equal(readFileSync(file, 'utf8'), 'not a folder') };
    },
  },
  {
    what: 'a window state file with huge and negative numbers',
    prepare(home) {
      mkdirSync(path.join(home, FOLDER));
      const state = path.join(home, FOLDER, '.window-state.json');
      writeFileSync(
        state,
        '{"main": {"width": -5, "height": 99999999999999, "x": -1e300, "y": 4e9, "prev_x": 0, "prev_y": 0, ' +
          '"maximized": false, "visible": true, "decorated": true, "fullscreen": false}}',
      );
      return {
        size: { width: 1000, height: 760 },
        check: () => assert.equal(JSON.parse(readFileSync(state, 'utf8')).main.width, 1000),
      };
    },
  },
];

for (const testCase of cases) {
  test(`${testCase.what}: defaults, no dialog, no crash, nothing readable overwritten`, { skip: testCase.skip }, async () => {
    const home = temporaryFolder('ov-config-');
    const { env = {}, expected, size, check, cleanup } = testCase.prepare(home);
    const environment = await viewerEnvironment({ configHome: home });
    for (const [name, value] of Object.entries(env)) {
      if (value === undefined) delete environment[name];
      else environment[name] = value;
    }
    const session = await newSession([fixture('notes.md')], environment);
    try {
      await session.waitForRender(1);
      const shown = await session.execute(`return {
        dark: document.documentElement.classList.contains('dark'),
        zoom: document.getElementById('content').style.zoom,
        toc: !document.getElementById('toc-panel').classList.contains('hidden'),
      };`);
      assert.deepEqual(shown, expected ?? { dark: false, zoom: '1', toc: false });
      if (size) assert.deepEqual(await session.settle('ovBridge.window.current().innerSize()'), { ok: size });
      // A change tries the write that cannot be done; it stays quiet.
      await session.press(Key.Control, 'd');
      await session.waitFor('return document.documentElement.classList.contains("dark");');
      const pid = session.appPid;
      assert.equal((await findWindows('.', pid)).length, 1, 'another window opened');
    } finally {
      await session.close();
    }
    assert.doesNotMatch(session.output, FAULT_OUTPUT);
    try {
      check();
    } finally {
      cleanup?.();
    }
  });
}
