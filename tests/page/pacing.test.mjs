// The page's sliced loops share their time with the page through one pacer. Observed on a
// loop of work items run against a clock of its own, with page turns of given lengths.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { nextStepSize, pacer } from '../../page/src/pacing.js';

/**
 * Runs `items` work items of `itemMs` each through a pacer, the page's turn between slices
 * taking `turnMs(n)` for the n-th turn. Answers each slice's work time and the turn before it.
 */
function runLoop(rule, { items, itemMs, turnMs }) {
  let clock = 0;
  const pace = pacer(rule, () => clock);
  const slices = [{ turn: 0, work: 0 }];
  return (async () => {
    for (let i = 0; i < items; i++) {
      if (pace.due()) {
        const turn = turnMs(slices.length - 1);
        await pace.pause(async () => {
          clock += turn;
        });
        slices.push({ turn, work: 0 });
      }
      clock += itemMs;
      slices.at(-1).work += itemMs;
    }
    return slices;
  })();
}

test("the diagrams' batches: each at least a second, and the page's turns cost at most a quarter of the drawing", async () => {
  for (const turn of [0, 100, 400, 3000]) {
    const slices = await runLoop({ shortestMs: 1000, perPause: 4 }, { items: 400, itemMs: 50, turnMs: () => turn });
    const full = slices.slice(0, -1);
    assert.ok(full.length > 1, `${slices.length} slices`);
    for (const { work } of full) assert.ok(work >= 1000, `a batch of ${work} ms after turns of ${turn} ms`);
    const turns = full.reduce((sum, slice) => sum + slice.turn, 0);
    const work = full.reduce((sum, slice) => sum + slice.work, 0);
    assert.ok(turns <= work / 4, `turns of ${turns} ms for ${work} ms of drawing`);
  }
});

test('a slice never outlasts the longest, whatever the turns cost', async () => {
  const slices = await runLoop({ shortestMs: 12, longestMs: 12 }, { items: 1000, itemMs: 1, turnMs: (n) => (n % 2 ? 500 : 0) });
  assert.ok(slices.length > 50);
  for (const { work } of slices) assert.ok(work <= 12, `a slice of ${work} ms`);
});

test('steps sized toward a target time reach it, growing or shrinking at most twofold a step', () => {
  for (const [start, msPerUnit] of [[1000, 0.01], [1000, 1], [100_000, 0.0001]]) {
    let size = start;
    const target = 250;
    for (let step = 0; step < 30; step++) {
      const next = nextStepSize(size, size * msPerUnit, target);
      assert.ok(next <= 2 * size && next >= size / 2 - 1, `${size} to ${next}`);
      size = next;
    }
    assert.ok(Math.abs(size * msPerUnit - target) <= target * 0.05, `steps of ${size * msPerUnit} ms from ${start}`);
  }
});

test('a turn the page had some other way starts a slice as long as the last one, not a short one', async () => {
  let clock = 0;
  const pace = pacer({ shortestMs: 40, longestMs: 200, perPause: 2 }, () => clock);
  clock = 40;
  assert.ok(pace.due());
  await pace.pause(async () => {
    clock += 60; // a slow layout: the next slice is twice as long
  });
  clock += 100;
  assert.ok(!pace.due(), 'within a 120 ms slice');
  pace.restart(); // a wait for the worker let the page paint
  clock += 119;
  assert.ok(!pace.due(), 'the restarted slice is 120 ms long too');
  clock += 1;
  assert.ok(pace.due());
});
