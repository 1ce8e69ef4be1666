// marked's block rules made sticky convert every document exactly as the originals do.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import vm from 'node:vm';
import { anchorBlockRules, anchoredAtStart } from '../../page/src/anchored-rules.js';
import { makeDocument } from '../../bench/make-docs.mjs';

const root = new URL('../../', import.meta.url);
const markedSource = readFileSync(new URL('node_modules/marked/marked.min.js', root), 'utf8');

/** A fresh copy of the library, as the page loads it. */
function loadMarked() {
  const context = vm.createContext({});
  vm.runInContext(markedSource, context);
  return context.marked;
}

test('only expressions that can match at position 0 alone count as anchored', () => {
  const cases = [
    [/^abc/, true],
    [/^ {0,3}((?:-[\t ]*){3,}|(?:_[ \t]*){3,})(?:\n+|$)/, true],
    [/^(?:a|b)c/, true],
    [/^a[|]b/, true],
    [/^a\|b/, true],
    [/^a|b/, false],
    [/^(a)|b/, false],
    [/abc/, false],
    [/^abc/m, false],
    [/^abc/g, false],
    [/^abc/y, false],
    ['^abc', false],
  ];
  for (const [rule, expected] of cases) assert.equal(anchoredAtStart(rule), expected, String(rule));
});

test('the block rules become sticky and match only at the start', () => {
  const marked = loadMarked();
  anchorBlockRules(marked);
  anchorBlockRules(marked); // a second call changes nothing
  const hr = marked.Lexer.rules.block.gfm.hr;
  assert.equal(hr.sticky, true);
  assert.equal(hr.exec('***\n')[0], '***\n');
  assert.equal(hr.exec('text\n***\n'), null);
  assert.equal(hr.test('***\n'), true);
  assert.equal(hr.lastIndex === 0 || hr.exec('***\n') !== null, true, 'a match leaves it reusable');
  assert.equal(hr.exec('---\n')[0], '---\n');
});

test('documents convert to exactly the same HTML', () => {
  const plain = loadMarked();
  const anchored = loadMarked();
  anchorBlockRules(anchored);

  const fixtures = new URL('tests/fixtures/e2e/', root);
  const documents = [
    readFileSync(new URL('docs/sample.md', root), 'utf8'),
    ...readdirSync(fixtures)
      .filter((name) => name.endsWith('.md'))
      .map((name) => readFileSync(new URL(name, fixtures), 'utf8')),
    makeDocument(60 * 1000).markdown,
    [
      'Setext\nover two lines\n===', '***', '- - -', '___', '# ATX #', '    indented code',
      '```\nfenced\n```', '~~~js\ntilde\n~~~', '> quote\n> > nested\n\n> lazy\ncontinued',
      '1. one\n2. two\n   - nested\n\n     para', '* loose\n\n* list', '<div>\nraw *html*\n</div>',
      '<!-- comment -->', '[ref]: https://example.com "title"\n\n[ref]', '| a | b |\n|---|:-:|\n| 1 | 2 |',
      'para\n---', 'text with trailing spaces  \nbreak', '- [ ] task\n- [x] done',
      '\tTabbed code', '  \n\n\n', 'last line without newline',
    ].join('\n\n'),
  ];
  for (const markdown of documents) {
    assert.equal(anchored.parse(markdown), plain.parse(markdown));
  }
});
