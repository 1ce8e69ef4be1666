// The paragraph, block quote and two-line heading rules read line by line, and the table
// rule with its quick no, find exactly the matches of the library's expressions (read from a loaded copy of marked), groups included.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readLinesWise } from '../../page/src/line-rules.js';
import { seededRandom } from '../lib/seeded-random.mjs';
import { loadMarked } from '../lib/marked-copies.mjs';

const library = loadMarked();
const page = loadMarked();
readLinesWise(page);

const RULES = ['paragraph', 'blockquote', 'lheading', 'table'];
const CLASSES = { paragraph: 'ParagraphRule', blockquote: 'BlockQuoteRule', lheading: 'SetextHeadingRule', table: 'TableRule' };
const SETS = ['normal', 'gfm', 'pedantic'];

/** A match as plain values: the library's copy lives in another realm. */
const plainMatch = (match) => (match === null ? null : { groups: [...match], index: match.index });

function assertSameMatches(text) {
  for (const set of SETS) {
    for (const name of RULES) {
      const original = library.Lexer.rules.block[set][name];
      const rule = page.Lexer.rules.block[set][name];
      assert.deepEqual(plainMatch(rule.exec(text)), plainMatch(original.exec(text)), `${set}.${name} on ${JSON.stringify(text)}`);
    }
  }
}

test("the rules are replaced where they have the library's expressions", () => {
  for (const set of SETS) {
    for (const name of RULES) {
      // The pedantic two-line heading has an expression of its own; only GitHub's rules have tables.
      let expected = set === 'pedantic' && name === 'lheading' ? 'RegExp' : CLASSES[name];
      if (name === 'table' && set !== 'gfm') expected = 'Object';
      assert.equal(page.Lexer.rules.block[set][name].constructor.name, expected, `${set}.${name}`);
    }
  }
  const rules = page.Lexer.rules.block.gfm;
  const paragraph = rules.paragraph;
  readLinesWise(page);
  assert.equal(rules.paragraph, paragraph, 'a second call changes nothing');
});

const TABLE = [
  'a', 'a\nb', 'a\n\nb', 'a\n- b', 'a\n# b', 'a\n> b', 'a\n```\nb', 'a\n---', 'a\n***\n', 'a\n<div>\nb', 'a\n| x |\n|---|\n| y |',
  'a\nb\r\nc', '\na', '', ' a \n b ', 'a\n    b', 'a\n1. b', 'a\n2. b', 'a\n<!-- c', 'a\n   # b', 'a\n    # b', 'a\n ~~~\n',
  '>', '> ', '>a', '> a', '   > a', '    > a', '> a\nb', '> a\n> b', '> a\n\n> b', '>\nb', '> \nb', '> a\n- b', '> a\nb\n> c\nd',
  '> a\n# b', '> > a\nb', '>a\n>b\n\nc', '> a\n', '> a\n\n', '> ```\nb', '> a\n~~~~\n', '> a\n' + '~'.repeat(50),
  'a\n===', 'a\n---\n', 'a\nb\n===\n\n\nc', 'a\n   ==', 'a\n    ==', 'a\n== =', 'a\n==  ', 'a\n=-', '\na\n==', '\n\na\n==',
  'a\rb\n==', 'a\n\r==', 'a\n- b\n==', 'a\n> b\n==', '- a\n==', '    a\n==', 'a\n\n==', 'a\nb\nc\n--', 'a\n<div>\n==',
  '| a |\n|-|\n==', 'a\n| b |\n|---|\n==', '===\n===', 'a\u2028b\n==',
  'a|b\n-|-', 'a|b\n   |-|-|\n', 'a|b\n    |-|-|', 'a|b\n:-|-:\nc|d', 'a\rb|c\n-|-', '| a |\n|-|', ' a\n--', 'a|b\n|--\n|x',
];

test('the table of cases matches as the library expressions', () => {
  for (const text of TABLE) assertSameMatches(text);
});

const PIECES = ['>', '> ', ' > ', '   >', '    >', 'a', 'b c', '\n', '\n\n', ' ', '  ', '-', '- ', '* ', '1. ', '1) ', '2. ', '#', '# ',
  '```', '~~~', '<div>', '</div>', '<pre>', '<!--', '|', '| a |', '|-|', '---', '***', '___', '===', '\t', '\r', '\u2028', 'word ',
  '\n===', '\n---', '\n  --', '=', '\n=\n', '\n|-|', '\n:-', ':', '|'];

test('seeded random texts match as the library expressions', () => {
  const random = seededRandom(7);
  for (let i = 0; i < 20000; i++) {
    let text = '';
    for (let n = 1 + Math.floor(random() * 16); n > 0; n--) text += PIECES[Math.floor(random() * PIECES.length)];
    assertSameMatches(text);
  }
});
