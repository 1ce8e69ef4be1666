// Mermaid diagrams: fenced "mermaid" code blocks become diagram elements,
// drawn by the diagram library, which loads deferred and may arrive late.

import { state } from './state.js';
import { createElement } from './dom.js';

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

/** Replaces each mermaid code block by a div holding the diagram's source text. */
export function convertDiagramBlocks(container) {
  for (const code of container.querySelectorAll('pre > code.language-mermaid')) {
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
 * Draws the diagram elements of the container. Without the library after the
 * wait the diagrams stay as source text; drawing errors only reach the console.
 */
export async function drawDiagrams(container) {
  if (!container.querySelector('.mermaid')) return;
  const mermaid = await waitForLibrary();
  if (!mermaid) return;
  const restore = deferBelowView(container);
  try {
    // The theme is read here, after the wait: a toggle meanwhile must count.
    mermaid.initialize(diagramOptions(state.darkMode));
    await mermaid.run({ querySelector: '.mermaid' });
  } catch (error) {
    console.error('Mermaid render error:', error);
  } finally {
    restore();
  }
}
