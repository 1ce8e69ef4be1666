// Mermaid diagrams: fenced "mermaid" code blocks become diagram elements,
// drawn by the diagram library, which loads only for a document with a diagram and may
// arrive late.

import { state } from './state.js';
import { addDocumentListener, createElement, elementMethod, pageRoot, removeDocumentListener } from './dom.js';

// Blocks of a shown document are reached through the prototype: a form's controls shadow
// the form's own members.
const bounds = elementMethod('getBoundingClientRect');
const matches = elementMethod('matches');
const find = elementMethod('querySelector');
const setAttribute = elementMethod('setAttribute');
const removeAttribute = elementMethod('removeAttribute');

const LIBRARY_WAIT_MS = 5000;
const LIBRARY_POLL_MS = 50;

/** Diagram options: labels as SVG text, whose measured and drawn widths agree. */
export function diagramOptions(darkMode) {
  return {
    startOnLoad: false,
    theme: darkMode ? 'dark' : 'default',
    securityLevel: 'strict',
    htmlLabels: false,
    flowchart: { htmlLabels: false },
  };
}

const LIBRARY_SOURCE = 'lib/mermaid.min.js';
let libraryRequested = false;

/**
 * Starts loading the diagram library unless it is there or on its way. It is 3.5 MB of
 * script that a document without diagrams never needs; loaded with the page, it held up
 * every start by a quarter of a second or more and stayed in memory. The wait before
 * drawing covers its arrival.
 */
export function requestDiagramLibrary() {
  if (libraryRequested || globalThis.mermaid) return;
  libraryRequested = true;
  const script = createElement('script');
  script.src = LIBRARY_SOURCE;
  // The page's own head, reached from the root captured at start-up: markup cannot shadow it.
  pageRoot.firstElementChild.append(script);
}

/** Replaces each mermaid code block by a div holding the diagram's source text. */
export function convertDiagramBlocks(container) {
  const blocks = container.querySelectorAll('pre > code.language-mermaid');
  // Loads while the code is highlighted.
  if (blocks.length > 0) requestDiagramLibrary();
  for (const code of blocks) {
    const diagram = createElement('div');
    diagram.className = 'mermaid';
    // textContent gives back "-->" where the converter wrote "--&gt;".
    diagram.textContent = code.textContent;
    code.parentElement.replaceWith(diagram);
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function waitForLibrary() {
  for (let waited = 0; !globalThis.mermaid && waited < LIBRARY_WAIT_MS; waited += LIBRARY_POLL_MS) {
    await sleep(LIBRARY_POLL_MS);
  }
  return globalThis.mermaid ?? null;
}

// Hiding blocks far below the view pays from this many blocks with diagrams among them on:
// hiding and showing them again cost about one layout of the whole content.
const HIDE_FROM_BLOCKS = 3;
const DRAWING = 'data-drawing';

/**
 * Hides the content's blocks that start more than two screens below the view while diagrams
 * are drawn, by one style rule, and answers how to draw their diagrams and show them again;
 * null when that does not pay. Each drawing brings a style sheet with animations, and each
 * such sheet makes the page restyle every element it shows: seconds on a 2 MB document, for
 * every diagram. Hidden blocks are not restyled. A block with a diagram is shown while its
 * diagram is drawn, just below the blocks in view, in its own place among its siblings.
 * Space after the content keeps its height, so the scroll bar stays; a reader who scrolls
 * toward the hidden blocks gets them all back at once.
 */
function hideBelowView(container) {
  const limit = 2 * window.innerHeight;
  const blocks = [...container.children];
  const first = blocks.findIndex((block) => bounds(block).top > limit);
  if (first === -1) return null;
  const holding = blocks.slice(first).filter((block) => matches(block, '.mermaid') || find(block, '.mermaid'));
  if (holding.length < HIDE_FROM_BLOCKS) return null;
  const top = bounds(blocks[first]).top;
  const height = container.getBoundingClientRect().bottom - top;
  const rule = createElement('style');
  rule.textContent =
    `#content > :nth-child(n + ${first + 1}):not([${DRAWING}]) { display: none !important; }\n` +
    `#content::after { content: ""; display: block; height: ${Math.max(0, Math.round(height))}px; }`;
  const pageTop = top + window.scrollY;
  let shown = false;
  function onScroll() {
    if (window.scrollY + 2 * window.innerHeight > pageTop) show();
  }
  function show() {
    if (shown) return;
    shown = true;
    removeDocumentListener('scroll', onScroll);
    rule.remove();
  }
  pageRoot.firstElementChild.append(rule);
  addDocumentListener('scroll', onScroll, { passive: true });
  return {
    isShown: () => shown,
    /** The diagrams in the blocks not hidden (a query selector): the library draws any it finds. */
    inView: `#content > :nth-child(-n + ${first}) .mermaid, #content > .mermaid:nth-child(-n + ${first})`,
    /**
     * Calls draw once for each hidden block with diagrams, with that block shown meanwhile
     * and the selector of its diagrams.
     */
    async drawEach(draw) {
      for (const block of holding) {
        if (shown) return;
        setAttribute(block, DRAWING, '');
        try {
          await draw(`[${DRAWING}].mermaid, [${DRAWING}] .mermaid`);
        } finally {
          removeAttribute(block, DRAWING);
        }
      }
    },
    show,
  };
}

/**
 * Draws the diagram elements of the container, calling onDrawn after each. Without the
 * library after the wait the diagrams stay as source text; drawing errors only reach the
 * console. Stops changing the content once stillShown answers false.
 */
export async function drawDiagrams(container, onDrawn = () => {}, stillShown = () => true) {
  if (!container.querySelector('.mermaid')) return;
  requestDiagramLibrary();
  const mermaid = await waitForLibrary();
  if (!mermaid || !stillShown()) return;
  let firstError = null;
  const run = async (querySelector = '.mermaid') => {
    try {
      await mermaid.run({ querySelector, postRenderCallback: () => onDrawn() });
    } catch (error) {
      firstError ??= error;
    }
  };
  const hidden = hideBelowView(container);
  try {
    // The theme is read here, after the wait: a toggle meanwhile must count.
    mermaid.initialize(diagramOptions(state.darkMode));
    await run(hidden?.inView);
    if (hidden) {
      await hidden.drawEach(async (selector) => {
        if (stillShown()) await run(selector);
      });
      // Blocks shown early were passed by above.
      if (hidden.isShown() && stillShown()) await run();
    }
  } catch (error) {
    firstError ??= error;
  } finally {
    hidden?.show();
  }
  if (firstError) console.error('Mermaid render error:', firstError);
}
