// Matching, counter text and stepping of the in-document search.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { findOccurrences, occurrencesByNode, searchCountText, textIndexOf, wrapIndex } from '../../page/src/search.js';
import { entriesWithin, entryOfMatch, firstWhere } from '../../page/src/search-screens.js';
import { onPage } from '../../page/src/page-rects.js';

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

test('the entry that holds a match, by the number of each entry\'s first match', () => {
  const firstMatch = [0, 3, 4, 9];
  const cases = [
    [0, 0],
    [2, 0],
    [3, 1],
    [4, 2],
    [8, 2],
    [9, 3],
    [12, 3],
  ];
  for (const [index, entry] of cases) assert.equal(entryOfMatch(firstMatch, index), entry, `match ${index}`);
});

test('first index where a rising condition holds', () => {
  const cases = [
    [[false, false, true, true], 2],
    [[true, true], 0],
    [[false, false, false], 3],
    [[], 0],
  ];
  for (const [values, first] of cases) assert.equal(firstWhere(values.length, (i) => values[i]), first, JSON.stringify(values));
});

test('entries within a band of the page: by their blocks, then by their own text', () => {
  // Six entries in four blocks down the page; block 2 is tall and holds entries 2–4.
  const blocks = [
    { top: 0, bottom: 100 },
    { top: 100, bottom: 200 },
    { top: 200, bottom: 5000 },
    { top: 5000, bottom: 5100 },
  ];
  const entries = [
    { block: 0, top: 10, bottom: 30 },
    { block: 1, top: 120, bottom: 140 },
    { block: 2, top: 210, bottom: 230 },
    { block: 2, top: 2500, bottom: 2520 },
    { block: 2, top: 4900, bottom: 4920 },
    { block: 3, top: 5010, bottom: 5030 },
  ];
  const blockRect = (entry) => blocks[entries[entry].block];
  const textRect = (entry) => entries[entry];
  const cases = [
    [0, 150, [0, 1]],
    [130, 300, [1, 2]],
    [2000, 3000, [3]],
    [4000, 6000, [4, 5]],
    [300, 400, []],
    [6000, 7000, []],
    [-500, -100, []],
  ];
  for (const [top, bottom, expected] of cases) {
    assert.deepEqual(entriesWithin(entries.length, blockRect, textRect, top, bottom), expected, `${top}–${bottom}`);
  }
});

test('a rect read inside zoomed content, placed on the page', () => {
  // Rects of zoomed content come in its own pixels, less the page's scroll in the page's.
  const cases = [
    [{ top: 100, bottom: 120 }, 0, 1, { top: 100, bottom: 120 }],
    [{ top: 100, bottom: 120 }, 500, 1, { top: 600, bottom: 620 }],
    [{ top: -500, bottom: -480 }, 1000, 2, { top: 1000, bottom: 1040 }],
    [{ top: 1200, bottom: 1220 }, 1000, 0.5, { top: 1100, bottom: 1110 }],
  ];
  for (const [rect, scrollY, zoom, placed] of cases) assert.deepEqual(onPage(rect, scrollY, zoom), placed, `zoom ${zoom}`);
});
