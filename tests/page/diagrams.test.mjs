// Drawings join the content in batches; each batch draws at least a second, and at least
// four times as long as the page took to take in the batch before.
import { test } from 'node:test';
import assert from 'node:assert/strict';

globalThis.document ??= { body: {}, documentElement: {} };
const { nextBatchMs } = await import('../../page/src/diagrams.js');

test('a batch draws four times as long as the page took to take in the last one, at least 1 s', () => {
  for (const [pause, batch] of [
    [0, 1000],
    [100, 1000],
    [250, 1000],
    [400, 1600],
    [3000, 12000],
  ]) {
    assert.equal(nextBatchMs(pause), batch, `after a pause of ${pause} ms`);
  }
});
