// Mermaid diagrams: fenced "mermaid" code blocks become diagram elements,
// drawn by the diagram library, which loads only for a document with a diagram and may
// arrive late.

import { state } from './state.js';
import { createElement, pageRoot } from './dom.js';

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

const DEFERRED = 'data-deferred-while-drawing';

/**
 * The diagram library measures every drawing in the live page, and each measurement after
 * a drawing's style sheet arrives restyles the whole document. Blocks more than a screen
 * below the view skip that work while diagrams are drawn (see styles.css). Only blocks
 * below the view are marked, so nothing the reader sees moves when they return.
 */
function deferBelowView(container) {
  const limit = 2 * window.innerHeight;
  const deferred = [...container.children].filter(
    (block) => !block.classList.contains('mermaid') && block.getBoundingClientRect().top > limit,
  );
  for (const block of deferred) block.setAttribute(DEFERRED, '');
  return () => deferred.forEach((block) => block.removeAttribute(DEFERRED));
}

/**
 * Draws the diagram elements of the container, calling onDrawn after each. Without the
 * library after the wait the diagrams stay as source text; drawing errors only reach the
 * console.
 */
export async function drawDiagrams(container, onDrawn = () => {}) {
  if (!container.querySelector('.mermaid')) return;
  requestDiagramLibrary();
  const mermaid = await waitForLibrary();
  if (!mermaid) return;
  const restore = deferBelowView(container);
  try {
    // The theme is read here, after the wait: a toggle meanwhile must count.
    mermaid.initialize(diagramOptions(state.darkMode));
    await mermaid.run({ querySelector: '.mermaid', postRenderCallback: () => onDrawn() });
  } catch (error) {
    console.error('Mermaid render error:', error);
  } finally {
    restore();
  }
}
