// Drawings join the content in batches; each batch draws at least a quarter of a second,
// and at least twice as long as the page took to take in the batch before.
import { test } from 'node:test';
import assert from 'node:assert/strict';

globalThis.document ??= { body: {}, documentElement: {} };
const { nextBatchMs } = await import('../../page/src/diagrams.js');

test('a batch draws twice as long as the page took to take in the last one, at least 250 ms', () => {
  for (const [pause, batch] of [
    [0, 250],
    [100, 250],
    [125, 250],
    [400, 800],
    [3000, 6000],
  ]) {
    assert.equal(nextBatchMs(pause), batch, `after a pause of ${pause} ms`);
  }
});
