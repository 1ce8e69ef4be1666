// Where the first screen of a long document is cut: at a blank line outside fenced code.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { leadingPart } from '../../page/src/first-screen-part.js';

test('the first screen ends at the first blank line outside fenced code after its length', () => {
  const cases = [
    // [text, length, limit, expected]
    ['aaaa\n\nbbbb\n\ncccc\n', 3, 100, 'aaaa\n'],
    ['aaaa\n\nbbbb\n\ncccc\n', 6, 100, 'aaaa\n\nbbbb\n'],
    ['aaaa\n   \nbbbb\n', 5, 100, 'aaaa\n'],
    ['```\na\n\nb\n```\n\nc\n', 1, 100, '```\na\n\nb\n```\n'],
    ['~~~~\na\n\n~~~\n\nb\n~~~~\n\nc\n', 1, 100, '~~~~\na\n\n~~~\n\nb\n~~~~\n'],
    ['```js\na\n\n~~~\n\n```\n\nc\n', 1, 100, '```js\na\n\n~~~\n\n```\n'],
    ['   ```\na\n\n   ```\n\nc\n', 1, 100, '   ```\na\n\n   ```\n'],
    ['    ```\n\nb\n', 1, 100, '    ```\n'],
    ['aaaa\nbbbb\ncccc\n', 1, 100, null],
    ['aaaa\nbbbb\n\ncccc\n', 1, 4, null],
    ['```\na\n\nb\n', 1, 100, null],
    ['', 0, 100, null],
  ];
  for (const [text, length, limit, expected] of cases) {
    assert.equal(leadingPart(text, length, limit), expected, JSON.stringify([text, length]));
  }
});
