// Highlights code blocks away from the page's thread, one answer per block in the order
// given, so that the page can stop a block that takes too long. Loaded as
// /highlight-worker.js with the same highlighter and grammar the page would load.
//
// Each block is highlighted by the library's own highlightElement on a stand-in that
// records what it does to the element: the page then does the same to the real one, so
// the result is exactly the library's.

importScripts('lib/highlight.min.js', 'lib/delphi.min.js');

/** What highlightElement did to a block: its new HTML and the classes added in order; null for nothing. */
function highlightBlock({ className, parentClassName, text }) {
  const added = [];
  const block = {
    className,
    parentNode: { className: parentClassName },
    dataset: {},
    children: [],
    textContent: text,
    innerHTML: null,
    classList: { add: (name) => added.push(name) },
  };
  self.hljs.highlightElement(block);
  return block.innerHTML === null ? null : { html: block.innerHTML, classes: added };
}

self.onmessage = ({ data: { blocks } }) => {
  for (const block of blocks) {
    let answer = null;
    try {
      answer = highlightBlock(block);
    } catch (error) {
      // A grammar that fails on a block leaves that block plain; the others go on.
      console.error('Highlighting failed:', error);
    }
    self.postMessage({ highlighted: answer });
  }
};
self.postMessage({ ready: true });
