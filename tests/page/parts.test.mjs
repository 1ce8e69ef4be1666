// What is inserted is cut into pieces of about one frame's layout: a long text at white
// space, in pieces that double, and a run of nodes before the one that would overflow it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { runEnds, textCuts } from '../../page/src/parts.js';

test('a long text is cut after white space in the second half of each piece, else at its size, in pieces that double', () => {
  const cases = [
    // [text, limit, piece ends]
    ['', 8, [0]],
    ['abcdefgh', 8, [8]],
    ['abcdefghij', 8, [8, 10]],
    ['abcde fghij', 8, [6, 11]],
    ['ab cdefghij', 8, [8, 11]],
    ['abc\ndefghijklmnop', 8, [8, 16, 17]],
    ['abcdef\nghijklmnop', 8, [7, 15, 17]],
    ['abcdefg\u{1F600}xyz', 8, [7, 12]],
    // Past the limit a piece may be as long as the text before it: the pieces double, so a
    // text going into one element is laid out a few times, not once per limit's worth.
    ['a'.repeat(100), 8, [8, 16, 32, 64, 100]],
    ['a'.repeat(16), 8, [8, 16]],
    [`${'a'.repeat(13)} ${'b'.repeat(30)}`, 8, [8, 14, 28, 44]],
  ];
  for (const [text, limit, ends] of cases) assert.deepEqual(textCuts(text, limit), ends, JSON.stringify(text));
});

test('runs of items end before the item that would take a run past the limit', () => {
  const cases = [
    // [costs, limit, run ends]
    [[], 10, []],
    [[3, 3, 3], 10, [3]],
    [[3, 3, 3, 3], 10, [3, 4]],
    [[20, 1, 1], 10, [1, 3]],
    [[1, 20, 1], 10, [1, 2, 3]],
  ];
  for (const [costs, limit, ends] of cases) assert.deepEqual(runEnds(costs, limit), ends, JSON.stringify(costs));
});
