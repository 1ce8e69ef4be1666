// The syntax highlighter and its Delphi grammar, loaded for the first document with code
// blocks once its text is on screen: about 120 KB of script that used to be parsed and run
// before the page's first paint, and that a document without code never needs.

import { createElement, pageRoot } from './dom.js';

const SOURCES = ['lib/highlight.min.js', 'lib/delphi.min.js'];

let loading = null;

/** The highlighter's page-wide object once it is usable, or null when it cannot load. */
function loadedHighlighter() {
  const hljs = globalThis.hljs;
  return hljs && typeof hljs.highlightElement === 'function' ? hljs : null;
}

/**
 * Loads the highlighter and then its grammar (inserted scripts that are not async run in
 * insertion order); settles with the highlighter, or null if it failed to load.
 */
export function highlighter() {
  loading ??= new Promise((resolve) => {
    const done = () => resolve(loadedHighlighter());
    const scripts = SOURCES.map((source) => {
      const script = createElement('script');
      script.src = source;
      script.async = false;
      return script;
    });
    const grammar = scripts[scripts.length - 1];
    // The grammar settles the wait either way; the highlighter failing leaves null.
    grammar.addEventListener('load', done);
    grammar.addEventListener('error', done);
    // The page's own head, reached from the root captured at start-up: markup cannot shadow it.
    pageRoot.firstElementChild.append(...scripts);
  });
  return loading;
}
