// Skipping the inline reading of the blocks marked's block quote rule reads twice and
// throws away: the HTML stays the library's own, the thrown-away texts are not read.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { skipDiscardedInline } from '../../page/src/discarded-inline.js';
import { useGithubExtensions } from '../../page/src/github-extensions.js';
import { steepDocument } from '../lib/steep-documents.mjs';
import { loadMarked } from '../lib/marked-copies.mjs';

function converters() {
  const library = loadMarked();
  useGithubExtensions(library);
  const page = loadMarked();
  skipDiscardedInline(page);
  useGithubExtensions(page);
  return { library, page };
}

/** How many queued texts the lexer reads inline (those it skips give no tokens; nested readings not counted). */
function queuedReadings(marked, text) {
  const prototype = marked.Lexer.prototype;
  const inlineTokens = prototype.inlineTokens;
  let depth = 0;
  let readings = 0;
  prototype.inlineTokens = function counted(...args) {
    depth++;
    try {
      const tokens = inlineTokens.apply(this, args);
      if (depth === 1 && tokens.length > 0) readings++;
      return tokens;
    } finally {
      depth--;
    }
  };
  try {
    marked.parse(text);
  } finally {
    prototype.inlineTokens = inlineTokens;
  }
  return readings;
}

const nested = (depth, line, lazy = 'lazy\nlines') => `${'> '.repeat(depth)}${line}\n${lazy}\n`;

// Nested quotes with lazy lines (read twice at every level) around what changes the
// converter's state: raw HTML that opens a link or a raw block, footnote references.
const CASES = [
  nested(6, 'text [a](b) *em*'),
  nested(6, 'open <a href="x"> www.a.b', 'lazy www.c.d') + '\nafter www.e.f </a> www.g.h\n',
  nested(6, 'raw <pre> a < b', 'lazy & more') + '\nafter a < b </pre> c < d\n',
  nested(6, '<code>x'),
  // The readings thrown away leave the state to the next: the address before the tag
  // is then no link, the "<" before the raw tag stays unescaped, as the library has it.
  nested(3, 'www.a.b <a href="y">'),
  nested(3, 'a < b <kbd>'),
  nested(6, 'note[^1] and [^2]') + '\nText[^2].\n\n[^1]: One.\n[^2]: Two.\n',
  nested(6, 'no notes [^1]'),
  nested(4, '- item\n> > - second') + nested(3, '1. one'),
  '> a\n> > b\n> > > c\nlazy\n> d\n',
  nested(32, '[a](b "t") <http://x.y>'),
];

test("nested quotes with lazy lines convert to the library's own HTML", () => {
  const { library, page } = converters();
  for (const text of CASES) assert.equal(page.parse(text), library.parse(text), JSON.stringify(text));
  // The same texts one after another: each conversion starts afresh.
  for (const text of CASES) assert.equal(page.parse(text), library.parse(text), JSON.stringify(text));
});

test("generated documents convert to the library's own HTML", () => {
  const { library, page } = converters();
  for (let seed = 1; seed <= 400; seed++) {
    const text = steepDocument(seed, 2048);
    assert.equal(page.parse(text), library.parse(text), `seed ${seed}`);
  }
});

test('the texts of discarded readings are not read inline; those that change state are', () => {
  const { library, page } = converters();
  const deep = nested(32, 'text');
  assert.equal(queuedReadings(library, deep), 32, 'the library reads the quote text once per level');
  assert.equal(queuedReadings(page, deep), 1);
  // A text that opens a link in raw HTML is read every time, as the library does.
  assert.equal(queuedReadings(page, nested(32, 'open <a href="x"> link')), 32);
});
