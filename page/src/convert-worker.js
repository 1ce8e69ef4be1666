// Converts Markdown to HTML away from the page's thread, so that a document the converter
// needs long for never stops the window from answering. Loaded as /convert-worker.js;
// set up as the page's own copy, it gives the same HTML.

import { setUpMarked } from './marked-setup.js';
import { convertInParts } from './parts.js';

importScripts('lib/marked.min.js');
setUpMarked(self.marked);

self.onmessage = ({ data: { text } }) => {
  try {
    self.postMessage({ parts: convertInParts(self.marked, text) });
  } catch (error) {
    self.postMessage({ error: error && error.message !== undefined ? error.message : String(error) });
  }
};
self.postMessage({ ready: true });
