// A long text's blocks given out as their inline content is read: the parts made from them
// are exactly the converter's HTML of the whole, whatever state one block's inline content
// leaves for the next, and a text that may refer to a footnote is read the library's way.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { setUpMarked } from '../../page/src/marked-setup.js';
import { blocksInOrder } from '../../page/src/blocks-in-order.js';
import { convertInParts } from '../../page/src/parts.js';
import { makeDocument } from '../lib/make-docs.mjs';
import { loadMarked, treeDocuments } from '../lib/marked-copies.mjs';
import { steepDocument } from '../lib/steep-documents.mjs';

function converter() {
  const marked = loadMarked();
  setUpMarked(marked);
  return marked;
}

/** The parts of `text` read in order (every text is "long" here), each also emitted at once. */
function partsInOrder(marked, text) {
  const emitted = [];
  const parts = convertInParts(marked, text, 300, 0, (part) => emitted.push(part));
  assert.deepEqual(emitted, parts);
  return parts;
}

test('blocks read in order give the HTML of one conversion', () => {
  const marked = converter();
  const cases = [
    // A link opened by a tag in one paragraph: the lexer's "in a link" state reaches the next.
    'Tag <a href="x">open\n\nnext [b](c) and www.example.com\n\nclosed</a> [d](e)\n',
    // Raw blocks that change how later inline text is read.
    '<pre>\n\nraw *a*\n\n</pre>\n\n*after* `code`\n\nText <code>x\n\ny</code> z\n',
    // A reference defined after its use, in a quote and a list.
    '> [used][ref] first\n\n- item [used][ref]\n  - deeper [ref]\n\n[ref]: http://example.com "Title"\n',
    // Nested quotes thrown away and read again with lazy lines.
    '> > > a *b*\nlazy **c**\n> > d\n\n> [!NOTE]\n> alert *text*\n\nparagraph\n',
    // Tables, headings, setext headings, a task list, emoji and math.
    '| a | *b* |\n|---|---|\n| `c` | [d](e) |\n\nHead *x*\n===\n\n- [x] done :rocket:\n- [ ] $x^2$ open\n\n$$\ny\n$$\n',
    'Line\r\nwith CR\rline *end*\r\n\r\nnext\r\n',
    '',
  ];
  for (const text of cases) {
    assert.notEqual(blocksInOrder(marked, text), null, text);
    assert.equal(partsInOrder(marked, text).join(''), marked.parse(text), JSON.stringify(text));
  }
});

test('documents of the tree, generated and random ones read in order give one conversion\'s HTML', () => {
  const marked = converter();
  const texts = [
    ...treeDocuments(),
    makeDocument(60 * 1000).markdown,
    makeDocument(30 * 1000, 7).markdown,
    // Random runs of what the rules react to; without "[^", which keeps the library's way.
    ...Array.from({ length: 60 }, (_, seed) => steepDocument(seed, 3000).replaceAll('[^', '[')),
  ];
  for (const text of texts) {
    assert.equal(partsInOrder(marked, text).join(''), marked.parse(text), text.slice(0, 60));
  }
});

test('a text that may refer to a footnote is read whole first, its footnote list complete', () => {
  const marked = converter();
  const text = `${'Text[^1] and more.\n\n'.repeat(30)}[^1]: The note.\n`;
  assert.equal(blocksInOrder(marked, text), null);
  const html = partsInOrder(marked, text).join('');
  assert.equal(html, marked.parse(text));
  assert.match(html, /data-footnotes/);
});
