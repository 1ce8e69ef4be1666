// marked's block rules made sticky convert every document exactly as the originals do.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { anchorBlockRules, anchoredAtStart, scanLineWise } from '../../page/src/anchored-rules.js';
import { makeDocument } from '../lib/make-docs.mjs';
import { loadMarked, treeDocuments } from '../lib/marked-copies.mjs';


const isRegExpLike = (value) => Object.prototype.toString.call(value) === '[object RegExp]';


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

test('only the two-line heading rules scan line by line', () => {
  const marked = loadMarked();
  const changed = [];
  for (const [set, rules] of Object.entries(marked.Lexer.rules.block)) {
    for (const [name, rule] of Object.entries(rules)) {
      if (isRegExpLike(rule) && anchoredAtStart(rule) && scanLineWise(rule.source) !== rule.source) {
        changed.push(`${set}.${name}`);
      }
    }
  }
  assert.deepEqual(changed, ['normal.lheading', 'gfm.lheading', 'pedantic.paragraph']);
  assert.equal(scanLineWise('^a\\((?:.|\\n(?!b))+?)\\n'), '^a\\((?:.|\\n(?!b))+?)\\n', 'an escaped parenthesis');
  assert.equal(scanLineWise('^((?:.|\\n(?!b))+?)c'), '^((?:.|\\n(?!b))+?)c', 'no line break after the scan');
});

test('the line-by-line heading rule matches exactly as the original', () => {
  const marked = loadMarked();
  const pieces = ['a', 'b c', ' ', '  ', '\n', '\n\n', '=', '==', '-', '--', '\r', '\u2028', '\t', '* ', '1. ',
    '#', '> ', '|', ':-', '```', '<b>\n', '    ', '\n=', '\n--\n', '\nx y'];
  let seed = 7;
  const next = (n) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % n;
  };
  for (const name of ['gfm', 'normal']) {
    const original = new RegExp(marked.Lexer.rules.block[name].lheading.source, 'y');
    const lineWise = new RegExp(scanLineWise(original.source), 'y');
    for (let i = 0; i < 20000; i++) {
      let text = '';
      for (let n = 1 + next(14); n > 0; n--) text += pieces[next(pieces.length)];
      original.lastIndex = 0;
      lineWise.lastIndex = 0;
      assert.deepEqual(lineWise.exec(text), original.exec(text), JSON.stringify(text));
    }
  }
});

test('documents convert to exactly the same HTML', () => {
  const plain = loadMarked();
  const anchored = loadMarked();
  anchorBlockRules(anchored);

  const documents = [
    ...treeDocuments(),
    makeDocument(60 * 1000).markdown,
    makeDocument(400 * 1000).markdown,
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
