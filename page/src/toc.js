// Contents panel: the top-level headings of the document, a click scrolls the
// heading to just below the toolbar; the panel's width follows a drag of its edge.

import { state } from './state.js';
import { saveSetting } from './settings.js';
import { layOutWholeContent } from './render-job.js';
import { pagePlacer } from './page-rects.js';
import { addDocumentListener, byId, createElement, pageBody, pageRoot, removeDocumentListener } from './dom.js';

const DEFAULT_TOOLBAR_HEIGHT = 42;
const HEADING_GAP = 8;
const MIN_WIDTH = 120;
const MAX_WIDTH = 500;
const RESIZER_OVERLAP = 2;

/** Toolbar height from the value of --toolbar-h ("42px"), 42 when it gives no number. */
export function toolbarHeight(cssValue) {
  const height = parseFloat(cssValue);
  return Number.isFinite(height) && height !== 0 ? height : DEFAULT_TOOLBAR_HEIGHT;
}

/** Panel width for a pointer at x while dragging: 120 to 500 pixels. */
export function dragWidth(x) {
  return Math.min(MAX_WIDTH, Math.max(MIN_WIDTH, x));
}

/** Scrolls the heading to 8 pixels below the toolbar, at any zoom. */
export function scrollToHeadingElement(heading) {
  layOutWholeContent();
  const toolbar = toolbarHeight(
    getComputedStyle(pageRoot).getPropertyValue('--toolbar-h'),
  );
  // The heading stands in the zoomed content; the toolbar and the scroll are in the page's pixels.
  const top = pagePlacer(byId('content'))(heading.getBoundingClientRect()).top - toolbar - HEADING_GAP;
  window.scrollTo({ top, behavior: 'smooth' });
}

function scrollToHeading(id) {
  const heading = byId(id);
  if (heading) scrollToHeadingElement(heading);
}

// Keys that follow an entry, as they follow a link or press a button.
const FOLLOWING_KEYS = new Set(['Enter', ' ']);

/** An entry of the panel: a click, or Enter or Space once Tab has reached it, goes to its heading. */
function tocEntry(heading) {
  const entry = createElement('li');
  const text = heading.textContent;
  entry.textContent = text;
  entry.title = text;
  entry.dataset.level = heading.tagName.charAt(1);
  entry.tabIndex = 0;
  entry.setAttribute('role', 'link');
  const id = heading.id;
  entry.addEventListener('click', () => scrollToHeading(id));
  entry.addEventListener('keydown', (event) => {
    if (!FOLLOWING_KEYS.has(event.key) || event.ctrlKey || event.altKey || event.metaKey) return;
    // Space would scroll the page besides.
    event.preventDefault();
    scrollToHeading(id);
  });
  return entry;
}

export function buildToc() {
  const list = byId('toc-list');
  const headings = byId('content').querySelectorAll(
    ':scope > h1, :scope > h2, :scope > h3, :scope > h4, :scope > h5, :scope > h6',
  );
  list.replaceChildren(...Array.from(headings, tocEntry));
}

export function applyToc() {
  const panel = byId('toc-panel');
  panel.classList.toggle('hidden', !state.tocVisible);
  panel.style.width = `${state.tocWidth}px`;
  byId('toc-resizer').style.left = `${state.tocWidth - RESIZER_OVERLAP}px`;
  pageBody.style.paddingLeft = state.tocVisible ? `${state.tocWidth}px` : '';
}

export function toggleToc() {
  state.tocVisible = !state.tocVisible;
  applyToc();
  saveSetting('tocVisible', state.tocVisible);
}

export function initTocResizer() {
  const onMove = (event) => {
    state.tocWidth = dragWidth(event.clientX);
    applyToc();
  };
  const onUp = () => {
    removeDocumentListener('mousemove', onMove);
    removeDocumentListener('mouseup', onUp);
    saveSetting('tocWidth', state.tocWidth);
  };
  byId('toc-resizer').addEventListener('mousedown', (event) => {
    event.preventDefault();
    addDocumentListener('mousemove', onMove);
    addDocumentListener('mouseup', onUp);
  });
}
