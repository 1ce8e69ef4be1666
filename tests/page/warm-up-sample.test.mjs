// The converter's worker converts a sample while idle: nothing of it may reach the next
// document's HTML (footnotes, link definitions and the extensions keep state per text).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { loadMarked, treeDocuments } from '../lib/marked-copies.mjs';
import { setUpMarked } from '../../page/src/marked-setup.js';
import { convertInParts } from '../../page/src/parts.js';
import { WARM_UP_SAMPLE } from '../../page/src/warm-up-sample.js';

test('a document converts the same after the warm-up sample as in a fresh converter', () => {
  const documents = [...treeDocuments(), 'Text[^1] and [ref].\n\n[^1]: Mine.\n', '[x]: /a\n\n[ref] [x]\n'];
  for (const text of documents) {
    const fresh = loadMarked();
    setUpMarked(fresh);
    const practised = loadMarked();
    setUpMarked(practised);
    convertInParts(practised, WARM_UP_SAMPLE);
    assert.deepEqual(convertInParts(practised, text), convertInParts(fresh, text), text.slice(0, 60));
  }
});

test('the sample holds no emoji shortcode, so the warm-up never loads the emoji table', () => {
  assert.doesNotMatch(WARM_UP_SAMPLE, /:[a-z0-9_+-]+:/);
});
