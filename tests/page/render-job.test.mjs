// Whatever took the content over last owns it: an older render learns it no longer does and
// lets go of the shared container at once; the readers of positions reach the hidden blocks
// of the current owner only.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { claimContent, layOutWholeContent } from '../../page/src/render-job.js';

/** A render's hidden blocks as the owner sees them: what was asked of them, in order. */
function hiddenBlocks(name, log) {
  let hiding = true;
  return {
    show() {
      log.push(`${name} shown`);
      const had = hiding;
      hiding = false;
      return had;
    },
    letGo() {
      log.push(`${name} let go`);
      hiding = false;
    },
  };
}

test('a newer claim ends the older one and its hold at once; the whole content is the newest render\'s', () => {
  const log = [];
  const older = claimContent(hiddenBlocks('older', log));
  assert.equal(older(), true);
  const newer = claimContent(hiddenBlocks('newer', log));
  assert.deepEqual([older(), newer()], [false, true]);
  assert.deepEqual(log, ['older let go']);
  assert.equal(layOutWholeContent(), true);
  assert.equal(layOutWholeContent(), false);
  assert.deepEqual(log, ['older let go', 'newer shown', 'newer shown']);
});

test('a page message owns the content with nothing hidden', () => {
  const log = [];
  const render = claimContent(hiddenBlocks('render', log));
  const message = claimContent();
  assert.deepEqual([render(), message()], [false, true]);
  assert.equal(layOutWholeContent(), false);
  assert.deepEqual(log, ['render let go']);
});
