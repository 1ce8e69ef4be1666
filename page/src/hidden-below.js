// The content's blocks far below the view, hidden while a long render goes on. Laying out
// a long document takes seconds, and every change made to it afterwards lays out again what
// it touches: each highlighted code block, and each drawing, whose style sheet holds
// animations and so makes the page restyle every element it shows. Hidden blocks are
// neither laid out nor restyled. So the blocks that would stand more than HIDING_SCREENS
// screens below the view are hidden as they are inserted (or, for a document inserted at
// once, when its diagrams are drawn), and laid out once, highlighted and drawn, at the end.
//
// One rule hides them either way: from a place on the page (where the first hidden block
// starts, or would) on, every block is hidden, and the content keeps the height it had
// before, so that the page neither shrinks nor scrolls while they are away.
//
// They come back a step at a time, each step a painted frame of about REVEAL_STEP_MS, so that the
// page answers in between. A block that alone would take longer than a step (a list of ten
// thousand items, the footnotes of a long text) comes back with its own blocks hidden, which
// then come back in steps the same way. A reader who scrolls toward blocks still hidden gets
// them all back at once.
//
// Each block is hidden by its own style attribute, and each gets back the attribute it had
// (or none): a change of a style sheet would restyle the whole shown document again, at
// every step.

import { addDocumentListener, elementMethod, elementProperty, removeDocumentListener } from './dom.js';
import { paintedFrame } from './frames.js';
import { layoutCost } from './insert-bounded.js';
import { pagePlacer, viewOnPage } from './page-rects.js';
import { HIDE_FROM_DIAGRAMS, HIDING_SCREENS, PIECE_COST, REVEAL_STEP_MS } from './budgets.js';
import { nextStepSize } from './pacing.js';

const bounds = elementMethod('getBoundingClientRect');
const getAttribute = elementMethod('getAttribute');
const setAttribute = elementMethod('setAttribute');
const removeAttribute = elementMethod('removeAttribute');
const children = elementProperty('children');
const lastElementChild = elementProperty('lastElementChild');
const parentNode = elementProperty('parentNode');

// Last, so that it outweighs the block's own "display" even where that is important.
const HIDING = 'display: none !important;';

/** A block's style attribute with the block hidden: its own declarations stay under it. */
export function hiddenStyle(own) {
  const kept = (own ?? '').trim();
  if (!kept) return HIDING;
  return `${kept}${kept.endsWith(';') ? '' : ';'} ${HIDING}`;
}

const childNodes = elementProperty('childNodes');
// Elements whose children stack as blocks, each laid out on its own: a list's items, a
// quote's or a section's paragraphs. Not a table, laid out whole at every change of its
// rows, nor a paragraph, whose lines are laid out together.
const BLOCK_CONTAINERS = new Set(['SECTION', 'OL', 'UL', 'LI', 'DIV', 'BLOCKQUOTE', 'DL', 'DETAILS']);

/** Whether the element holds blocks only (and white space), which can come back one by one. */
function hasBlocksOfItsOwn(element) {
  if (!BLOCK_CONTAINERS.has(element.tagName)) return false;
  let blocks = 0;
  for (const node of childNodes(element)) {
    if (node.nodeType === Node.ELEMENT_NODE) blocks++;
    else if (node.nodeType !== Node.TEXT_NODE || node.nodeValue.trim() !== '') return false;
  }
  return blocks > 1;
}

/** Hides the element by its style attribute; answers the attribute it had (null: none). */
function hideByStyle(element) {
  const own = getAttribute(element, 'style');
  setAttribute(element, 'style', hiddenStyle(own));
  return own;
}

/** Gives the element back the style attribute it had before hideByStyle. */
function restoreStyle(element, own) {
  if (own === null) removeAttribute(element, 'style');
  else setAttribute(element, 'style', own);
}

/** Where hiding starts: HIDING_SCREENS screens below the top of the view, on the page. */
function hidingLimit() {
  return viewOnPage().top + HIDING_SCREENS * window.innerHeight;
}

/** The content's own height in pixels of its style (its min-height), from its box read as a rect. */
function ownHeight(container) {
  const style = getComputedStyle(container);
  const edges = ['padding-top', 'padding-bottom', 'border-top-width', 'border-bottom-width'];
  return bounds(container).height - edges.reduce((sum, name) => sum + (Number.parseFloat(style.getPropertyValue(name)) || 0), 0);
}

/**
 * The hidden blocks of one render into the container. hideInserted(nodes) takes the nodes
 * about to be appended and hides them once the content reaches HIDING_SCREENS below the view;
 * hideDrawnBelow(diagrams) hides the laid-out blocks far below the view when enough of the
 * diagrams stand there; reveal() brings them back step by step, show() at once.
 */
