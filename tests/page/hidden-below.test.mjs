// Blocks hidden below the view while diagrams join the content are hidden by their own
// style attribute, which keeps what the block's markup declared and gets it back after.
import { test } from 'node:test';
import assert from 'node:assert/strict';

globalThis.document ??= { body: {}, documentElement: {} };
const { hiddenStyle } = await import('../../page/src/hidden-below.js');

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
