// In-document search: marks every occurrence of the query inside #content,
// re-runs on each keystroke and steps from match to match with wrap-around.
//
// A long document holds a hundred thousand text nodes and as many matches of a
// one-letter query, so a key press must not walk and re-wrap all of it, nor lay all of it
// out again. The text nodes are listed once per shown document; a key press counts the
// matches in that list, wraps at once those the reader sees (on the screen now and on the
// screen of the current match) and the rest in slices after the next frame, and puts back
// the original text nodes when the marks go. The finished marks are the same ones, in the
// same places, as wrapping everything at once.

import { byId, createElement, createFragment, createRange, createTreeWalker } from './dom.js';
import { entriesWithin, entryOfMatch } from './search-screens.js';
import { pagePlacer, viewOnPage } from './page-rects.js';
import { layOutWholeContent } from './render-job.js';
import { SEARCH_AT_ONCE_CHARS, SEARCH_SLICE_MS } from './budgets.js';
import { nextTask, pacer } from './pacing.js';

// The search's own state: the bar shown, the marks inside #content by match number (holes
// where a match is not wrapped yet), how many matches there are in all, and the index of
// the current match (-1: none).
const state = {
  searchOpen: false,
  searchMatches: [],
  matchCount: 0,
  currentMatchIndex: -1,
};

// The shown document's searchable text nodes and their lower-cased text, listed on the
// first search after each render (null: not listed yet).
let textIndex = null;
// The current query's matches: the text nodes that hold them with their occurrences, in
// document order ("entries"), the number of each entry's first match, what took the place
// of each entry's text node once it is wrapped, and where the slices go on.
let pending = [];
let firstMatch = [];
let entryParts = [];
let pendingAt = 0;
// Bumped by every new query and every render: a slice of older work stops.
let generation = 0;

export function isSearchOpen() {
  return state.searchOpen;
}

/** Occurrence offsets of needle in haystack, left to right, not overlapping. */
function scan(haystack, needle) {
  const found = [];
  for (let at = haystack.indexOf(needle); at !== -1; at = haystack.indexOf(needle, at + needle.length)) {
    found.push([at, at + needle.length]);
  }
  return found;
}

/**
 * Start and end offsets of the non-overlapping, case-insensitive occurrences
 * of the query in the text, left to right. Offsets found in the lower-cased
 * copy are used on the original text, which holds while lower-casing keeps
 * the length; where it would not, the search falls back to exact case.
 * The lower-cased text may be passed in when it is at hand.
 */
export function findOccurrences(text, query, lowerText = text.toLowerCase()) {
  if (!query) return [];
  const needle = query.toLowerCase();
  if (lowerText.length !== text.length || needle.length !== query.length) return scan(text, query);
  return scan(lowerText, needle);
}

/** Counter text: "3/12" with matches, "0/0" for a query without, empty for no query. */
export function searchCountText(matchCount, currentIndex, query) {
  if (matchCount > 0) return `${currentIndex + 1}/${matchCount}`;
  return query ? '0/0' : '';
}

/** Index after moving by delta among count matches, wrapping at both ends. */
export function wrapIndex(current, delta, count) {
  return (((current + delta) % count) + count) % count;
}

const content = () => byId('content');
const input = () => byId('search-input');

/** Rewrites the counter; a closed bar's counter is empty, whatever its kept query found. */
export function updateSearchCount() {
  const query = state.searchOpen ? input().value : '';
  byId('search-count').textContent = searchCountText(state.matchCount, state.currentMatchIndex, query);
}

function forgetMatches() {
  generation += 1;
  pending = [];
  firstMatch = [];
  entryParts = [];
  pendingAt = 0;
  state.searchMatches = [];
  state.matchCount = 0;
  state.currentMatchIndex = -1;
}

/**
 * Follows a finished render: the marks made while it went on are taken away and their record
 * forgotten; with the bar open, the query runs again on the new content, its current match
 * the first one from the top of the view on, without scrolling. That runs in a task of its
 * own, after whoever waited for the render (a reload) has put the view back where it was.
 */
export function resetSearch() {
  clearHighlights();
  forgetMatches();
  textIndex = null;
  updateSearchCount();
  const ofGeneration = generation;
  setTimeout(() => {
    if (ofGeneration === generation && state.searchOpen && input().value) runSearch(input().value, { keepPlace: true });
  }, 0);
}

/** Puts the original text nodes back where marks replaced them. */
export function clearHighlights() {
  entryParts.forEach((parts, entry) => {
    parts[0].before(pending[entry][0]);
    for (const part of parts) part.remove();
  });
  entryParts = [];
}

