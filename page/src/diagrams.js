// Mermaid diagrams: fenced "mermaid" code blocks become diagram elements,
// drawn by the diagram library, which loads only for a document with a diagram and may
// arrive late. The library lives in a frame of its own (drawing-frame.js) and draws there;
// the drawings are moved into the content in batches.

import { state } from './state.js';
import {
  createElement,
  elementMethod,
  elementProperty,
  pageBody,
  pageRoot,
} from './dom.js';
import { drawingFrame, frameDocument, frameWindow } from './drawing-frame.js';
import { paintedFrame } from './frames.js';
import { pagePlacer, viewOnPage } from './page-rects.js';
import { DIAGRAM_BATCH_PER_PAUSE, DIAGRAM_LIBRARY_POLL_MS, DIAGRAM_LIBRARY_WAIT_MS, SHORTEST_DIAGRAM_BATCH_MS } from './budgets.js';
import { pacer } from './pacing.js';

// Elements of a shown document are reached through the prototype: a form's controls shadow
// the form's own members.
const bounds = elementMethod('getBoundingClientRect');
const setAttribute = elementMethod('setAttribute');
const hasAttribute = elementMethod('hasAttribute');
const replaceChildren = elementMethod('replaceChildren');
const textContent = elementProperty('textContent');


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
  if (libraryRequested || frameWindow().mermaid) return;
  libraryRequested = true;
  const frame = frameDocument();
  const script = frame.createElement('script');
  // The whole address: the frame's blank page is no place to resolve a relative one from.
  script.src = new URL(LIBRARY_SOURCE, pageRoot.baseURI).href;
  frame.head.append(script);
}

// Each diagram's source, which its drawing replaces in the element: paper draws it again.
const diagramSources = new WeakMap();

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
    diagramSources.set(diagram, code.textContent);
    code.parentElement.replaceWith(diagram);
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function waitForLibrary() {
  for (let waited = 0; !frameWindow().mermaid && waited < DIAGRAM_LIBRARY_WAIT_MS; waited += DIAGRAM_LIBRARY_POLL_MS) {
    await sleep(DIAGRAM_LIBRARY_POLL_MS);
  }
  return frameWindow().mermaid ?? null;
}

// Text style that a diagram inherits where it stands and that its measured sizes depend on,
// and its width (some kinds of diagram fit themselves to it).
const PLACE_STYLE = [
  'width', 'font-family', 'font-size', 'font-style', 'font-weight', 'font-stretch', 'font-variant',
  'font-kerning', 'font-feature-settings', 'line-height', 'letter-spacing', 'word-spacing',
  'text-transform', 'text-rendering', 'white-space', 'direction', 'writing-mode',
];

/** The style of each diagram's place, read at once while the content's layout is current. */
function placesOf(diagrams) {
  return diagrams.map((diagram) => {
    const computed = getComputedStyle(diagram);
    return PLACE_STYLE.map((name) => [name, computed.getPropertyValue(name)]);
  });
}

// Batches of drawings join the content together: each batch restyles the whole shown
// document once (the drawings' style sheets hold animations). The diagrams in view make the
// first batch; later batches are paced (pacing.js) so that restyling costs at most a
// quarter as much as drawing (budgets.js).

/**
 * Draws one diagram in the frame, as the library would in place: a copy with the same
 * source, the same inherited text style, width and zoom. Answers the copy, holding what
 * the library left in it (the drawing, or after an error what it had drawn), and the error.
 */
async function drawInFrame(mermaid, source, place, zoom) {
  const frame = frameDocument();
  const copy = frame.createElement('div');
  copy.className = 'mermaid';
  for (const [name, value] of place) copy.style.setProperty(name, value);
  copy.style.zoom = zoom;
  copy.textContent = source;
  frame.body.append(copy);
  // The library shows tooltips in the first element of its class in the body of its page,
  // made on first need: that one serves every diagram, and waits in the page's own body.
  if (tooltip) frame.body.append(tooltip);
  let error = null;
  try {
    await mermaid.run({ nodes: [copy] });
  } catch (thrown) {
    error = thrown;
  } finally {
    copy.remove();
    tooltip = frame.querySelector('.mermaidTooltip');
    if (tooltip) pageBody.append(tooltip);
  }
  return { copy, error };
}

let tooltip = null;

/** Moves the drawings into their diagrams, as the library marks and fills a diagram it drew. */
function insertDrawings(drawn) {
  for (const [diagram, copy] of drawn) {
    setAttribute(diagram, 'data-processed', 'true');
    replaceChildren(diagram, ...copy.childNodes);
  }
}

