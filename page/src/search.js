// In-document search: marks every occurrence of the query inside #content,
// re-runs on each keystroke and steps from match to match with wrap-around.
//
// A long document holds a hundred thousand text nodes and as many matches of a
// one-letter query, so a key press must not walk and re-wrap all of it. The text nodes
// are listed once per shown document; a key press counts the matches in that list,
// wraps those near the start at once and the rest in slices between frames, and puts
// back the original text nodes when the marks go. The finished marks are the same ones,
// in the same places, as wrapping everything at once.

import { byId, createElement, createFragment, createTreeWalker } from './dom.js';

// Wrapping work done at once on a key press, and in each later slice.
const SLICE_MS = 12;

// The search's own state: the bar shown, the matches wrapped so far inside #content in
// document order, how many there are in all, and the index of the current match (-1: none).
const state = {
  searchOpen: false,
  searchMatches: [],
  matchCount: 0,
  currentMatchIndex: -1,
};

// The shown document's searchable text nodes and their lower-cased text, listed on the
// first search after each render (null: not listed yet).
let textIndex = null;
// Text nodes replaced by marks: each original node and what took its place.
let wrapped = [];
// The wrapping still to do for the current query: text nodes with their occurrences.
let pending = [];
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

export function updateSearchCount() {
  byId('search-count').textContent = searchCountText(state.matchCount, state.currentMatchIndex, input().value);
}

function forgetMatches() {
  generation += 1;
  pending = [];
  pendingAt = 0;
  state.searchMatches = [];
  state.matchCount = 0;
  state.currentMatchIndex = -1;
}

/** Forgets the matches of replaced content (after each render); the bar and its query stay. */
export function resetSearch() {
  forgetMatches();
  textIndex = null;
  wrapped = [];
  updateSearchCount();
}

/** Puts the original text nodes back where marks replaced them. */
export function clearHighlights() {
  for (const { original, parts } of wrapped) {
    parts[0].before(original);
    for (const part of parts) part.remove();
  }
  wrapped = [];
}

function searchableTextNodes(root) {
  const walker = createTreeWalker(root, NodeFilter.SHOW_TEXT);
  const nodes = [];
  // Drawn diagrams are left out: a mark inside an SVG drawing would break it.
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (!node.parentElement?.closest('svg')) nodes.push(node);
  }
  return nodes;
}

function indexedText() {
  if (textIndex === null) {
    const nodes = searchableTextNodes(content());
    textIndex = { nodes, lower: nodes.map((node) => node.nodeValue.toLowerCase()) };
  }
  return textIndex;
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
  wrapped.push({ original: node, parts: [...fragment.childNodes] });
  node.replaceWith(fragment);
  return marks;
}

/** Wraps pending text nodes until the deadline passes or the match at index is wrapped. */
function wrapPending(deadline, index = -1) {
  while (pendingAt < pending.length && (performance.now() < deadline || state.searchMatches.length <= index)) {
    const [node, occurrences] = pending[pendingAt++];
    for (const mark of markOccurrences(node, occurrences)) state.searchMatches.push(mark);
  }
}

function wrapLater(ofGeneration) {
  setTimeout(() => {
    if (ofGeneration !== generation || pendingAt >= pending.length) return;
    wrapPending(performance.now() + SLICE_MS);
    wrapLater(ofGeneration);
  }, 0);
}

export function setCurrentMatch(index) {
  wrapPending(0, index);
  const previous = state.searchMatches[state.currentMatchIndex];
  if (state.currentMatchIndex >= 0 && previous) previous.classList.remove('current');
  state.currentMatchIndex = index;
  const match = state.searchMatches[index];
  match.classList.add('current');
  match.scrollIntoView({ block: 'center', behavior: 'smooth' });
}

export function runSearch(query) {
  clearHighlights();
  forgetMatches();
  if (query) {
    const { nodes, lower } = indexedText();
    // Found first: wrapping matches changes the tree.
    for (let i = 0; i < nodes.length; i++) {
      const occurrences = findOccurrences(nodes[i].nodeValue, query, lower[i]);
      if (occurrences.length > 0) {
        pending.push([nodes[i], occurrences]);
        state.matchCount += occurrences.length;
      }
    }
    wrapPending(performance.now() + SLICE_MS);
    if (state.matchCount > 0) setCurrentMatch(0);
    wrapLater(generation);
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
