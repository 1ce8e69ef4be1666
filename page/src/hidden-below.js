// The content's blocks far below the view, hidden while diagrams join the content. Each
// drawing brings a style sheet with animations, and each such sheet makes the page restyle
// every element it shows: seconds on a 2 MB document, for every batch of drawings. Hidden
// blocks are not restyled. The content keeps its height meanwhile, so the scroll bar stays.
//
// Bringing them back restyles and lays out all of them: seconds again on a long document,
// so they come back a step at a time, one step of about PART_CHARS of layout cost per
// painted frame, and the page answers in between. A reader who scrolls toward blocks still
// hidden gets them all back at once.
//
// Each block is hidden by its own style attribute, and each gets back the attribute it had
// (or none): a change of a style sheet would restyle the whole shown document again, at
// every step.

import { addDocumentListener, elementMethod, elementProperty, removeDocumentListener } from './dom.js';
import { paintedFrame } from './frames.js';
import { layoutCost } from './insert-bounded.js';
import { pagePlacer, viewOnPage } from './page-rects.js';
import { PART_CHARS, runEnds } from './parts.js';

const bounds = elementMethod('getBoundingClientRect');
const getAttribute = elementMethod('getAttribute');
const setAttribute = elementMethod('setAttribute');
const removeAttribute = elementMethod('removeAttribute');
const children = elementProperty('children');

// Hiding pays from this many diagrams among the hidden blocks on: hiding and showing the
// blocks again cost about one layout of the whole content.
const HIDE_FROM_DIAGRAMS = 3;

// Last, so that it outweighs the block's own "display" even where that is important.
const HIDING = 'display: none !important;';

/** A block's style attribute with the block hidden: its own declarations stay under it. */
export function hiddenStyle(own) {
  const kept = (own ?? '').trim();
  if (!kept) return HIDING;
  return `${kept}${kept.endsWith(';') ? '' : ';'} ${HIDING}`;
}

/** The content's own height in pixels of its style (its min-height), from its box read as a rect. */
function innerHeight(container) {
  const style = getComputedStyle(container);
  const edges = ['padding-top', 'padding-bottom', 'border-top-width', 'border-bottom-width'];
  return bounds(container).height - edges.reduce((sum, name) => sum + (Number.parseFloat(style.getPropertyValue(name)) || 0), 0);
}

/**
 * Hides the container's blocks that start more than two screens below the view, when
 * enough of the diagrams stand there; null when that does not pay. Answers how to bring
 * them back: reveal() step by step, show() at once.
 */
export function hideBelowView(container, diagrams) {
  const placed = pagePlacer(container);
  const limit = viewOnPage().top + 2 * window.innerHeight;
  const blocks = [...children(container)];
  const first = blocks.findIndex((block) => placed(bounds(block)).top > limit);
  if (first === -1) return null;
  if (diagrams.filter((diagram) => placed(bounds(diagram)).top > limit).length < HIDE_FROM_DIAGRAMS) return null;
  // Read while everything is laid out: where each hidden block starts on the page, for the
  // scrolling, and the content's height, kept while they are hidden.
  const hidden = blocks.slice(first);
  const pageTops = hidden.map((block) => placed(bounds(block)).top);
  const ownStyles = hidden.map((block) => getAttribute(block, 'style'));
  const height = innerHeight(container);
  let from = 0;
  let shown = false;

  const showUpTo = (end) => {
    for (; from < end; from++) {
      const own = ownStyles[from];
      if (own === null) removeAttribute(hidden[from], 'style');
      else setAttribute(hidden[from], 'style', own);
    }
  };
  function onScroll() {
    if (window.scrollY + 2 * window.innerHeight > pageTops[from]) show();
  }
  function show() {
    if (shown) return;
    shown = true;
    removeDocumentListener('scroll', onScroll);
    showUpTo(hidden.length);
    container.style.removeProperty('min-height');
  }
  async function reveal(stillShown) {
    const start = performance.now();
    for (const stepEnd of runEnds(hidden.map(layoutCost), PART_CHARS)) {
      if (shown || !stillShown() || stepEnd >= hidden.length) break;
      showUpTo(stepEnd);
      await paintedFrame();
    }
    show();
    // The whole of bringing them back, for benchmarks.
    performance.measure('ov-render:reveal', { start, end: performance.now() });
  }

  hidden.forEach((block, i) => setAttribute(block, 'style', hiddenStyle(ownStyles[i])));
  container.style.setProperty('min-height', `${height}px`);
  addDocumentListener('scroll', onScroll, { passive: true });
  return { show, reveal };
}
