// Search, contents, links and printing bring back the blocks the current render keeps
// hidden; an older render that lets go of its own never lets go of a newer one's.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { holdHidden, releaseHidden, showHiddenBlocks } from '../../page/src/hidden-now.js';

test('showing the hidden blocks calls the holder once; a release by an older holder leaves the newer one', () => {
  const shown = [];
  const older = () => shown.push('older');
  const newer = () => shown.push('newer');
  assert.equal(showHiddenBlocks(), false);
  holdHidden(older);
  holdHidden(newer);
  releaseHidden(older);
  assert.equal(showHiddenBlocks(), true);
  assert.equal(showHiddenBlocks(), false);
  assert.deepEqual(shown, ['newer']);
  holdHidden(older);
  releaseHidden(older);
  assert.equal(showHiddenBlocks(), false);
});
