// Heading ids on converted Markdown, with the parser the host uses.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cmark } from '../lib/cmark.mjs';
import { assignHeadingIds } from '../../page/src/headings.js';

const convert = (markdown) => assignHeadingIds(cmark(markdown));
const openingTags = (html) => html.match(/<h[1-6][^>]*>/gi);

test('headings are numbered in document order, also inside a block quote', () => {
  const html = convert('# One\n\ntext\n\n## Two\n\n> ### Quoted\n\n- item\n\n  #### In a list\n');
  assert.deepEqual(openingTags(html), [
    '<h1 id="heading-0">',
    '<h2 id="heading-1">',
    '<h3 id="heading-2">',
    '<h4 id="heading-3">',
  ]);
});

test('a second render of the same text gives the same ids', () => {
  const markdown = '# A\n\n## B\n\n### C\n';
  assert.equal(convert(markdown), convert(markdown));
});

test('a raw heading keeps only the generated id and is written back in lower case', () => {
  const cases = [
    ['<h2 id="mine" class="fancy">Raw</h2>', '<h2 id="heading-1">Raw</h2>'],
    ['<H3 CLASS="x">Shout</H3>', '<h3 id="heading-1">Shout</h3>'],
  ];
  for (const [raw, expected] of cases) {
    const html = convert(`# First\n\n${raw}\n`);
    assert.ok(html.includes(expected), `${raw} -> ${html}`);
    assert.ok(!/mine|fancy|CLASS/.test(html), html);
  }
});

test('inline markup inside a heading is kept and the match stops at the first closing tag', () => {
  const html = convert('# A *b* `c`\n\n# D\n');
  assert.ok(html.includes('<h1 id="heading-0">A <em>b</em> <code>c</code></h1>'), html);
  assert.ok(html.includes('<h1 id="heading-1">D</h1>'), html);
});

test('heading markup inside a code block is not a heading', () => {
  const html = convert('```html\n<h1>not a heading</h1>\n```\n\n# Real\n');
  assert.deepEqual(openingTags(html), ['<h1 id="heading-0">']);
});

// A two-line setext heading or an empty heading is passed by here (its text
// spans lines or is empty); the page numbers the inserted heading elements
// afterwards, which the end-to-end tests check in the real webview.
test('multi-line and empty headings are left for the element numbering', () => {
  const html = convert('Line one\nline two\n===\n\n#\n\n## After\n');
  assert.ok(html.includes('<h1>Line one\nline two</h1>'), html);
  assert.ok(html.includes('<h2 id="heading-0">After</h2>'), html);
});
