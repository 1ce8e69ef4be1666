// Heading slugs for links by heading text, as the large code hosts make them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fragmentOf, headingSlugs, slugIndex } from '../../page/src/anchors.js';

test('slugs: lower case, letters and digits kept, punctuation and symbols dropped, spaces to "-"', () => {
  const cases = [
    ['Úvod', 'úvod'],
    ['Instalace a spuštění', 'instalace-a-spuštění'],
    ['ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY', 'žluťoučký-kůň-úpěl-ďábelské-ódy'],
    ['Co je nového? (v2.0)', 'co-je-nového-v20'],
    ['snake_case & kebab-case', 'snake_case--kebab-case'],
    ['🎉 Oslava 🎉', '-oslava-'],
    ['  Two  spaces ', '--two--spaces-'],
    ['Ελληνικά 日本語', 'ελληνικά-日本語'],
    ['?!', ''],
  ];
  assert.deepEqual(
    headingSlugs(cases.map(([text]) => text)),
    cases.map(([, slug]) => slug),
  );
});

test('a repeated slug gets -1, -2, ...; a suffix already taken is passed over', () => {
  assert.deepEqual(headingSlugs(['Úvod', 'Úvod', 'úvod!', 'Úvod-1', '', '…']), [
    'úvod',
    'úvod-1',
    'úvod-2',
    'úvod-1-1',
    '',
    '-1',
  ]);
  assert.deepEqual(headingSlugs(['a-1', 'a', 'a']), ['a-1', 'a', 'a-2']);
});

test('a letter written decomposed gives the same slug and matches the composed fragment', () => {
  const [decomposed] = headingSlugs(['U\u0301vod']);
  assert.equal(decomposed, 'úvod');
  assert.equal(slugIndex([decomposed], fragmentOf('#%C3%BAvod')), 0);
});

test('fragments: percent-decoded, a bad escape kept as written, none for an empty hash', () => {
  const cases = [
    ['#%C3%BAvod', 'úvod'],
    ['#úvod', 'úvod'],
    ['#100%', '100%'],
    ['#', null],
    ['', null],
  ];
  for (const [hash, fragment] of cases) assert.equal(fragmentOf(hash), fragment, hash);
});

test('the fragment finds its slug exactly, or in another letter case, or nothing', () => {
  const slugs = headingSlugs(['Úvod', 'Úvod', 'Návod']);
  const cases = [
    ['úvod', 0],
    ['úvod-1', 1],
    ['Úvod-1', 1],
    ['NÁVOD', 2],
    ['chybí', -1],
  ];
  for (const [fragment, index] of cases) assert.equal(slugIndex(slugs, fragment), index, fragment);
});
