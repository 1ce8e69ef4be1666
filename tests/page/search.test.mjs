// Matching, counter text and stepping of the in-document search.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { findOccurrences, occurrencesByNode, searchCountText, textIndexOf, wrapIndex } from '../../page/src/search.js';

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

test('occurrences found across all text nodes at once are those of each node alone', () => {
  const texts = [
    ['The thin', 'THE END', '', 'th', 't', 'h', 'ath\u0000th', 'kůň Kůň'],
    ['İth İTH', 'the', 'ﬀth'], // lower-casing changes some lengths: looked up node by node
  ];
  const queries = ['th', 'T', 'the', 'h', 'kůň', 'İth', 'th\u0000', 'x', 'thin', 'ｔｈ'];
  for (const values of texts) {
    const nodes = values.map((nodeValue) => ({ nodeValue }));
    const index = textIndexOf(nodes);
    for (const query of queries) {
      const expected = nodes
        .map((node) => [node, findOccurrences(node.nodeValue, query)])
        .filter(([, occurrences]) => occurrences.length > 0);
      assert.deepEqual(occurrencesByNode(index, query), expected, `${query} in ${JSON.stringify(values)}`);
    }
  }
});
