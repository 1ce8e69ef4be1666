// A long document's HTML in parts, each of about PART_CHARS characters, so that the page
// can parse and lay out one part per frame. The converter's top-level blocks are grouped
// in document order; a block whose HTML alone is longer than a part is a part of its own,
// whole (the page inserts it in pieces into the same element), except a table of more than
// TABLE_PART_ROWS rows, which becomes several tables. Also the rules for cutting what is
// inserted into pieces (textCuts, runEnds). Pure: the converter is passed in.

import { PART_CHARS, SPLIT_ABOVE_CHARS, TABLE_PART_ROWS } from './budgets.js';
import { blocksInOrder } from './blocks-in-order.js';

export { PART_CHARS, SPLIT_ABOVE_CHARS };

/** A table token of more than `rows` rows as tables of at most `rows` rows, each with the header; any other block alone. */
export function tableSlices(block, rows = TABLE_PART_ROWS) {
  if (block.type !== 'table' || !Array.isArray(block.rows) || block.rows.length <= rows) return [block];
  const slices = [];
  for (let start = 0; start < block.rows.length; start += rows) {
    slices.push({ ...block, rows: block.rows.slice(start, start + rows) });
  }
  return slices;
}

/**
 * The HTML of `text` as parts, each also handed to `emit` as soon as it is made. `marked`
 * is the converter: parse(text), lexer(text) and parser(blocks). Up to `splitAbove`
 * characters the one part is parse(text). Beyond, the blocks are read in order where that
 * can be done (blocks-in-order.js), so that the first parts come before the whole is read,
 * and a long table is cut into tables of TABLE_PART_ROWS rows (tableSlices).
 */
export function convertInParts(marked, text, limit = PART_CHARS, splitAbove = SPLIT_ABOVE_CHARS, emit = () => {}) {
  if (text.length <= splitAbove) {
    const whole = marked.parse(text);
    emit(whole);
    return [whole];
  }
  const parts = [];
  let part = '';
  const walk = marked.defaults?.walkTokens;
  const inOrder = blocksInOrder(marked, text);
  const blocks = inOrder ?? marked.lexer(text);
  // What parse(text) does between the two: the converter's extensions finish their tokens,
  // a block at a time where the blocks come in order.
  if (walk && inOrder === null) marked.walkTokens(blocks, walk);
  for (const block of blocks) {
    if (walk && inOrder !== null) marked.walkTokens([block], walk);
    for (const slice of tableSlices(block)) {
      const html = marked.parser([slice]);
      if (part !== '' && part.length + html.length > limit) {
        parts.push(part);
        emit(part);
        part = '';
      }
      part += html;
    }
  }
  if (part !== '' || parts.length === 0) {
    parts.push(part);
    emit(part);
  }
  return parts;
}

const isSpace = (c) => c === ' ' || c === '\n' || c === '\t' || c === '\r';

/**
 * Where to cut a text into pieces, each of at most `limit` characters or as many as the
 * text before it, whichever is more (the pieces double: the one element they go into is
 * laid out whole at each of them): after the last white space in each piece's second half,
 * else at the piece's size (never inside a surrogate pair). Answers the end of each piece.
 */
export function textCuts(text, limit) {
  const ends = [];
  for (let start = 0; ; ) {
    const size = Math.max(limit, start);
    if (text.length - start <= size) break;
    let end = start + size;
    let at = end;
    while (at > start + size / 2 && !isSpace(text[at - 1])) at--;
    if (at > start + size / 2) end = at;
    else if (/[\uD800-\uDBFF]/.test(text[end - 1])) end--;
    ends.push(end);
    start = end;
  }
  ends.push(text.length);
  return ends;
}

/**
 * Consecutive runs of items whose costs add up to at most `limit` (an item costlier than
 * the limit alone in its run). Answers the end of each run.
 */
export function runEnds(costs, limit) {
  const ends = [];
  let sum = 0;
  costs.forEach((cost, i) => {
    if (i > 0 && sum + cost > limit) {
      ends.push(i);
      sum = 0;
    }
    sum += cost;
  });
  if (costs.length > 0) ends.push(costs.length);
  return ends;
}
