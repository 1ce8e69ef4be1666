// The bounds on nesting and on how much is laid out at once leave ordinary documents exactly
// as converted, and catch deep and long ones.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { anchorBlockRules } from '../../page/src/anchored-rules.js';
import { MAX_DEPTH, MAX_LINE_MARKERS, limitLineNesting, tagDepth } from '../../page/src/limits.js';
import { convertInParts, runEnds, textCuts } from '../../page/src/parts.js';
import { makeDocument } from '../lib/make-docs.mjs';
import { loadMarked } from '../lib/marked-copies.mjs';

const root = new URL('../../', import.meta.url);

function loadAnchored() {
  const marked = loadMarked();
  anchorBlockRules(marked);
  return marked;
}

test('the depth read from the tags follows nesting, void elements and stray end tags', () => {
  const cases = [
    ['', 0],
    ['<p>a</p><p>b</p>', 1],
    ['<ul>\n<li><p>a <em>b</em></p></li>\n</ul>', 4],
    ['<p>a<br>b<img src="x"><hr/></p>', 1],
    ['<DIV><div></DIV>', 2],
    ['</div></span><p>x</p>', 1],
    ['<div><span></div><p>x</p>', 2],
    ['<blockquote>'.repeat(100) + 'x' + '</blockquote>'.repeat(100), 100],
  ];
  for (const [html, depth] of cases) assert.equal(tagDepth(html), depth, html);
});

test('a line opening too many quotes and list items keeps the first ones and its text', () => {
  const n = MAX_LINE_MARKERS;
  const cases = [
    ['- '.repeat(n) + 'item\n', '- '.repeat(n) + 'item\n'],
    ['- '.repeat(n + 1) + 'item\nnext\n', '- '.repeat(n) + 'item\nnext\n'],
    ['> '.repeat(10000) + 'quote', '> '.repeat(n) + 'quote'],
    ['>'.repeat(n + 5) + 'quote', '>'.repeat(n) + ' quote'],
    ['1. '.repeat(n + 1) + 'x', '1. '.repeat(n) + 'x'],
    ['a\n' + '  - '.repeat(n + 1) + 'x\nb', 'a\n' + '  - '.repeat(n) + 'x\nb'],
    ['-'.repeat(100) + '\n' + '- -- '.repeat(100), '-'.repeat(100) + '\n' + '- -- '.repeat(100)],
  ];
  for (const [text, limited] of cases) assert.equal(limitLineNesting(text), limited, text.slice(0, 40));
});

test('ordinary documents stay below the nesting bound, so they are inserted as converted', () => {
  const marked = loadAnchored();
  const fixtures = new URL('tests/fixtures/e2e/', root);
  const texts = readdirSync(fixtures)
    .filter((name) => name.endsWith('.md'))
    .map((name) => [name, readFileSync(new URL(name, fixtures), 'utf8')]);
  texts.push(['generated sample', makeDocument(200000).markdown]);
  for (const [name, text] of texts) {
    assert.equal(limitLineNesting(text), text, name);
    const depth = tagDepth(marked.parse(text));
    assert.ok(depth > 0 && depth <= MAX_DEPTH / 4, `${name}: ${depth}`);
  }
});

test('deeply nested documents exceed the bound', () => {
  const marked = loadAnchored();
  assert.ok(tagDepth(marked.parse('> '.repeat(200) + 'deep\n')) > MAX_DEPTH);
  assert.ok(tagDepth(marked.parse('- '.repeat(100) + 'deep\n')) > MAX_DEPTH);
});

