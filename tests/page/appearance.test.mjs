// Zoom rounding and bounds, settings fallbacks, and the contents panel's sizes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { normalizeZoom } from '../../page/src/appearance.js';
import { clampZoom, settingOrDefault } from '../../page/src/settings.js';
import { dragWidth, toolbarHeight } from '../../page/src/toc.js';

test('zoom is rounded to tenths and bounded to 0.5 ... 3.0', () => {
  const cases = [
    [1.1 + 0.1, 1.2],
    [2.9 + 0.1, 3.0],
    [3.0 + 0.1, 3.0],
    [0.5 - 0.1, 0.5],
    [1.25 + 0.1, 1.4],
    [1.05, 1.1],
    [0.94, 0.9],
    [5, 3.0],
    [0.2, 0.5],
  ];
  for (const [level, expected] of cases) assert.equal(normalizeZoom(level), expected, String(level));
});

test('zoom steps from 1.0 land exactly on tenths', () => {
  let level = 1.0;
  for (let i = 0; i < 3; i++) level = normalizeZoom(level + 0.1);
  assert.equal(level, 1.3);
  const upSteps = [];
  for (level = 1.0; level < 3.0; ) upSteps.push((level = normalizeZoom(level + 0.1)));
  assert.equal(upSteps.length, 20);
  let downSteps = 0;
  for (level = 1.0; level > 0.5; downSteps++) level = normalizeZoom(level - 0.1);
  assert.equal(downSteps, 5);
});

test('stored zoom is bounded but not rounded at start-up', () => {
  assert.equal(clampZoom(5), 3.0);
  assert.equal(clampZoom(0.2), 0.5);
  assert.equal(clampZoom(1.25), 1.25);
});

test('only null or a missing value falls back to the default', () => {
  assert.equal(settingOrDefault(undefined, 200), 200);
  assert.equal(settingOrDefault(null, 200), 200);
  assert.equal(settingOrDefault(false, true), false);
  assert.equal(settingOrDefault(0, 1), 0);
  assert.equal(settingOrDefault(1000, 200), 1000);
});

test('toolbar height comes from --toolbar-h, 42 when it gives no number', () => {
  const cases = [['42px', 42], [' 50px', 50], ['', 42], ['0px', 42], ['auto', 42]];
  for (const [value, height] of cases) assert.equal(toolbarHeight(value), height, value);
});

test('dragging limits the panel width to 120 ... 500', () => {
  const cases = [[80, 120], [120, 120], [300, 300], [500, 500], [900, 500]];
  for (const [x, width] of cases) assert.equal(dragWidth(x), width, String(x));
});
