// Code highlighted away from the page gives each block exactly what highlightElement gives
// it: the worker's key is the block the converter writes, and the page sets a result with
// highlightElement's steps, in its order.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import vm from 'node:vm';
import { anchorBlockRules } from '../../page/src/anchored-rules.js';
import { LONGEST_CODE, applyHighlight, codeKey, highlightTokens, isSettled, tokenBlock } from '../../page/src/code-highlights.js';

const root = new URL('../../', import.meta.url);
const script = (file) => readFileSync(new URL(file, root), 'utf8');

function loadLibraries() {
  const context = vm.createContext({ console: { log() {}, warn() {}, error() {} } });
  vm.runInContext(script('node_modules/marked/marked.min.js'), context);
  vm.runInContext(script('node_modules/@highlightjs/cdn-assets/highlight.min.js'), context);
  vm.runInContext(script('node_modules/@highlightjs/cdn-assets/languages/delphi.min.js'), context);
  anchorBlockRules(context.marked);
  return context;
}

/** A code element as the page meets it, recording what is done to it, in order. */
function codeElement({ className = '', parentClass = '', text = '', children = 0, highlighted } = {}) {
  const steps = [];
  const dataset = {};
  if (highlighted !== undefined) dataset.highlighted = highlighted;
  return {
    steps,
    className,
    parentNode: { className: parentClass },
    children: { length: children },
    textContent: text,
    dataset: new Proxy(dataset, { set: (target, name, value) => { steps.push(['data', name, value]); target[name] = value; return true; } }),
    set innerHTML(html) { steps.push(['html', html]); },
    classList: { add: (name) => steps.push(['class', name]) },
  };
}

// What the page's parser reads back from the converter's escaped text and attributes.
const unescape = (html) => html.replace(/&(amp|lt|gt|quot|#39);/g, (_, name) =>
  ({ amp: '&', lt: '<', gt: '>', quot: '"', '#39': "'" })[name]).replaceAll('\u0000', '');

test('the block a code token stands for is the one the converter writes, as the page reads it', () => {
  const { marked } = loadLibraries();
  const cases = [
    '```js\nconst a = 1 < 2 && "x";\n```',
    '```  python extra words\nprint(\'hi\')\n\n\n```',
    '```\nno language\n```',
    '    indented\n    code',
    '~~~c++\nint x;\n~~~',
    '```a&b\ntext\u0000with nul\n```',
    '- item\n\n  ```sh\n  echo in a list\n  ```',
    '> ```json\n> {"quoted": true}\n> ```',
  ];
  for (const markdown of cases) {
    const tokens = [];
    marked.use({ renderer: { code(token) { tokens.push(token); return false; } } });
    const html = marked.parse(markdown);
    const written = [...html.matchAll(/<pre><code(?: class="([^"]*)")?>([\s\S]*?)<\/code><\/pre>/g)];
    assert.equal(tokens.length, 1, markdown);
    assert.equal(written.length, 1, markdown);
    const block = tokenBlock(tokens[0]);
    assert.deepEqual([block.classes, block.text], [unescape(written[0][1] ?? ''), unescape(written[0][2])], markdown);
    marked.setOptions(marked.getDefaults());
  }
});

test('diagrams, blocks the converter takes as HTML and blocks cut on insertion get no result', () => {
  const cases = [
    [{ text: 'flowchart LR', lang: 'mermaid' }, null],
    [{ text: '<b>x</b>', lang: 'js', escaped: true }, null],
    [{ text: 'x'.repeat(LONGEST_CODE + 1), lang: 'js' }, null],
    [{ text: 'x'.repeat(LONGEST_CODE), lang: 'js' }, { classes: 'language-js', text: `${'x'.repeat(LONGEST_CODE)}\n` }],
    [{ text: 'a\n', lang: undefined }, { classes: '', text: 'a\n' }],
  ];
  for (const [token, block] of cases) assert.deepEqual(tokenBlock(token), block, JSON.stringify(token).slice(0, 60));
});

test('a result is what highlightElement does to the block, and the page repeats its steps', () => {
  const { hljs } = loadLibraries();
  const tokens = [
    { text: 'const a = 1; // js', lang: 'js' },
    { text: 'begin end.', lang: 'delphi' },
    { text: 'plain', lang: 'no-such-language' },
    { text: 'text', lang: 'nohighlight' },
    { text: 'const a = 1; // js', lang: 'js' },
  ];
  const results = new Map();
  highlightTokens(hljs, tokens, (batch) => { for (const [key, result] of batch) results.set(key, result); }, 0);
  assert.equal(results.size, 4);
  for (const { text, lang } of tokens) {
    const { classes, text: code } = tokenBlock({ text, lang });
    const expected = codeElement({ className: classes, text: code });
    hljs.highlightElement(expected);
    const actual = codeElement({ className: classes, text: code });
    assert.equal(applyHighlight(actual, results), true, lang);
    assert.deepEqual(actual.steps, expected.steps, lang);
    assert.equal(isSettled(actual), true);
  }
  assert.ok(results.get(codeKey('language-js', '', 'const a = 1; // js\n')).html.includes('hljs-keyword'));
});

test('blocks whose classes, parent, text or state differ from a result are left to highlightElement', () => {
  const { hljs } = loadLibraries();
  const results = new Map();
  highlightTokens(hljs, [{ text: 'x = 1', lang: 'python' }], (batch) => { for (const entry of batch) results.set(...entry); });
  const block = { className: 'language-python', text: 'x = 1\n' };
  const cases = [
    [{ ...block }, true],
    [{ ...block, className: 'language-python other' }, false],
    [{ ...block, parentClass: 'language-js' }, false],
    [{ ...block, text: 'x = 2\n' }, false],
    [{ ...block, children: 1 }, false],
    [{ ...block, highlighted: 'yes' }, false],
  ];
  for (const [options, applied] of cases) {
    const code = codeElement(options);
    assert.equal(applyHighlight(code, results), applied, JSON.stringify(options));
    assert.equal(code.steps.length > 0, applied);
  }
});
