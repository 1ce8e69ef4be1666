// The typesetter runs with options that keep a document's formulas from making links,
// classes, data attributes or ids, and a formula it rejects keeps its source; it loads
// ahead only for converted HTML that holds a formula element.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import katex from 'katex';
import { holdsMath, typesetFormula, typesetOptions } from '../../page/src/math.js';
import { cmark } from '../lib/cmark.mjs';

/** The drawn part of the output: the MathML copy holds the source as an annotation. */
const drawn = (html) => html.replace(/<annotation[\s\S]*?<\/annotation>/g, '');

test('commands that would link, load or mark up outside the formula draw as their name', () => {
  const vectors = [
    '\\href{javascript:alert(1)}{klikni}',
    '\\href{https://example.com/}{ven}',
    '\\url{https://example.com/}',
    '\\includegraphics{https://example.com/a.png}',
    '\\htmlClass{toolbar}{x}',
    '\\htmlData{action=print}{x}',
    '\\htmlId{content}{x}',
    '\\htmlStyle{position:fixed;inset:0}{x}',
  ];
  for (const tex of vectors) {
    for (const displayMode of [false, true]) {
      const html = drawn(katex.renderToString(tex, typesetOptions(displayMode)));
      assert.doesNotMatch(html, /<a\b|href=|src=|javascript:|data-action|id="content"|class="toolbar"|position:fixed/, tex);
      assert.match(html, /color:#cc0000/, `${tex} shows as an unsupported command`);
    }
  }
});

test('macros do not leak from one formula into the next, and sizes are bounded', () => {
  katex.renderToString('\\gdef\\x{1}\\x', typesetOptions(false));
  assert.throws(() => katex.renderToString('\\x', typesetOptions(false)), /Undefined control sequence/);
  assert.throws(() => katex.renderToString('\\def\\a{\\a\\a}\\a', typesetOptions(false)), /Too many expansions/);
  const huge = drawn(katex.renderToString('\\rule{100000em}{1em}', typesetOptions(false)));
  assert.doesNotMatch(huge, /100000em/);
  assert.match(huge, /border-right-width:100em/);
});

/** A formula element of the converter, as far as typesetFormula reaches it. */
function formula(source, kind = 'math-inline') {
  const classes = new Set(['math', kind]);
  return {
    textContent: source,
    attributes: {},
    classList: { contains: (name) => classes.has(name), add: (name) => classes.add(name) },
    setAttribute(name, value) { this.attributes[name] = value; },
    classes,
  };
}

test('a formula the typesetter rejects keeps its source, the error in its tooltip', () => {
  const element = formula('\\frac{1}{');
  typesetFormula(katex, element);
  assert.equal(element.textContent, '\\frac{1}{');
  assert.ok(element.classes.has('math-error'));
  assert.match(element.attributes.title, /^KaTeX parse error: /);
});

test('each formula is typeset once, in its display mode', () => {
  const calls = [];
  const fake = { render: (tex, _target, options) => calls.push([tex, options.displayMode]) };
  const inlineFormula = formula('x');
  const displayFormula = formula('y', 'math-display');
  for (const element of [inlineFormula, displayFormula, inlineFormula]) typesetFormula(fake, element);
  assert.deepEqual(calls, [['x', false], ['y', true]]);
});

test('only the converter\'s formula elements count as math, not text or code that reads like them', () => {
  const cases = [
    // [HTML of a part, holds math]
    ['<p>Plocha <span class="math math-inline">\\pi r^2</span>.</p>\n', true],
    ['<p>Součet <span class="math math-display">\\sum_i i</span></p>\n', true],
    ['<div class="math math-display">a &lt; b</div>\n', true],
    [cmark('Třída `class="math math-inline"` a text class="math x".\n'), false],
    [cmark('```html\n<span class="math math-inline">x</span>\n```\n'), false],
    [cmark('Stojí $5 a $6.\n'), false],
  ];
  for (const [html, expected] of cases) assert.equal(holdsMath(html), expected, html);
});
