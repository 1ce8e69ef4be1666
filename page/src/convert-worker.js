// Converts Markdown to HTML away from the page's thread, so that a document the converter
// needs long for never stops the window from answering. Loaded as /convert-worker.js;
// the same library and rule changes as the page's own copy give the same HTML. After the
// HTML, the code blocks' highlighting follows in batches (code-highlights.js), in document
// order; the page stops the worker once it no longer needs them.

import { anchorBlockRules } from './anchored-rules.js';
import { convertInParts } from './parts.js';
import { highlightTokens } from './code-highlights.js';

importScripts('lib/marked.min.js');
anchorBlockRules(self.marked);

// The code tokens in the order the converter writes them; the converter's own renderer
// still writes them.
const codeTokens = [];
self.marked.use({
  renderer: {
    code(token) {
      codeTokens.push(token);
      return false;
    },
  },
});

/** The highlighter, loaded on first use; null when it cannot load. */
function highlighter() {
  try {
    if (self.hljs === undefined) importScripts('lib/highlight.min.js', 'lib/delphi.min.js');
    return typeof self.hljs?.highlightElement === 'function' ? self.hljs : null;
  } catch {
    return null;
  }
}

self.onmessage = ({ data: { text } }) => {
  codeTokens.length = 0;
  try {
    self.postMessage({ parts: convertInParts(self.marked, text) });
  } catch (error) {
    self.postMessage({ error: error && error.message !== undefined ? error.message : String(error) });
    return;
  }
  const hljs = codeTokens.length > 0 ? highlighter() : null;
  if (hljs) highlightTokens(hljs, codeTokens, (highlights) => self.postMessage({ highlights }));
  self.postMessage({ highlighted: true });
};