/**
 * Draws the diagram elements of the render job's container, calling onDrawn after each.
 * Without the library after the wait the diagrams stay as source text; drawing errors only
 * reach the console. Stops changing the content once the job's still-shown test answers
 * false. Blocks far below the view go to the job's hidden blocks while drawings join.
 */
export async function drawDiagrams({ container, stillShown, hidden }, onDrawn) {
  if (!container.querySelector('.mermaid')) return;
  requestDiagramLibrary();
  const mermaid = await waitForLibrary();
  if (!mermaid || !stillShown()) return;
  // The theme is read here, after the wait: a toggle meanwhile must count.
  mermaid.initialize(diagramOptions(state.darkMode));
  drawingFrame();
  // The library skips what it has drawn, and draws in document order.
  const diagrams = [...container.querySelectorAll('.mermaid')].filter((diagram) => !hasAttribute(diagram, 'data-processed'));
  const places = placesOf(diagrams);
  const zoom = container.style.zoom;
  const placed = pagePlacer(container);
  const viewBottom = viewOnPage().bottom;
  const lastInView = diagrams.findLastIndex((diagram) => placed(bounds(diagram)).top < viewBottom);
  hidden.hideDrawnBelow(diagrams);
  await drawInBatches(mermaid, diagrams, places, zoom, lastInView, onDrawn, stillShown);
}

async function drawInBatches(mermaid, diagrams, places, zoom, lastInView, onDrawn, stillShown) {
  let firstError = null;
  let drawn = [];
  const pace = pacer({ shortestMs: SHORTEST_DIAGRAM_BATCH_MS, perPause: DIAGRAM_BATCH_PER_PAUSE });
  for (const [i, diagram] of diagrams.entries()) {
    const start = performance.now();
    // The source is the diagram's text: search marks inside it are not the library's markup.
    const { copy, error } = await drawInFrame(mermaid, textContent(diagram), places[i], zoom);
    // One User Timing measure per diagram drawn and per batch taken in, for benchmarks.
    performance.measure('ov-render:diagram', { start, end: performance.now() });
    if (!stillShown()) return;
    firstError ??= error;
    drawn.push([diagram, copy]);
    onDrawn();
    const last = i === diagrams.length - 1;
    if (!last && i !== lastInView && !pace.due()) continue;
    const batch = drawn;
    drawn = [];
    const pause = performance.now();
    await pace.pause(async () => {
      insertDrawings(batch);
      // Taking the batch in (restyle and layout) here, where it is timed, not in the next drawing.
      void pageBody.offsetHeight;
      await paintedFrame();
    });
    if (!stillShown()) return;
    performance.measure('ov-render:diagram-batch', { start: pause, end: performance.now() });
  }
  if (firstError) console.error('Mermaid render error:', firstError);
}

// A diagram's own front matter must stay first; the theme directive goes after it.
const FRONT_MATTER = /^\s*---\r?\n[\s\S]*?\r?\n---[^\S\r\n]*(?:\r?\n|$)/;
const LIGHT_DIRECTIVE = '%%{init: {"theme": "default"}}%%\n';

/** The source with the light theme asked for; the source's own init directives come later and win. */
export function lightSource(source) {
  const head = FRONT_MATTER.exec(source)?.[0] ?? '';
  return head + LIGHT_DIRECTIVE + source.slice(head.length);
}

/**
 * Paper is light: under a dark screen each drawn diagram gets a light drawing beside its
 * own, which only printing shows (styles.css). The theme travels in the source, so a
 * drawing for the screen that runs meanwhile keeps its own. A diagram whose light drawing
 * fails goes on paper as the screen shows it.
 */
export async function drawPaperDiagrams(container) {
  if (!state.darkMode) return;
  const diagrams = [...container.querySelectorAll('.mermaid[data-processed]')].filter(
    (diagram) => diagramSources.has(diagram) && !diagram.querySelector(':scope > .paper-drawing'),
  );
  // Drawn diagrams mean the library is there.
  const mermaid = diagrams.length > 0 ? frameWindow().mermaid : null;
  if (!mermaid) return;
  const places = placesOf(diagrams);
  for (const [i, diagram] of diagrams.entries()) {
    const { copy, error } = await drawInFrame(mermaid, lightSource(diagramSources.get(diagram)), places[i], '1');
    if (error || !diagram.isConnected) continue;
    const paper = createElement('div');
    paper.className = 'paper-drawing';
    paper.append(...copy.childNodes);
    diagram.append(paper);
  }
}