export function hiddenBlocks(container) {
  const hidden = [];
  // Each hidden block's place in `hidden`: those before `from` are shown again.
  const places = new Map();
  const ownStyles = [];
  let from = 0;
  // Where the first block still hidden starts (or would), on the page.
  let boundary = Infinity;
  let shown = false;
  let listening = false;
  let keptHeight = false;

  /** Hides the blocks, which start at `top` on the page or further down (the rule above). */
  function hideFrom(top, blocks) {
    if (hidden.length === 0) {
      boundary = top;
      // Read while everything before them is laid out.
      container.style.setProperty('min-height', `${ownHeight(container)}px`);
      keptHeight = true;
    }
    for (const block of blocks) {
      places.set(block, hidden.length);
      hidden.push(block);
      ownStyles.push(hideByStyle(block));
    }
    if (!listening) {
      listening = true;
      addDocumentListener('scroll', onScroll, { passive: true });
    }
  }
  /**
   * The hidden block at `at` shows again with its own blocks hidden instead, in its place
   * among the hidden ones. Only while the reveal runs: the pieces have all gone in, so the
   * blocks' places (holds) are no longer asked for.
   */
  function hideInside(at) {
    const block = hidden[at];
    const inner = [...children(block)];
    const innerStyles = inner.map(hideByStyle);
    restoreStyle(block, ownStyles[at]);
    hidden.splice(at, 1, ...inner);
    ownStyles.splice(at, 1, ...innerStyles);
  }
  const showUpTo = (end) => {
    for (; from < end; from++) restoreStyle(hidden[from], ownStyles[from]);
  };
  function onScroll() {
    if (window.scrollY + HIDING_SCREENS * window.innerHeight > boundary) show();
  }
  /** Ends the hold on the container: no more listening, no kept height. Answers whether it held. */
  function letGo() {
    if (shown) return false;
    shown = true;
    if (listening) removeDocumentListener('scroll', onScroll);
    if (keptHeight) container.style.removeProperty('min-height');
    return true;
  }
  /** Shows every block still hidden, at once; answers whether there were any. */
  function show() {
    const hiding = from < hidden.length;
    if (!letGo()) return false;
    showUpTo(hidden.length);
    return hiding;
  }

  return {
    /** Hides the nodes about to be appended after the content's last block, once it reaches far enough. */
    hideInserted(nodes) {
      if (shown) return;
      let top = boundary;
      if (hidden.length === 0) {
        const last = lastElementChild(container);
        if (!last) return;
        top = pagePlacer(container)(bounds(last)).bottom;
        if (top <= hidingLimit()) return;
      }
      hideFrom(top, nodes.filter((node) => node.nodeType === Node.ELEMENT_NODE));
    },

    /** Hides the laid-out blocks far below the view when enough of the diagrams stand there. */
    hideDrawnBelow(diagrams) {
      if (shown || hidden.length > 0) return;
      const placed = pagePlacer(container);
      const limit = hidingLimit();
      const blocks = [...children(container)];
      const first = blocks.findIndex((block) => placed(bounds(block)).top > limit);
      if (first === -1) return;
      if (diagrams.filter((diagram) => placed(bounds(diagram)).top > limit).length < HIDE_FROM_DIAGRAMS) return;
      hideFrom(placed(bounds(blocks[first])).top, blocks.slice(first));
    },

    show,

    /** Whether the node lies in a block that is hidden now, so that adding it lays nothing out. */
    holds(node) {
      if (shown || from === hidden.length) return false;
      let block = node;
      while (block !== null && parentNode(block) !== container) block = parentNode(block);
      return block !== null && (places.get(block) ?? -1) >= from;
    },

    /**
     * Lets go of the container for a newer owner: the blocks stay hidden (the newer content
     * replaces them), and nothing this render does later touches the container.
     */
    letGo,

    /** Brings the blocks back a step per painted frame while the job's content is still shown. */
    async reveal({ stillShown }) {
      // Steps of layout cost, the first as large as an inserted piece (pacing.js).
      let budget = PIECE_COST;
      let end = 0;
      while (!shown && stillShown()) {
        // A block costlier than a first step comes back in steps of its own blocks, starting
        // again from a first step's size: what its blocks cost is yet to be seen (a list item
        // costs several times a paragraph of its length, more than the steps so far tell).
        const firstStep = Math.min(budget, PIECE_COST);
        while (from < hidden.length && hasBlocksOfItsOwn(hidden[from]) && layoutCost(hidden[from]) > firstStep) {
          hideInside(from);
          budget = firstStep;
        }
        // Blocks up to the step's budget, at least one.
        for (let cost = 0; end < hidden.length; end++) {
          cost += layoutCost(hidden[end]);
          if (end > from && cost > budget) break;
        }
        // The last step is the one show() takes.
        if (end >= hidden.length) break;
        const start = performance.now();
        showUpTo(end);
        await paintedFrame();
        budget = nextStepSize(budget, performance.now() - start, REVEAL_STEP_MS);
        if (!shown) boundary = pagePlacer(container)(bounds(hidden[from - 1])).bottom;
      }
      show();
    },
  };
}
