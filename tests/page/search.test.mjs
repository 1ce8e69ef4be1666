// Matching, counter text and stepping of the in-document search.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { findOccurrences, searchCountText, wrapIndex } from '../../page/src/search.js';

const matchedTexts = (text, query) => findOccurrences(text, query).map(([s, e]) => text.slice(s, e));

test('occurrences ignore case, keep the document\'s letters and do not overlap', () => {
  const cases = [
    ['Hello hello HELLO', 'hello', ['Hello', 'hello', 'HELLO']],
    ['Hello hello HELLO', 'HeLLo', ['Hello', 'hello', 'HELLO']],
    ['aaaa', 'aa', ['aa', 'aa']],
    ['aaa', 'aa', ['aa']],
    ['Žluťoučký KŮŇ žluťoučký kůň', 'kůň', ['KŮŇ', 'kůň']],
    ['nothing here', 'x', []],
    ['anything', '', []],
  ];
  for (const [text, query, expected] of cases) {
    assert.deepEqual(matchedTexts(text, query), expected, `${query} in ${text}`);
  }
});

test('offsets stay on the original text where lower-casing changes the length', () => {
  // "İ" lower-cases to two code units; cutting at copy offsets would shift the marks.
  const text = 'İstanbul and istanbul';
  assert.deepEqual(matchedTexts(text, 'istanbul'), ['istanbul']);
});

test('counter text', () => {
  const cases = [
    [12, 2, 'x', '3/12'],
    [1, 0, 'x', '1/1'],
    [0, -1, 'x', '0/0'],
    [0, -1, '', ''],
  ];
  for (const [count, index, query, text] of cases) assert.equal(searchCountText(count, index, query), text);
});

test('stepping wraps around at both ends', () => {
  const cases = [
    [2, 1, 3, 0],
    [0, -1, 3, 2],
    [1, 1, 3, 2],
    [0, 1, 1, 0],
    [0, -1, 1, 0],
  ];
  for (const [current, delta, count, next] of cases) {
    assert.equal(wrapIndex(current, delta, count), next, `${current}${delta > 0 ? '+' : ''}${delta} of ${count}`);
  }
});