function searchableTextNodes(root) {
  const walker = createTreeWalker(root, NodeFilter.SHOW_TEXT);
  const nodes = [];
  // Drawn diagrams are left out: a mark inside an SVG drawing would break it. So is the
  // hidden MathML copy of a typeset formula (for screen readers), which no one sees.
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (!node.parentElement?.closest('svg, .katex-mathml')) nodes.push(node);
  }
  return nodes;
}

// Joins the lower-cased texts in the index; no query that holds it is looked up there.
const SEPARATOR = '\u0000';

/**
 * The index of the shown document's text: its nodes, their lower-cased texts, and those
 * texts joined (with where each starts) when lower-casing kept every length.
 */
export function textIndexOf(nodes) {
  const lower = nodes.map((node) => node.nodeValue.toLowerCase());
  let joined = null;
  const starts = [];
  if (lower.every((text, i) => text.length === nodes[i].nodeValue.length)) {
    let at = 0;
    for (const text of lower) {
      starts.push(at);
      at += text.length + SEPARATOR.length;
    }
    joined = lower.join(SEPARATOR);
  }
  return { nodes, lower, joined, starts };
}

function textLength(index) {
  return index.joined?.length ?? index.lower.reduce((sum, text) => sum + text.length, 0);
}

function indexedText() {
  textIndex ??= textIndexOf(searchableTextNodes(content()));
  return textIndex;
}

/**
 * The text nodes that hold occurrences of the query, each with its occurrences, in
 * document order: the same as findOccurrences on each node. One scan of the joined text
 * instead of a call per node: a long document has a hundred thousand text nodes.
 */
export function occurrencesByNode(index, query) {
  const found = [];
  const needle = query.toLowerCase();
  if (index.joined === null || needle.length !== query.length || needle.includes(SEPARATOR)) {
    index.nodes.forEach((node, i) => {
      const occurrences = findOccurrences(node.nodeValue, query, index.lower[i]);
      if (occurrences.length > 0) found.push([node, occurrences]);
    });
    return found;
  }
  const { joined, starts, nodes } = index;
  let node = -1;
  let occurrences = null;
  for (let at = joined.indexOf(needle); at !== -1; at = joined.indexOf(needle, at + needle.length)) {
    if (node + 1 < starts.length && starts[node + 1] <= at) {
      while (node + 1 < starts.length && starts[node + 1] <= at) node++;
      occurrences = [];
      found.push([nodes[node], occurrences]);
    }
    const offset = at - starts[node];
    occurrences.push([offset, offset + needle.length]);
  }
  return found;
}

function markOccurrences(node, occurrences) {
  const text = node.nodeValue;
  const fragment = createFragment();
  const marks = [];
  let last = 0;
  for (const [start, end] of occurrences) {
    if (start > last) fragment.append(text.slice(last, start));
    const mark = createElement('mark');
    mark.className = 'search-highlight';
    mark.textContent = text.slice(start, end);
    fragment.append(mark);
    marks.push(mark);
    last = end;
  }
  if (last < text.length) fragment.append(text.slice(last));
  const parts = [...fragment.childNodes];
  node.replaceWith(fragment);
  return { marks, parts };
}

function wrapEntry(entry) {
  if (entryParts[entry]) return;
  const [node, occurrences] = pending[entry];
  const { marks, parts } = markOccurrences(node, occurrences);
  entryParts[entry] = parts;
  marks.forEach((mark, k) => {
    state.searchMatches[firstMatch[entry] + k] = mark;
  });
}

/** Wraps every entry not wrapped yet, in document order. */
function wrapAll() {
  while (pendingAt < pending.length) wrapEntry(pendingAt++);
}

/** Wraps the rest in slices, each in a task of its own, until done or a newer query or render. */
async function wrapLater(ofGeneration) {
  const pace = pacer({ shortestMs: SEARCH_SLICE_MS, longestMs: SEARCH_SLICE_MS });
  while (pendingAt < pending.length) {
    await pace.pause(nextTask);
    if (ofGeneration !== generation) return;
    while (pendingAt < pending.length && !pace.due()) wrapEntry(pendingAt++);
  }
}

/** The top-level block of #content that holds the node, or null when it is not inside. */
function blockOf(node, root) {
  let at = node;
  while (at && at.parentNode !== root) at = at.parentNode;
  return at;
}

const NOWHERE = { top: 0, bottom: 0 };

