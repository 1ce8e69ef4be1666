// Contents panel: the top-level headings of the document, a click scrolls the
// heading to just below the toolbar; the panel's width follows a drag of its edge.

import { state } from './state.js';
import { saveSetting } from './settings.js';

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

function scrollToHeading(id) {
  const heading = document.getElementById(id);
  if (!heading) return;
  const toolbar = toolbarHeight(
    getComputedStyle(document.documentElement).getPropertyValue('--toolbar-h'),
  );
  // The laid-out position already includes the content's zoom.
  const top = heading.getBoundingClientRect().top + window.scrollY - toolbar - HEADING_GAP;
  window.scrollTo({ top, behavior: 'smooth' });
}

function tocEntry(heading) {
  const entry = document.createElement('li');
  const text = heading.textContent;
  entry.textContent = text;
  entry.title = text;
  entry.dataset.level = heading.tagName.charAt(1);
  const id = heading.id;
  entry.addEventListener('click', () => scrollToHeading(id));
  return entry;
}

export function buildToc() {
  const list = document.getElementById('toc-list');
  const headings = document.querySelectorAll(
    '#content > h1, #content > h2, #content > h3, #content > h4, #content > h5, #content > h6',
  );
  list.replaceChildren(...Array.from(headings, tocEntry));
}

export function applyToc() {
  const panel = document.getElementById('toc-panel');
  panel.classList.toggle('hidden', !state.tocVisible);
  panel.style.width = `${state.tocWidth}px`;
  document.getElementById('toc-resizer').style.left = `${state.tocWidth - RESIZER_OVERLAP}px`;
  document.body.style.paddingLeft = state.tocVisible ? `${state.tocWidth}px` : '';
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
    document.removeEventListener('mousemove', onMove);
    document.removeEventListener('mouseup', onUp);
    saveSetting('tocWidth', state.tocWidth);
  };
  document.getElementById('toc-resizer').addEventListener('mousedown', (event) => {
    event.preventDefault();
    document.addEventListener('mousemove', onMove);
    document.addEventListener('mouseup', onUp);
  });
}
