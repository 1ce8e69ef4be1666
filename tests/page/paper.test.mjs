// The room each heading keeps below it on paper, so that it never ends a page: decided from
// the blocks that follow it and their heights, here given by hand.
import { test } from 'node:test';
import assert from 'node:assert/strict';

const { roomsBelowHeadings, PAPER_PAGE_HEIGHT_PX } = await import('../../page/src/paper.js');

/** A stand-in block: its tag, its height, and the kinds of block paper keeps whole. */
function block(tagName, height, { kept = false, onlyImage = false } = {}) {
  const image = { tagName: 'IMG' };
  return {
    tagName,
    height,
    matches: () => kept,
    children: onlyImage ? [image] : [],
    textContent: onlyImage ? '' : 'text',
  };
}

test('a heading keeps three lines of text, a whole unbreakable block, or what a following heading keeps', () => {
  const most = Math.round(PAPER_PAGE_HEIGHT_PX * 0.7);
  const cases = [
    { name: 'text follows', blocks: [block('H2', 40), block('P', 500)], rooms: [80] },
    { name: 'a diagram follows', blocks: [block('H2', 40), block('DIV', 300, { kept: true })], rooms: [300] },
    { name: 'a paragraph of just an image', blocks: [block('H3', 30), block('P', 250, { onlyImage: true })], rooms: [250] },
    { name: 'a heading follows a heading', blocks: [block('H1', 50), block('H2', 40), block('P', 90)], rooms: [120, 80] },
    { name: 'a block taller than a page', blocks: [block('H2', 40), block('PRE', 2000, { kept: true })], rooms: [most] },
    { name: 'the last block', blocks: [block('P', 100), block('H2', 40)], rooms: [0] },
  ];
  for (const { name, blocks, rooms } of cases) {
    const found = roomsBelowHeadings(blocks, (element) => element.height);
    const headings = blocks.filter((element) => /^H\d$/.test(element.tagName));
    assert.deepEqual(headings.map((heading) => found.get(heading)), rooms, name);
  }
});