test('a long text is cut after white space in the second half of each piece, else at its size, in pieces that double', () => {
  const cases = [
    // [text, limit, piece ends]
    ['', 8, [0]],
    ['abcdefgh', 8, [8]],
    ['abcdefghij', 8, [8, 10]],
    ['abcde fghij', 8, [6, 11]],
    ['ab cdefghij', 8, [8, 11]],
    ['abc\ndefghijklmnop', 8, [8, 16, 17]],
    ['abcdef\nghijklmnop', 8, [7, 15, 17]],
    ['abcdefg\u{1F600}xyz', 8, [7, 12]],
    // Past the limit a piece may be as long as the text before it: the pieces double, so a
    // text going into one element is laid out a few times, not once per limit's worth.
    ['a'.repeat(100), 8, [8, 16, 32, 64, 100]],
    ['a'.repeat(16), 8, [8, 16]],
    [`${'a'.repeat(13)} ${'b'.repeat(30)}`, 8, [8, 14, 28, 44]],
  ];
  for (const [text, limit, ends] of cases) assert.deepEqual(textCuts(text, limit), ends, JSON.stringify(text));
});

test('runs of items end before the item that would take a run past the limit', () => {
  const cases = [
    // [costs, limit, run ends]
    [[], 10, []],
    [[3, 3, 3], 10, [3]],
    [[3, 3, 3, 3], 10, [3, 4]],
    [[20, 1, 1], 10, [1, 3]],
    [[1, 20, 1], 10, [1, 2, 3]],
  ];
  for (const [costs, limit, ends] of cases) assert.deepEqual(runEnds(costs, limit), ends, JSON.stringify(costs));
});

test('a long text converts in parts that together are the converter\'s HTML', () => {
  const marked = loadAnchored();
  const text = makeDocument(60000).markdown;
  assert.deepEqual(convertInParts(marked, text, 4000, text.length), [marked.parse(text)]);
  const parts = convertInParts(marked, text, 4000, 1000);
  assert.ok(parts.length > 10, `${parts.length} parts`);
  assert.equal(parts.join(''), marked.parse(text));
});

test('a long text\'s table of more than TABLE_PART_ROWS rows becomes tables of that many, each under the header', () => {
  const marked = loadAnchored();
  const head = '| name | *value* | note |\n|:---|---:|---|\n';
  const rows = (count) => Array.from({ length: count }, (_, i) => `| r${i} | ${i} | [n](#${i}) |`).join('\n');
  const text = `Before.\n\n${head}${rows(2500)}\n\nAfter.\n`;
  const html = convertInParts(marked, text, 2000, 100).join('');
  const tables = html.match(/<table>[\s\S]*?<\/table>/g);
  assert.equal(tables.length, 3);
  const header = marked.parse(`${head}| x | 1 | y |`).match(/<thead>[\s\S]*?<\/thead>/)[0];
  assert.ok(tables.every((table) => table.includes(header)), 'the header, with its alignment, heads each table');
  assert.deepEqual(tables.map((table) => table.match(/<tr>/g).length - 1), [1000, 1000, 500]);
  // Every row once, in order, converted as in the one table.
  const bodies = tables.map((table) => table.match(/<tbody>([\s\S]*?)<\/tbody>/)[1]).join('');
  assert.equal(bodies, marked.parse(`${head}${rows(2500)}`).match(/<tbody>([\s\S]*?)<\/tbody>/)[1]);
  assert.match(html, /^<p>Before\.<\/p>/);
  assert.match(html, /<p>After\.<\/p>\n$/);
  // A text converted in one piece keeps its one table, and so does a table of fewer rows.
  assert.equal(convertInParts(marked, text, 2000, text.length).join('').match(/<table>/g).length, 1);
  const short = `${head}${rows(1000)}\n`;
  assert.equal(convertInParts(marked, short, 2000, 100).join(''), marked.parse(short));
});

test('a table or list longer than a part stays one block, a part of its own', () => {
  const marked = loadAnchored();
  const rows = Array.from({ length: 300 }, (_, i) => `| r${i} | ${i} |`).join('\n');
  const items = Array.from({ length: 300 }, (_, i) => `${i + 5}. item ${i + 5}`).join('\n');
  const text = `Before.\n\n| a | b |\n|---|---|\n${rows}\n\n${items}\n\nAfter.\n`;
  const parts = convertInParts(marked, text, 2000, 100);
  assert.equal(parts.join(''), marked.parse(text));
  assert.deepEqual(parts.map((part) => part.match(/^<(\w+)/)[1]), ['p', 'table', 'ol', 'p']);
});