/**
 * The entries the reader sees when the match at index is the current one: those on the
 * screen now and those within a screen of that match, which is scrolled to the centre.
 * All positions are read before anything is wrapped.
 */
function entriesOnScreens(index) {
  const root = content();
  const range = createRange();
  // Positions from the top of the page, in the page's pixels.
  const placed = pagePlacer(root);
  const view = viewOnPage();
  // A wrapped entry's text node is out of the page; its first part stands in its block.
  const blockRect = (entry) => {
    const block = blockOf(entryParts[entry]?.[0] ?? pending[entry][0], root);
    return block ? placed(block.getBoundingClientRect()) : NOWHERE;
  };
  // Only entries not wrapped yet are wrapped, so only their text is measured.
  const textRect = (entry) => {
    if (entryParts[entry]) return NOWHERE;
    range.selectNodeContents(pending[entry][0]);
    return placed(range.getBoundingClientRect());
  };
  const current = entryOfMatch(firstMatch, index);
  let match = state.searchMatches[index];
  if (!match) {
    const [start, end] = pending[current][1][index - firstMatch[current]];
    range.setStart(pending[current][0], start);
    range.setEnd(pending[current][0], end);
    match = range;
  }
  const { top, bottom } = placed(match.getBoundingClientRect());
  return [
    current,
    ...entriesWithin(pending.length, blockRect, textRect, view.top, view.bottom),
    ...entriesWithin(pending.length, blockRect, textRect, top - view.height, bottom + view.height),
  ];
}

/** Makes the match at index the current one, marked, and scrolls it to the centre unless told not to. */
export function setCurrentMatch(index, scroll = true) {
  layOutWholeContent();
  for (const entry of entriesOnScreens(index)) wrapEntry(entry);
  const previous = state.searchMatches[state.currentMatchIndex];
  if (state.currentMatchIndex >= 0 && previous) previous.classList.remove('current');
  state.currentMatchIndex = index;
  const match = state.searchMatches[index];
  match.classList.add('current');
  if (scroll) match.scrollIntoView({ block: 'center', behavior: 'smooth' });
}

/**
 * The first match whose top-level block reaches into the view or stands below it (the last
 * entry's first match when all stand above). Blocks follow each other down the page in document order,
 * so the entries are bisected by their blocks' bottoms.
 */
function firstMatchFromView() {
  const root = content();
  const placed = pagePlacer(root);
  const viewTop = viewOnPage().top;
  const bottomOf = (entry) => {
    const block = blockOf(entryParts[entry]?.[0] ?? pending[entry][0], root);
    return block ? placed(block.getBoundingClientRect()).bottom : Infinity;
  };
  let low = 0;
  let high = pending.length - 1;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (bottomOf(middle) > viewTop) high = middle;
    else low = middle + 1;
  }
  return firstMatch[low];
}

/**
 * Marks the query's matches and makes one the current match: the first, scrolled to; or,
 * with keepPlace, the first from the view on, where the view stays.
 */
export function runSearch(query, { keepPlace = false } = {}) {
  clearHighlights();
  forgetMatches();
  if (query) {
    // Found first: wrapping matches changes the tree.
    const index = indexedText();
    pending = occurrencesByNode(index, query);
    firstMatch = new Array(pending.length);
    for (let entry = 0; entry < pending.length; entry++) {
      firstMatch[entry] = state.matchCount;
      state.matchCount += pending[entry][1].length;
    }
    state.searchMatches = new Array(state.matchCount);
    if (textLength(index) < SEARCH_AT_ONCE_CHARS) wrapAll();
    if (state.matchCount > 0) {
      if (keepPlace) setCurrentMatch(firstMatchFromView(), false);
      else setCurrentMatch(0);
    }
    // The rest after the next frame: that frame lays out only the marks wrapped so far.
    const ofGeneration = generation;
    requestAnimationFrame(() => wrapLater(ofGeneration));
  }
  updateSearchCount();
}

export function openSearchBar() {
  state.searchOpen = true;
  byId('search-bar').classList.remove('hidden');
  const field = input();
  field.focus();
  field.select();
  if (field.value) runSearch(field.value);
}

export function closeSearchBar() {
  state.searchOpen = false;
  byId('search-bar').classList.add('hidden');
  clearHighlights();
  forgetMatches();
  updateSearchCount();
}

export function gotoMatch(delta) {
  if (!state.searchOpen) {
    openSearchBar();
    return;
  }
  const count = state.matchCount;
  if (count === 0) return;
  setCurrentMatch(wrapIndex(state.currentMatchIndex, delta, count));
  updateSearchCount();
}
