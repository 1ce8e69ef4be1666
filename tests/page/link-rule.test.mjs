// The hand-written link matcher finds exactly the match of the library's link expression
// (read from a loaded copy of marked): the same length and the same groups, on a table of
// the cases where the expression backtracks and on seeded random texts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { isLibraryLinkRule, matchLink, replaceLinkRules } from '../../page/src/link-rule.js';
import { seededRandom } from '../lib/seeded-random.mjs';
import { loadMarked } from '../lib/marked-copies.mjs';

const library = loadMarked().Lexer.rules.inline.gfm.link;

/** A match as plain values: the library's copy lives in another realm. */
const plainMatch = (match) => (match === null ? null : { groups: [...match], index: match.index, input: match.input });

function assertSameMatch(text) {
  assert.deepEqual(plainMatch(matchLink(text)), plainMatch(library.exec(text)), JSON.stringify(text));
}

const TABLE = [
  // Labels: brackets one level deep, escapes, code spans, line breaks.
  '[a](b)', '![a](b)', '[](b)', '[[a]](b)', '[[a]b](c)', '[[[a]]](b)', '[a\\]b](c)', '[a\\\nb](c)', '[`]`](b)', '[`a](b)',
  '[a\nb](c)', '[a] (b)', '[a]', '!a](b)', '', '[', '[a](',
  // Addresses: angle brackets, spaces before, parentheses inside, given back to a ")".
  '[a](<b c>)', '[a](<b\\>c>)', '[a](<>)', '[a](<b\nc>)', '[a](<b>c)', '[a](<b> "t")', '[a](  b  )', '[a](\n\nb)',
  '[a](b(c)d)', '[a](b)c)', '[a](b))', '[a](()', '[a]((b)', '[a]([a]([a](x)', '[a](b\u00a0)', '[a](\u00a0b)', '[a](b\u00a0 )',
  '[a](\u2028)', '[a](b\x01)', '[a](\tb\t)',
  // Titles: each kind, escaped closing marks, across lines, after the address given back.
  '[a](b "t")', "[a](b 't')", '[a](b (t))', '[a](b "t\\"")', '[a](b "t\\")', '[a](b "t\\") ")', '[a](b "t" )x', '[a](b"t")',
  '[a](b\n"t")', '[a](b\n\n"t")', '[a](b \t\n \t"t")', '[a](b "t\n\nu")', '[a](b (t\\)))', '[a](b (t\\) )', '[a](b (t\\)',
  '[a](b (t(u))', "[a](b 't\\'' )", '[a](b "t"x)', '[a](b"c"d"e")', '[a]("t")', '[a](" t ")', '[a](b "")', '[a](b ")',
  '[a](b "t\\\\")', '[a](b (t\\\\))', '[a]("a"b"c")', '[a](b "x\\" \\")',
];

test('the table of cases matches as the library expression', () => {
  assert.ok(isLibraryLinkRule(library), 'the loaded library has the expression the matcher reproduces');
  for (const text of TABLE) assertSameMatch(text);
});

// Pieces for random texts: one alphabet for whole links, one for what follows "](".
const LINK_PIECES = ['[', ']', '(', ')', '![', '](', '[a](', '<', '>', '<a>', '"', "'", '\\', '\\"', "\\'", '\\)', '\\]', '`',
  ' ', '\t', '\n', '\r', '\u00a0', '\u2028', '\x01', 'a', 'b', '!'];
const TAIL_PIECES = ['(', ')', ')', '"', "'", '\\', ' ', '\n', 'a', '\u00a0', '<', '>', '\t', '\\)', '\\"'];
const OPENINGS = ['[a](', '![a](', '[a]( ', '[a](<', '[', '[a'];

function randomText(random, openings, pieces, count) {
  let text = openings[Math.floor(random() * openings.length)];
  for (let n = 1 + Math.floor(random() * count); n > 0; n--) text += pieces[Math.floor(random() * pieces.length)];
  return text;
}

test('seeded random texts match as the library expression', () => {
  const random = seededRandom(20);
  let matched = 0;
  let titled = 0;
  for (let i = 0; i < 60000; i++) {
    const text = i % 2 === 0 ? randomText(random, OPENINGS, LINK_PIECES, 14) : randomText(random, OPENINGS.slice(0, 4), TAIL_PIECES, 16);
    const expected = library.exec(text);
    assert.deepEqual(plainMatch(matchLink(text)), plainMatch(expected), JSON.stringify(text));
    if (expected) matched++;
    if (expected?.[3] !== undefined) titled++;
  }
  // The random texts reach the cases worth comparing: links, and links with titles.
  assert.ok(matched > 10000 && titled > 1000, `${matched} matches, ${titled} with a title`);
});

test('long texts of unclosed links match as the library expression', () => {
  for (const text of ['[a]('.repeat(200) + ')', '[a]('.repeat(200) + ' x)', '[a]("'.repeat(100) + '")', '[a](b (' + '(c '.repeat(100) + '\\))']) {
    assertSameMatch(text);
  }
});

test('the matcher replaces only the expression it reproduces; other link rules keep a guard', () => {
  const marked = loadMarked();
  replaceLinkRules(marked);
  const { gfm, pedantic } = marked.Lexer.rules.inline;
  assert.equal(gfm.link.exec('[a](b "t")')[3], '"t"');
  assert.equal(pedantic.link.exec('[a]('.repeat(100)), null);
  assert.equal(pedantic.link.exec('[a](b)')[2], 'b');
  const link = gfm.link;
  replaceLinkRules(marked);
  assert.equal(gfm.link, link, 'a second call changes nothing');
});
