// Images fetched while the text converts must be the very addresses the inserted images get,
// or the first paint gains nothing; and only a first screen's worth of them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cmark } from '../lib/cmark.mjs';

globalThis.document = { createElement: (tag) => ({ tag, src: null }) };
const { fetchEarlyImages, showRelativeImages } = await import('../../page/src/images.js');
const { EARLY_IMAGES, EARLY_IMAGES_SCAN_CHARS } = await import('../../page/src/budgets.js');

const DOC = '/home/user/notes/doc.md';
const fetched = (text, path = DOC) => fetchEarlyImages(text, path).map((img) => img.src);

/** The addresses showRelativeImages gives the images of the converted text. */
function shownAddresses(text) {
  const images = [...cmark(text).matchAll(/<img src="([^"]*)"/g)].map(([, src]) => ({
    src: null,
    getAttribute: () => src.replaceAll('&amp;', '&'),
  }));
  showRelativeImages({ querySelectorAll: () => images }, DOC);
  return images.map((img) => img.src).filter(Boolean);
}

test('the images fetched early are the addresses the inserted images get', () => {
  const text = [
    '# Title',
    '![marker](marker.png)',
    '![in a folder](img/a%20b.png "title")',
    '![written plainly](obrázek.png)',
    '![up](../shared/p.png)',
    '![angle](<pic.png>)',
    'Not these: ![web](https://example.org/a.png) ![data](data:image/png;base64,AAAA)',
    '![absolute](/etc/logo.png) ![fragment](#x)',
  ].join('\n\n');
  assert.deepEqual(fetched(text), shownAddresses(text));
  assert.equal(fetched(text).length, 5);
});

test('a first screen of them at most, from the start of the text, and none without a path', () => {
  const many = Array.from({ length: EARLY_IMAGES + 5 }, (_, i) => `![p](p${i}.png)`).join('\n\n');
  assert.equal(fetched(many).length, EARLY_IMAGES);
  const late = `${'word '.repeat(EARLY_IMAGES_SCAN_CHARS / 5)}\n\n![late](late.png)`;
  assert.deepEqual(fetched(late), []);
  assert.deepEqual(fetched('![marker](marker.png)', null), []);
});
