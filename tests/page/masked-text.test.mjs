// The masked text made in one pass per expression is the text marked's masking loops make,
// the loops of a reading then find nothing, and the escape rule still replaces as before.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { maskInOnePass, maskedText } from '../../page/src/masked-text.js';
import { seededRandom } from '../lib/seeded-random.mjs';
import { loadMarked } from '../lib/marked-copies.mjs';

const library = loadMarked();
const page = loadMarked();
maskInOnePass(page);

/** marked's masking loops (Lexer.inlineTokens), with the library's own expressions. */
function libraryMasked(rules, links, src) {
  let maskedSrc = src;
  let match = null;
  if (links.length > 0) {
    while ((match = rules.reflinkSearch.exec(maskedSrc)) != null) {
      if (links.includes(match[0].slice(match[0].lastIndexOf('[') + 1, -1))) {
        maskedSrc = maskedSrc.slice(0, match.index) + '[' + 'a'.repeat(match[0].length - 2) + ']' + maskedSrc.slice(rules.reflinkSearch.lastIndex);
      }
    }
  }
  while ((match = rules.anyPunctuation.exec(maskedSrc)) != null) {
    maskedSrc = maskedSrc.slice(0, match.index) + '++' + maskedSrc.slice(rules.anyPunctuation.lastIndex);
  }
  while ((match = rules.blockSkip.exec(maskedSrc)) != null) {
    maskedSrc = maskedSrc.slice(0, match.index) + '[' + 'a'.repeat(match[0].length - 2) + ']' + maskedSrc.slice(rules.blockSkip.lastIndex);
  }
  return maskedSrc;
}

// "\😀" escapes a symbol of two UTF-16 units with "++": the loop then goes on one unit later.
const PIECES = ['\\*', '\\_', '\\😀', '😀', '\\', '*', '_', '[a](b)', '[a](b (c))', '[a]', '[a][b]', '[b]', '[b][]', '[c]', '`c`', '`',
  '<a>', '<', '>', ' ', 'x', '\n', '\\]', '](', ')', '!', '(', '\\(', '\\\n', '[a](b', '[a](b (c'];

function randomTexts(count, seed) {
  const random = seededRandom(seed);
  return Array.from({ length: count }, () => {
    let text = '';
    for (let n = Math.floor(random() * 30); n > 0; n--) text += PIECES[Math.floor(random() * PIECES.length)];
    return text;
  });
}

test("the masked text is the one marked's loops make", () => {
  const rules = library.Lexer.rules.inline.gfm;
  for (const links of [[], ['b', 'c']]) {
    const lexer = { tokenizer: { rules: { inline: page.Lexer.rules.inline.gfm } }, tokens: { links: Object.fromEntries(links.map((label) => [label, {}])) } };
    for (const text of randomTexts(5000, links.length + 1)) {
      assert.equal(maskedText(lexer, text), libraryMasked(rules, links, text), JSON.stringify(text));
    }
  }
});

test("documents with emphasis around masked parts convert to the library's own HTML", () => {
  const texts = [...randomTexts(3000, 5), '*a \\* b*', '**a `*` b**', '*a [*](x) b*', '_a <_> b_', '*\\😀*', '[b]: /u\n\n*a [b]* c*\n'];
  for (const text of texts) assert.equal(page.parse(text), library.parse(text), JSON.stringify(text));
  for (const text of randomTexts(300, 6)) {
    const withDefinitions = `${text}\n\n[b]: /b\n[c]: /c\n`;
    assert.equal(page.parse(withDefinitions), library.parse(withDefinitions), JSON.stringify(withDefinitions));
  }
});

test("a reading's masking loops find nothing; the escape rule still replaces", () => {
  const rule = page.Lexer.rules.inline.gfm.anyPunctuation;
  const exec = rule.exec;
  let found = 0;
  rule.exec = function counted(text) {
    const match = exec.call(this, text);
    if (match) found++;
    return match;
  };
  try {
    page.parse(`${'\\*'.repeat(1000)} and [a](\\(b\\) "\\"t\\"")`);
  } finally {
    rule.exec = exec;
  }
  // Only the link's address and title were unescaped with it.
  assert.equal(found, 4);
  assert.equal('\\*a\\_'.replace(rule, '$1'), '*a_');
});
