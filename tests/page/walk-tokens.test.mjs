// The converter's token walk in linear time visits what the library's walk visits, in the
// same order, and answers the same list; documents convert to the same HTML.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { linearTokenWalk } from '../../page/src/walk-tokens.js';
import { useGithubExtensions } from '../../page/src/github-extensions.js';
import { loadMarked, treeDocuments } from '../lib/marked-copies.mjs';



const SAMPLES = [
  '# Title\n\nA *paragraph* with `code`, a [link](x) and a footnote[^1].\n\n[^1]: The note, **bold**.\n',
  '| a | *b* |\n|---|---|\n| 1 | [x](y) |\n| `2` | 3 |\n\n- one\n- two\n  - *nested*\n  - three\n\n1. first\n2. second\n',
  '> [!NOTE]\n> An alert with *emphasis*.\n\n> A quote\n> > nested\n\n```js\ncode\n```\n\n<div>html</div>\n',
  'Math $a+b$ and :rocket: and\n\n$$\nx^2\n$$\n\nText[^n] more.\n\n[^n]: Note with a list:\n\n    - item\n',
];

test('the walk visits the same tokens in the same order and answers the same list', () => {
  const library = loadMarked();
  const linear = loadMarked();
  linearTokenWalk(linear);
  // Answers of every kind the callback may give: nothing, a value, a list of values.
  const answer = (token, i) => [undefined, token.type, [token.type, token.raw?.length], []][i % 4];
  for (const text of SAMPLES) {
    const seen = { library: [], linear: [] };
    const walkWith = (marked, name) => {
      let i = 0;
      return marked.walkTokens(marked.lexer(text), (token) => {
        seen[name].push(`${token.type}:${token.raw ?? ''}`);
        return answer(token, i++);
      });
    };
    // The library's list comes from its own realm: compared by its items.
    assert.deepEqual([...walkWith(linear, 'linear')], [...walkWith(library, 'library')], text);
    assert.deepEqual(seen.linear, seen.library, text);
  }
});

test('documents with the extensions convert to the same HTML with either walk', () => {
  const library = loadMarked();
  const linear = loadMarked();
  linearTokenWalk(linear);
  useGithubExtensions(library);
  useGithubExtensions(linear);
  const documents = [...SAMPLES, ...treeDocuments()];
  for (const text of documents) assert.equal(linear.parse(text), library.parse(text));
});
