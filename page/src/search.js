// In-document search: marks every occurrence of the query inside #content,
// re-runs on each keystroke and steps from match to match with wrap-around.

import { byId, createElement, createFragment, createTextNode, createTreeWalker } from './dom.js';

const MARK_SELECTOR = 'mark.search-highlight';

// The search's own state: the bar shown, every match inside #content in document order,
// and the index of the current match (-1: none).
const state = {
  searchOpen: false,
  searchMatches: [],
  currentMatchIndex: -1,
};

export function isSearchOpen() {
  return state.searchOpen;
}

/**
 * Start and end offsets of the non-overlapping, case-insensitive occurrences
 * of the query in the text, left to right. Offsets found in the lower-cased
 * copy are used on the original text, which holds while lower-casing keeps
 * the length; where it would not, the search falls back to exact case.
 */
export function findOccurrences(text, query) {
  if (!query) return [];
  let haystack = text.toLowerCase();
  let needle = query.toLowerCase();
  if (haystack.length !== text.length || needle.length !== query.length) {
    haystack = text;
    needle = query;
  }
  const found = [];
  for (let at = haystack.indexOf(needle); at !== -1; at = haystack.indexOf(needle, at + needle.length)) {
    found.push([at, at + needle.length]);
  }
  return found;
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
  byId('search-count').textContent = searchCountText(
    state.searchMatches.length,
    state.currentMatchIndex,
    input().value,
  );
}

/** Forgets the matches of replaced content (after each render); the bar and its query stay. */
export function resetSearch() {
  state.searchMatches = [];
  state.currentMatchIndex = -1;
  updateSearchCount();
}

export function clearHighlights() {
  for (const mark of content().querySelectorAll(MARK_SELECTOR)) {
    const parent = mark.parentNode;
    mark.replaceWith(createTextNode(mark.textContent));
    parent.normalize();
  }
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

function markOccurrences(node, occurrences) {
  const text = node.nodeValue;
  const fragment = createFragment();
  let last = 0;
  for (const [start, end] of occurrences) {
    if (start > last) fragment.append(text.slice(last, start));
    const mark = createElement('mark');
    mark.className = 'search-highlight';
    mark.textContent = text.slice(start, end);
    fragment.append(mark);
    last = end;
  }
  if (last < text.length) fragment.append(text.slice(last));
  node.replaceWith(fragment);
}

export function setCurrentMatch(index) {
  const previous = state.searchMatches[state.currentMatchIndex];
  if (state.currentMatchIndex >= 0 && previous) previous.classList.remove('current');
  state.currentMatchIndex = index;
  const match = state.searchMatches[index];
  match.classList.add('current');
  match.scrollIntoView({ block: 'center', behavior: 'smooth' });
}

export function runSearch(query) {
  clearHighlights();
  state.searchMatches = [];
  state.currentMatchIndex = -1;
  if (query) {
    // Collected first: wrapping matches changes the tree under the walk.
    for (const node of searchableTextNodes(content())) {
      const occurrences = findOccurrences(node.nodeValue, query);
      if (occurrences.length > 0) markOccurrences(node, occurrences);
    }
    state.searchMatches = Array.from(content().querySelectorAll(MARK_SELECTOR));
    if (state.searchMatches.length > 0) setCurrentMatch(0);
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
  resetSearch();
}

export function gotoMatch(delta) {
  if (!state.searchOpen) {
    openSearchBar();
    return;
  }
  const count = state.searchMatches.length;
  if (count === 0) return;
  setCurrentMatch(wrapIndex(state.currentMatchIndex, delta, count));
  updateSearchCount();
}
