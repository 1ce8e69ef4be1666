// The mask searches answered from one search give what the library's expressions give:
// the same masked texts in marked's loop, the same replacements, and afresh when asked
// out of turn.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { BatchedSearch, batchMaskSearches } from '../../page/src/batched-search.js';
import { seededRandom } from '../lib/seeded-random.mjs';
import { loadMarked } from '../lib/marked-copies.mjs';

const library = loadMarked().Lexer.rules.inline.gfm;
const page = loadMarked();
batchMaskSearches(page);
const rules = page.Lexer.rules.inline.gfm;
const NAMES = ['anyPunctuation', 'blockSkip', 'reflinkSearch'];

/** marked's masking loop: each match replaced by as many characters, the search going on after it. */
function masked(rule, text, replaceAll = true) {
  let out = text;
  for (let match; (match = rule.exec(out)) != null; ) {
    if (replaceAll || match.index % 2 === 0) out = out.slice(0, match.index) + '['.padEnd(match[0].length - 1, 'a') + ']' + out.slice(rule.lastIndex);
  }
  return out;
}

const PIECES = ['\\*', '\\', '*', '[a](b)', '[a](b (c))', '[a]', '[a][b]', '[b]', '`c`', '`', '<a>', '<', '>', ' ', 'x', '\n', '\\]', '](', ')'];

function randomTexts(count, seed) {
  const random = seededRandom(seed);
  return Array.from({ length: count }, () => {
    let text = '';
    for (let n = Math.floor(random() * 30); n > 0; n--) text += PIECES[Math.floor(random() * PIECES.length)];
    return text;
  });
}

test("marked's masking loop gives the same masked texts", () => {
  for (const name of NAMES) assert.ok(rules[name] instanceof BatchedSearch, name);
  for (const text of randomTexts(5000, 3)) {
    for (const name of NAMES) {
      assert.equal(masked(rules[name], text), masked(library[name], text), `${name} on ${JSON.stringify(text)}`);
      // Matches left unmasked leave the text as it was: the search goes on in the same text.
      assert.equal(masked(rules[name], text, false), masked(library[name], text, false), `${name} on ${JSON.stringify(text)}`);
      assert.equal(rules[name].lastIndex, 0);
    }
  }
});

test('replacing with the expression gives the same text', () => {
  for (const text of randomTexts(2000, 4)) {
    assert.equal(text.replace(rules.anyPunctuation, '$1'), text.replace(library.anyPunctuation, '$1'));
  }
});

test('asked out of turn, it searches afresh', () => {
  const rule = rules.anyPunctuation;
  assert.equal(rule.exec('\\*a\\_')[0], '\\*');
  // Another text of another length, asked from where the last match ended.
  assert.equal(rule.exec('xx\\+')[0], '\\+');
  rule.lastIndex = 0;
  assert.equal(rule.exec('\\*a\\_').index, 0);
  // The same length, but asked from elsewhere than the last match's end.
  rule.lastIndex = 1;
  assert.equal(rule.exec('a\\*a\\_').index, 1);
  rule.lastIndex = 0;
});
