// Bounds on the work one document can cause, so that no document freezes the window:
// - a line that opens more than MAX_LINE_MARKERS block quotes and list items at once
//   ("- - - … item", "> > > … quote") keeps only the first MAX_LINE_MARKERS of them: the
//   converter's work grows with the square of that nesting, and overflows its stack;
// - every text converts in a worker (convert.js); one that has not finished within its
//   budget (10 s, and 1 s more per MiB of text: ordinary text converts at about 0.5 s per
//   MiB) is stopped and the render fails with tooComplexText() (only where the worker
//   cannot load at all does the page convert on its own thread);
// - every code block is highlighted in a worker (highlighter.js); one that takes longer
//   than HIGHLIGHT_BLOCK_BUDGET_MS stays plain;
// - an element MAX_DEPTH levels deep inside the content keeps, in place of its subtree,
//   the subtree's text: deeper levels show flat. Layout cost grows steeply with depth;
// - a long text converts in parts (parts.js), inserted a piece per frame (insert-bounded.js);
//   a table of more than TABLE_PART_ROWS rows in it becomes several tables under its header.
// Ordinary documents stay far below these limits and are converted and inserted exactly
// as the converter makes them. Too large to show at all: documents above 16 MiB, which the host refuses
// when read; images above 8 MiB the host does not inline.

const BASE_BUDGET_MS = 10000;
const BUDGET_MS_PER_MIB = 1000;

export function convertBudgetMs(text) {
  return Math.round(BASE_BUDGET_MS + (text.length / (1024 * 1024)) * BUDGET_MS_PER_MIB);
}

export const tooComplexText = (budgetMs) =>
  `Dokument je příliš složitý: převod na HTML nedoběhl do ${Math.round(budgetMs / 1000)} s.`;
export const MAX_DEPTH = 64;
export const MAX_LINE_MARKERS = 32;

// Longest time the highlighter may take for one code block; a block that takes longer
// stays plain, as a block in a language the highlighter does not know.
export const HIGHLIGHT_BLOCK_BUDGET_MS = 2000;

const isDigit = (c) => c >= '0' && c <= '9';

/**
 * Where the block markers at the start of the line (from `start`) end, one entry per
 * marker: ">" (a space after it optional), "-", "+", "*" or 1–9 digits and "." or ")"
 * followed by a space or tab; spaces and tabs before each marker belong to it.
 */
function markerEnds(text, start, end, limit) {
  const ends = [];
  let at = start;
  while (ends.length <= limit) {
    let i = at;
    while (i < end && (text[i] === ' ' || text[i] === '\t')) i++;
    if (text[i] === '>') {
      i++;
    } else if (text[i] === '-' || text[i] === '+' || text[i] === '*') {
      i++;
      if (text[i] !== ' ' && text[i] !== '\t') break;
    } else if (isDigit(text[i])) {
      let digits = 0;
      while (isDigit(text[i]) && digits < 10) { i++; digits++; }
      if (digits > 9 || (text[i] !== '.' && text[i] !== ')')) break;
      i++;
      if (text[i] !== ' ' && text[i] !== '\t') break;
    } else {
      break;
    }
    ends.push(i);
    at = i;
  }
  return ends;
}

/** The text with no line opening more than MAX_LINE_MARKERS containers (see above). */
export function limitLineNesting(text) {
  let result = null;
  let copied = 0;
  for (let start = 0; start < text.length; ) {
    let end = text.indexOf('\n', start);
    if (end < 0) end = text.length;
    const ends = markerEnds(text, start, end, MAX_LINE_MARKERS);
    if (ends.length > MAX_LINE_MARKERS) {
      let rest = ends[ends.length - 1];
      for (let more; (more = markerEnds(text, rest, end, 1)).length > 0; ) rest = more[0];
      result = (result ?? '') + text.slice(copied, ends[MAX_LINE_MARKERS - 1]) + ' ' + text.slice(rest, end).trimStart();
      copied = end;
    }
    start = end + 1;
  }
  return result === null ? text : result + text.slice(copied);
}

const VOID_ELEMENTS = new Set([
  'area', 'base', 'br', 'col', 'embed', 'hr', 'img', 'input', 'link', 'meta', 'param', 'source', 'track', 'wbr',
]);
const TAG = /<(\/?)([a-zA-Z][a-zA-Z0-9-]*)[^>]*?(\/?)>/g;

/**
 * The deepest nesting of elements in the HTML as its tags read, at least as deep as the
 * parsed tree: end tags close back to their own start tag, stray ones are ignored.
 * Cheap (no parsing), so ordinary documents pay nothing more.
 */
export function tagDepth(html) {
  const open = [];
  let deepest = 0;
  for (const [, closing, name, selfClosing] of html.matchAll(TAG)) {
    const tag = name.toLowerCase();
    if (closing) {
      const at = open.lastIndexOf(tag);
      if (at >= 0) open.length = at;
    } else if (!selfClosing && !VOID_ELEMENTS.has(tag)) {
      open.push(tag);
      deepest = Math.max(deepest, open.length);
    }
  }
  return deepest;
}
