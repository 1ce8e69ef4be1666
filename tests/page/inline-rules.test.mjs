// The inline rules made sticky and the rewritten link rule find exactly
// the matches of the library's own rules, and documents convert to the same HTML.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { anchorInlineRules, anchoredAtStart } from '../../page/src/anchored-rules.js';
import { replaceLinkRules } from '../../page/src/link-rule.js';
import { setUpMarked } from '../../page/src/marked-setup.js';
import { useGithubExtensions } from '../../page/src/github-extensions.js';
import { makeDocument } from '../lib/make-docs.mjs';
import { seededRandom } from '../lib/seeded-random.mjs';
import { steepDocument } from '../lib/steep-documents.mjs';
import { loadMarked, treeDocuments } from '../lib/marked-copies.mjs';



// Pieces the inline rules react to, for random texts.
const PIECES = ['[', ']', '(', ')', '![', '](', '[a](', '[a]', '<', '>', '<http://a>', '*', '_', '`', '\\', '\\)', '!',
  '"', "'", ' ', '\t', '\n', '  \n', 'a', 'b c', 'http://x.y', 'www.a.b', 'a@b.c', '~', '|', '$', ':', '&amp;', '[^1]'];

/** A match as plain values: the library's copy lives in another realm. */
const plainMatch = (match) => (match === null ? null : { groups: [...match], index: match.index });

function randomTexts(count, seed) {
  const random = seededRandom(seed);
  const texts = [];
  for (let i = 0; i < count; i++) {
    let text = '';
    for (let n = 1 + Math.floor(random() * 20); n > 0; n--) text += PIECES[Math.floor(random() * PIECES.length)];
    texts.push(text);
  }
  return texts;
}

const TABLE = [
  '[a](b)', '[a](b "t")', "[a](b 't')", '[a](b (t))', '[a](<b c>)', '![i](s.png)', '[a](b\n"t")', '[a]( b )',
  '[a](b "t" )x', '[a](\\))', '[a](b (t\\)))', '[a](b (t\\) )', '[a]([a]([a](', '[a]([a](x)', '[a](', '[a]',
  '[a][b]', '[a][]', '[[a]](b)', '[`a]`](b)', '[a\\]](b)', 'http://x.y/z', 'www.a.b', 'a@b.c', 'a@b', '<http://a>',
  '*a*', '**a**', '_a_', '`code`', '~~a~~', '\\*', 'text  \nbreak', '<b>tag</b>', 'plain text', '',
];

test('expressions whose every top-level alternative starts with "^" count as anchored', () => {
  const cases = [[/^a|^b/, true], [/^a|b/, false], [/^(a|b)|^c/, true], [/^a|^b|c/, false], [/^a[|]^b/, true]];
  for (const [rule, expected] of cases) assert.equal(anchoredAtStart(rule), expected, String(rule));
});

test('every rewritten inline rule matches exactly as the original, on a table and on random texts', () => {
  const library = loadMarked();
  const page = loadMarked();
  replaceLinkRules(page);
  anchorInlineRules(page);
  const texts = [...TABLE, ...randomTexts(20000, 11)];
  const changed = [];
  for (const [set, rules] of Object.entries(page.Lexer.rules.inline)) {
    for (const [name, rule] of Object.entries(rules)) {
      const original = library.Lexer.rules.inline[set][name];
      if (Object.prototype.toString.call(rule) !== '[object RegExp]') continue;
      if (rule.source === original.source && rule.flags === original.flags) continue;
      changed.push(`${set}.${name}`);
      for (const text of texts) {
        original.lastIndex = 0;
        assert.deepEqual(plainMatch(rule.exec(text)), plainMatch(original.exec(text)), `${set}.${name} on ${JSON.stringify(text)}`);
        assert.equal(rule.exec(text) === null, rule.exec(text) === null, 'a repeated call gives the same');
      }
    }
  }
  for (const name of ['gfm.link', 'pedantic.link', 'gfm.url', 'gfm.reflink', 'gfm.text']) assert.ok(changed.includes(name), name);
});

test('the link rule without a ")" in the rest of the text answers no match', () => {
  const page = loadMarked();
  replaceLinkRules(page);
  const link = page.Lexer.rules.inline.gfm.link;
  assert.equal(link.exec('[a]('.repeat(1000)), null);
  assert.equal(link.exec('[a](b)')[0], '[a](b)');
  replaceLinkRules(page);
  assert.equal(page.Lexer.rules.inline.gfm.link, link, 'a second call changes nothing');
});

test("documents convert to exactly the library's own HTML", () => {
  const library = loadMarked();
  useGithubExtensions(library);
  const page = loadMarked();
  setUpMarked(page);
  const documents = [
    ...treeDocuments(),
    makeDocument(400 * 1000, 3).markdown,
    ...TABLE,
  ];
  // Generated documents of the characters the rules react to, where the library finishes fast.
  for (let seed = 1; seed <= 300; seed++) {
    const text = steepDocument(seed, 4096);
    if (!text.includes('$$')) documents.push(text);
  }
  for (const markdown of documents) assert.equal(page.parse(markdown), library.parse(markdown), markdown.slice(0, 80));
});
