// Blocks hidden below the view while diagrams join the content are hidden by their own
// style attribute, which keeps what the block's markup declared and gets it back after.
import { test } from 'node:test';
import assert from 'node:assert/strict';

globalThis.document ??= { body: {}, documentElement: {} };
const { hiddenStyle, nextStepCost } = await import('../../page/src/hidden-below.js');

test("a hidden block's style attribute keeps the block's own declarations before the hiding one", () => {
  for (const [own, hidden] of [
    [null, 'display: none !important;'],
    ['', 'display: none !important;'],
    ['color: red', 'color: red; display: none !important;'],
    ['color: red;', 'color: red; display: none !important;'],
    ['  display: grid !important ;  ', 'display: grid !important ; display: none !important;'],
  ]) {
    assert.equal(hiddenStyle(own), hidden, JSON.stringify(own));
  }
});

test('a step of bringing blocks back grows or shrinks toward a quarter of a second, at most twofold', () => {
  for (const [cost, stepMs, next] of [
    [100_000, 250, 100_000],
    [100_000, 125, 200_000],
    [100_000, 10, 200_000],
    [100_000, 0, 200_000],
    [100_000, 500, 50_000],
    [100_000, 5000, 50_000],
    [100_000, 200, 125_000],
  ]) {
    assert.equal(nextStepCost(cost, stepMs), next, `${cost} after ${stepMs} ms`);
  }
});
