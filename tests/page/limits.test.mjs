// The nesting bounds leave ordinary documents exactly as converted, and catches deep ones.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import vm from 'node:vm';
import { anchorBlockRules } from '../../page/src/anchored-rules.js';
import { MAX_DEPTH, MAX_LINE_MARKERS, limitLineNesting, tagDepth } from '../../page/src/limits.js';
import { makeDocument } from '../../bench/make-docs.mjs';

const root = new URL('../../', import.meta.url);

function loadMarked() {
  const context = vm.createContext({});
  vm.runInContext(readFileSync(new URL('node_modules/marked/marked.min.js', root), 'utf8'), context);
  anchorBlockRules(context.marked);
  return context.marked;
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
  const marked = loadMarked();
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
  const marked = loadMarked();
  assert.ok(tagDepth(marked.parse('> '.repeat(200) + 'deep\n')) > MAX_DEPTH);
  assert.ok(tagDepth(marked.parse('- '.repeat(100) + 'deep\n')) > MAX_DEPTH);
});
