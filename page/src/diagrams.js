// Mermaid diagrams: fenced "mermaid" code blocks become diagram elements,
// drawn by the diagram library, which loads only for a document with a diagram and may
// arrive late.

import { state } from './state.js';
import {
  addDocumentListener,
  createComment,
  createElement,
  elementMethod,
  pageRoot,
  removeDocumentListener,
} from './dom.js';

// Blocks of a shown document are reached through the prototype: a form's controls shadow
// the form's own members.
const bounds = elementMethod('getBoundingClientRect');
const matches = elementMethod('matches');
const find = elementMethod('querySelector');
const before = elementMethod('before');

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

/**
 * Blocks of the content far below the view, taken out of the page while diagrams are
 * drawn and put back afterwards, as the same nodes in the same order. Each drawing brings
 * a style sheet with animations, and the page restyles every element it holds for each
 * such sheet: about half a second on a 2 MB document, for every diagram. Set aside, those
 * blocks cost nothing until they return, all at once. A spacer keeps the content's height
 * meanwhile, so the scroll bar stays; a reader who scrolls toward the blocks set aside
 * gets them all back at once, and the remaining diagrams are drawn among them.
 */
function setAsideBelowView(container) {
  const limit = 2 * window.innerHeight;
  const first = [...container.children].find((block) => bounds(block).top > limit);
  if (!first) return null;
  const top = bounds(first).top + window.scrollY;
  const spacer = createElement('div');
  spacer.style.height = `${container.getBoundingClientRect().bottom + window.scrollY - top}px`;
  const range = new Range();
  range.setStartBefore(first);
  range.setEnd(container, container.childNodes.length);
  const aside = range.extractContents();
  container.append(spacer);
  const holding = [...aside.children].filter((block) => matches(block, '.mermaid') || find(block, '.mermaid'));
  let back = false;
  const comeBack = () => {
    if (back) return;
    back = true;
    removeDocumentListener('scroll', onScroll);
    spacer.replaceWith(aside);
  };
  const onScroll = () => {
    if (window.scrollY + 2 * window.innerHeight > top) comeBack();
  };
  addDocumentListener('scroll', onScroll, { passive: true });
  return {
    isBack: () => back,
    /** Draws the diagrams of each block set aside, by putting it just above the spacer meanwhile. */
    async drawEach(draw) {
      for (const block of holding) {
        if (back) return;
        const place = createComment('');
        before(block, place);
        spacer.before(block);
        try {
          await draw();
        } finally {
          place.replaceWith(block);
        }
      }
    },
    comeBack,
    /** Forgets the blocks: the content they belonged to has been replaced. */
    drop() {
      back = true;
      removeDocumentListener('scroll', onScroll);
    },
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
  const run = async () => {
    try {
      await mermaid.run({ querySelector: '.mermaid', postRenderCallback: () => onDrawn() });
    } catch (error) {
      firstError ??= error;
    }
  };
  const aside = setAsideBelowView(container);
  try {
    // The theme is read here, after the wait: a toggle meanwhile must count.
    mermaid.initialize(diagramOptions(state.darkMode));
    await run();
    if (aside) {
      await aside.drawEach(async () => {
        if (stillShown()) await run();
      });
      if (aside.isBack() && stillShown()) await run();
    }
  } catch (error) {
    firstError ??= error;
  } finally {
    if (stillShown()) aside?.comeBack();
    else aside?.drop();
  }
  if (firstError) console.error('Mermaid render error:', firstError);
}
