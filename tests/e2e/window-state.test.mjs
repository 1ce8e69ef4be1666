// The window's place and size in .window-state.json: kept through a restart, and a damaged
// or absurd file leaving the window at its default place and size.

import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { launchViewer, pressIn, xdotool } from './lib/desktop.mjs';
import { viewerEnvironment } from './lib/environment.mjs';
import { pollUntil, temporaryFolder } from './lib/processes.mjs';

const FOLDER = 'cz.ovmdviewer.Viewer';

function stateFile(configHome) {
  return path.join(configHome, FOLDER, '.window-state.json');
}

/** The window's place and size as the X server has them. */
async function geometry(window) {
  const text = await xdotool('getwindowgeometry', window);
  const [, x, y] = text.match(/Position: (-?\d+),(-?\d+)/);
  const [, width, height] = text.match(/Geometry: (\d+)x(\d+)/);
  return { x: Number(x), y: Number(y), width: Number(width), height: Number(height) };
}

async function start(configHome) {
  const viewer = launchViewer([], await viewerEnvironment({ configHome }));
  const window = await viewer.mainWindow();
  return { viewer, window };
}

async function quit({ viewer, window }) {
  await pressIn(window, 'ctrl+q');
  assert.deepEqual(await viewer.exited(), { code: 0, signal: null }, viewer.output);
  await viewer.stop();
}

test('a window moved and resized comes back at the same place and size', async () => {
  const configHome = temporaryFolder('ov-config-');
  const first = await start(configHome);
  try {
    await xdotool('windowmove', '--sync', first.window, '150', '120');
    await xdotool('windowsize', '--sync', first.window, '700', '500');
    const wanted = { x: 150, y: 120, width: 700, height: 500 };
    await pollUntil(async () => JSON.stringify(await geometry(first.window)) === JSON.stringify(wanted), {
      what: 'the moved and resized window',
    });
    await quit(first);
  } finally {
    await first.viewer.stop();
  }
  const saved = JSON.parse(readFileSync(stateFile(configHome), 'utf8'));
  assert.deepEqual(
    Object.keys(saved.main),
    ['width', 'height', 'x', 'y', 'prev_x', 'prev_y', 'maximized', 'visible', 'decorated', 'fullscreen'],
  );
  assert.deepEqual(
    { width: saved.main.width, height: saved.main.height, x: saved.main.x, y: saved.main.y },
    { width: 700, height: 500, x: 150, y: 120 },
  );

  const second = await start(configHome);
  try {
    assert.deepEqual(await geometry(second.window), { x: 150, y: 120, width: 700, height: 500 });
    // The restore itself is not taken for a move by the user: the file is the same after.
    await quit(second);
    assert.deepEqual(JSON.parse(readFileSync(stateFile(configHome), 'utf8')).main, saved.main);
  } finally {
    await second.viewer.stop();
  }
});

const entry = (members) => JSON.stringify({
  main: {
    width: 640, height: 480, x: 10, y: 10, prev_x: 0, prev_y: 0,
    maximized: false, visible: true, decorated: true, fullscreen: false, ...members,
  },
});

// Each file is not the viewer's to use: the window opens at its default size.
const unusable = [
  ['not JSON', '{"main": {"width": 640,'],
  ['a member missing', JSON.stringify({ main: { width: 640, height: 480 } })],
  ['a negative size', entry({ width: -640 })],
  ['a size beyond 32 bits', entry({ width: 1e12 })],
  ['a position beyond 32 bits', entry({ x: -3000000000 })],
  ['a fractional size', entry({ height: 480.5 })],
  ['the window given twice', `{"main": ${entry({}).slice(8, -1)}, "main": ${entry({}).slice(8, -1)}}`],
];

test('a damaged window state file gives the default 1000 × 760', async () => {
  for (const [what, text] of unusable) {
    const configHome = temporaryFolder('ov-config-');
    mkdirSync(path.join(configHome, FOLDER));
    writeFileSync(stateFile(configHome), text);
    const viewer = await start(configHome);
    try {
      const { width, height } = await geometry(viewer.window);
      assert.deepEqual({ width, height }, { width: 1000, height: 760 }, what);
      await quit(viewer);
      // Replaced by a whole entry of the window as it was.
      assert.equal(JSON.parse(readFileSync(stateFile(configHome), 'utf8')).main.width, 1000, what);
    } finally {
      await viewer.viewer.stop();
    }
  }
});

test('a saved size larger than the screen is cut to it; a place off every screen is not used', async () => {
  const cases = [
    ['huge size', entry({ width: 4294967295, height: 4294967295 }), (g) => g.width <= 1280 && g.height <= 1024],
    ['far off the screen', entry({ x: -2000000000, y: 2000000000 }), (g) => g.x >= 0 && g.x < 1280 && g.y >= 0 && g.y < 1024],
  ];
  for (const [what, text, fits] of cases) {
    const configHome = temporaryFolder('ov-config-');
    mkdirSync(path.join(configHome, FOLDER));
    writeFileSync(stateFile(configHome), text);
    const viewer = await start(configHome);
    try {
      const shown = await geometry(viewer.window);
      assert.ok(fits(shown), `${what}: ${JSON.stringify(shown)}`);
      await quit(viewer);
    } finally {
      await viewer.viewer.stop();
    }
  }
});
