// The converter's parts reach the page as the worker makes them: in order, each with the
// depth its tags read, the last one known as the last, together exactly the converter's
// HTML; a short text is one part.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { installConverterWorker } from '../lib/converter-worker.mjs';
import { makeDocument } from '../lib/make-docs.mjs';
import { loadMarked } from '../lib/marked-copies.mjs';
import { setUpMarked } from '../../page/src/marked-setup.js';
import { SPLIT_ABOVE_CHARS } from '../../page/src/budgets.js';
import { tagDepth } from '../../page/src/limits.js';

installConverterWorker();
const { convertMarkdown } = await import('../../page/src/convert.js');

async function allParts(stream) {
  const parts = [];
  assert.equal(stream.done, false);
  for (let part = await stream.next(); part !== null; part = await stream.next()) {
    assert.equal(part.depth, tagDepth(part.html));
    parts.push(part.html);
  }
  assert.equal(stream.done, true);
  assert.equal(await stream.next(), null);
  return parts;
}

test('a long text comes in parts that together are its HTML; a short one in one part', async () => {
  const marked = loadMarked();
  setUpMarked(marked);
  const long = makeDocument(SPLIT_ABOVE_CHARS + 100 * 1000).markdown;
  const short = 'Krátký *text* s [odkazem](a.md).\n';
  const longParts = await allParts(convertMarkdown(long));
  assert.ok(longParts.length > 3, `${longParts.length} parts`);
  assert.equal(longParts.join(''), marked.parse(long));
  const shortStream = convertMarkdown(short);
  await shortStream.ready();
  assert.deepEqual(await allParts(shortStream), [marked.parse(short)]);
});

test('a conversion offered for exactly the text is used instead of the worker, any other is passed over', async () => {
  const marked = loadMarked();
  setUpMarked(marked);
  const { offerConversion } = await import('../../page/src/convert.js');
  const text = '# Nadpis\n\nOdstavec s *důrazem*.\n';
  const madeAhead = { text, answers: [{ part: '<p>made ahead</p>', depth: 1, last: true }] };
  let started = 0;
  const Installed = globalThis.Worker;
  globalThis.Worker = class extends Installed {
    constructor(url) {
      super(url);
      started += 1;
    }
  };
  try {
    offerConversion(Promise.resolve(madeAhead));
    assert.deepEqual(await allParts(convertMarkdown(text)), ['<p>made ahead</p>']);
    assert.equal(started, 0, 'no worker for the text offered');

    // An offer for another text (the file changed meanwhile), none made, or a failed call:
    // the worker converts, and the offer is gone for the conversion after it too.
    for (const offer of [{ ...madeAhead, text: `${text}\nDalší řádek.\n` }, null, Promise.reject(new Error('no host'))]) {
      offerConversion(offer);
      assert.deepEqual(await allParts(convertMarkdown(text)), [marked.parse(text)]);
      assert.deepEqual(await allParts(convertMarkdown(text)), [marked.parse(text)]);
    }
  } finally {
    globalThis.Worker = Installed;
  }
});
