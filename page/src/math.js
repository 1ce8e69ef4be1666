// Typesetting of the formulas that the converter marked (math-syntax.js) with KaTeX. The
// typesetter, its style sheet and its fonts load with the first document that holds a
// formula, from the page's own files. A formula it cannot read stays as its source, the
// error in its tooltip; nothing of the render fails with it.

import { createElement, elementMethod, elementProperty, pageRoot } from './dom.js';

const SCRIPT = 'lib/katex/katex.min.js';
const STYLE_SHEET = 'lib/katex/katex.min.css';
// Formulas typeset between two chances for the page to paint and answer input.
const SLICE_MS = 40;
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
    const ready = Promise.all([loaded(style), loaded(script)]);
    // The page's own head, reached from the root captured at start-up: markup cannot shadow it.
    pageRoot.firstElementChild.append(style, script);
    await ready;
    return loadedTypesetter();
  })();
  return loading;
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

function fontsReady() {
  const fonts = pageRoot.ownerDocument?.fonts;
  if (!fonts?.ready) return Promise.resolve();
  return Promise.race([fonts.ready, new Promise((resolve) => setTimeout(resolve, FONT_WAIT_MS))]);
}

/**
 * Typesets the formulas in the container, in slices so that the page answers meanwhile.
 * Nothing to do, and nothing loaded, for a document without formulas. Reports false once
 * the content has been taken over.
 */
export async function typesetMath(container, stillShown) {
  const formulas = container.querySelectorAll(MATH_SELECTOR);
  if (formulas.length === 0) return true;
  const katex = await typesetter();
  if (!stillShown()) return false;
  if (!katex) {
    console.error('Vzorce nelze vysázet:', 'KaTeX se nenačetl');
    return true;
  }
  let sliceEnd = performance.now() + SLICE_MS;
  for (const element of formulas) {
    if (performance.now() > sliceEnd) {
      await nextTask();
      if (!stillShown()) return false;
      sliceEnd = performance.now() + SLICE_MS;
    }
    typesetFormula(katex, element);
  }
  await fontsReady();
  return stillShown();
}
