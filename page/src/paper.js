// The shown document made ready for paper, without a change on screen: every block laid
// out, light drawings of a dark screen's diagrams, and the room each heading needs below it
// so that it never ends a page (the print rules in styles.css use it).

import { byId, elementMethod, elementProperty } from './dom.js';
import { drawPaperDiagrams } from './diagrams.js';
import { layOutWholeContent } from './render-job.js';

// The box the host prints into: A4 less 18 mm on each side is 261 mm of height; the engine
// lays paper out at 1.25 CSS pixels to the point (measured), so a page holds 925 pixels.
export const PAPER_PAGE_HEIGHT_PX = 925;

// What a heading keeps with it below: three lines of text, or the whole of a block that
// does not break (a drawing, an image, a formula, a short code block), up to most of a page.
const LINES_KEPT_PX = 80;
const MOST_OF_A_PAGE_PX = Math.round(PAPER_PAGE_HEIGHT_PX * 0.7);
const SHORT_BLOCK_PX = PAPER_PAGE_HEIGHT_PX / 3;

// The content's blocks are reached through the prototype: a form's controls shadow the
// form's own members.
const bounds = elementMethod('getBoundingClientRect');
const matches = elementMethod('matches');
const tagName = elementProperty('tagName');
const children = elementProperty('children');
const textContent = elementProperty('textContent');

const HEADING = /^H[1-6]$/;
const WHOLE_BLOCKS = '.mermaid, .math-display, .markdown-alert, img, pre.paper-whole';

function isHeading(element) {
  return HEADING.test(tagName(element));
}

/** A block that paper keeps whole: one of those kinds, or a paragraph of just an image. */
function keptWhole(element) {
  if (matches(element, WHOLE_BLOCKS)) return true;
  if (tagName(element) !== 'P') return false;
  const inside = children(element);
  return inside.length === 1 && tagName(inside[0]) === 'IMG' && textContent(element).trim() === '';
}

/**
 * The room, in paper pixels, that each heading keeps below it: what its next block needs,
 * a following heading with that heading's own room included. Heights are read on screen
 * and brought to zoom 1; paper's narrower line makes them a little short, the margin of the
 * fixed three lines covers that for text.
 */
export function roomsBelowHeadings(blocks, heightOf) {
  const rooms = new Map();
  for (let i = blocks.length - 1; i >= 0; i--) {
    const block = blocks[i];
    if (!isHeading(block)) continue;
    const next = blocks[i + 1];
    let room = LINES_KEPT_PX;
    if (next === undefined) room = 0;
    else if (isHeading(next)) room = heightOf(next) + rooms.get(next);
    else if (keptWhole(next)) room = heightOf(next);
    rooms.set(block, Math.min(Math.ceil(room), MOST_OF_A_PAGE_PX));
  }
  return rooms;
}

/** Marks the code blocks short enough to go on paper unbroken: all measured, then all marked. */
function markShortCodeBlocks(content, heightOf) {
  const blocks = [...content.querySelectorAll('pre')];
  const short = blocks.map((block) => heightOf(block) < SHORT_BLOCK_PX);
  for (const [i, block] of blocks.entries()) block.classList.toggle('paper-whole', short[i]);
}

/** Readies the shown document for printing; nothing on screen changes. */
export async function prepareForPaper() {
  layOutWholeContent();
  const content = byId('content');
  await drawPaperDiagrams(content);
  const zoom = Number(content.style.zoom) || 1;
  const heightOf = (element) => bounds(element).height / zoom;
  markShortCodeBlocks(content, heightOf);
  // After the marks, which keptWhole reads; the layout is brought up to date once for these.
  const rooms = roomsBelowHeadings([...children(content)], heightOf);
  for (const heading of content.querySelectorAll('h1, h2, h3, h4, h5, h6')) {
    const room = rooms.get(heading);
    if (room === undefined) heading.style.removeProperty('--paper-keep');
    else heading.style.setProperty('--paper-keep', `${room}px`);
  }
}
