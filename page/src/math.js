// Typesetting with KaTeX of the formulas the host's converter writes as elements holding
// their TeX source: <span class="math math-inline">, and "math math-display" on a span
// (inside a paragraph) or a div (a block). The typesetter, its style sheet and its fonts
// load with the first document that holds a formula, from the page's own files. A formula
// it cannot read stays as its source, the error in its tooltip; nothing of the render
// fails with it.

import { createElement, elementMethod, elementProperty, pageRoot } from './dom.js';
import { paintedFrame } from './frames.js';
import { splitByView } from './page-rects.js';

const SCRIPT = 'lib/katex/katex.min.js';
const STYLE_SHEET = 'lib/katex/katex.min.css';
// Typesetting done between two chances for the page to paint and answer input: at least
// the shortest slice, longer when the page takes long to lay out in between.
const SLICE_MS = 40;
const LONGEST_SLICE_MS = 200;
// Longest wait for the fonts of the typeset formulas, so the render settles on their layout.
const FONT_WAIT_MS = 2000;

export const MATH_SELECTOR = '.math-inline, .math-display';
const TYPESET = 'math-typeset';
const FAILED = 'math-error';

/**
 * The typesetter's options: untrusted input (no \href, \url, \includegraphics, \html…:
 * those show as their command in red), no global macros between formulas, bounded sizes
 * and macro expansion.
 */
export function typesetOptions(displayMode) {
  return {
    displayMode,
    throwOnError: true,
    trust: false,
    strict: 'ignore',
    globalGroup: false,
    maxSize: 100,
    maxExpand: 1000,
    output: 'htmlAndMathml',
  };
}

const textContent = elementProperty('textContent');
const classList = elementProperty('classList');
const setAttribute = elementMethod('setAttribute');
const bounds = elementMethod('getBoundingClientRect');

let loading = null;

function loadedTypesetter() {
  const katex = globalThis.katex;
  return katex && typeof katex.render === 'function' ? katex : null;
}

function loaded(element) {
  return new Promise((resolve) => {
    element.addEventListener('load', resolve);
    element.addEventListener('error', resolve);
  });
}

/** Loads the typesetter and its style sheet once; settles with it, or null if it failed to load. */
export function typesetter() {
  loading ??= (async () => {
    const style = createElement('link');
    style.rel = 'stylesheet';
    style.href = STYLE_SHEET;
    const script = createElement('script');
    script.src = SCRIPT;
    // The common faces start loading with the style sheet that declares them.
    const ready = Promise.all([loaded(style).then(preloadFonts), loaded(script)]);
    // The page's own head, reached from the root captured at start-up: markup cannot shadow it.
    pageRoot.firstElementChild.append(style, script);
    await ready;
    return loadedTypesetter();
  })();
  return loading;
}

// The faces nearly every formula uses: loaded at once, not when the first layout asks.
const COMMON_FACES = ['1em KaTeX_Main', 'italic 1em KaTeX_Math', '1em KaTeX_Size1', '1em KaTeX_Size2'];

function preloadFonts() {
  const fonts = pageRoot.ownerDocument?.fonts;
  for (const face of COMMON_FACES) fonts?.load?.(face).catch(() => {});
}

// How each formula element of the converter begins its class list. In the HTML of a
// document's text the quote is escaped, so only an element's attribute reads so.
const FORMULA_CLASS = 'class="math ';

/** Whether a part's HTML holds a formula element. */
export const holdsMath = (html) => html.includes(FORMULA_CLASS);

/**
 * Starts loading the typesetter where converted parts ({ html }, convert.js) hold a formula,
 * so that it loads while they go in; the typesetting step waits for it either way.
 */
export function prepareMath(parts) {
  if (parts.some((part) => holdsMath(part.html))) typesetter();
}

/** Typesets one formula element in place; one the typesetter rejects keeps its source. */
export function typesetFormula(katex, element) {
  const list = classList(element);
  if (list.contains(TYPESET) || list.contains(FAILED)) return;
  const source = textContent(element);
  try {
    katex.render(source, element, typesetOptions(list.contains('math-display')));
    list.add(TYPESET);
  } catch (error) {
    element.textContent = source;
    list.add(FAILED);
    setAttribute(element, 'title', error && error.message !== undefined ? error.message : String(error));
  }
}

const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

/** The next slice's length after a pause of `pauseMs`: layouts cost at most half the work. */
function sliceMs(pauseMs) {
  return Math.min(LONGEST_SLICE_MS, Math.max(SLICE_MS, 2 * pauseMs));
}

/** Waits for the fonts that the layout now asks for (bounded), so the formulas show drawn. */
function fontsReady(container) {
  const fonts = pageRoot.ownerDocument?.fonts;
  if (!fonts?.ready) return Promise.resolve();
  // Laying out starts the loads of the fonts the typeset formulas use.
  bounds(container);
  return Promise.race([fonts.ready, new Promise((resolve) => setTimeout(resolve, FONT_WAIT_MS))]);
}

/**
 * Typesets the formulas in the container: those in view at once, shown with their fonts,
 * then the rest in slices so that the page paints and answers meanwhile. Nothing to do,
 * and nothing loaded, for a document without formulas. Reports false once the content
 * has been taken over.
 */
export async function typesetMath(container, stillShown) {
  const formulas = container.querySelectorAll(MATH_SELECTOR);
  if (formulas.length === 0) return true;
  const start = performance.now();
  const katex = await typesetter();
  // The parts of the step, for benchmarks.
  performance.measure('ov-render:math-load', { start, end: performance.now() });
  if (!stillShown()) return false;
  if (!katex) {
    console.error('Vzorce nelze vysázet:', 'KaTeX se nenačetl');
    return true;
  }
  const [inView, elsewhere] = splitByView(container, formulas, bounds);
  for (const formula of inView) typesetFormula(katex, formula);
  await fontsReady(container);
  if (!stillShown()) return false;
  await paintedFrame();
  performance.measure('ov-render:math-first-screen', { start, end: performance.now() });
  if (!stillShown()) return false;
  let sliceEnd = performance.now() + SLICE_MS;
  for (const formula of elsewhere) {
    if (performance.now() > sliceEnd) {
      const pause = performance.now();
      await nextTask();
      if (!stillShown()) return false;
      const now = performance.now();
      sliceEnd = now + sliceMs(now - pause);
    }
    typesetFormula(katex, formula);
  }
  await fontsReady(container);
  return stillShown();
}
