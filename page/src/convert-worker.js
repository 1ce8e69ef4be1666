// Converts Markdown to HTML away from the page's thread, so that a document the converter
// needs long for never stops the window from answering. Loaded as /convert-worker.js; the
// converter is set up in the one place (marked-setup.js) the tests and benchmarks use too.

import * as library from 'marked';
import { setUpMarked } from './marked-setup.js';
import { convertInParts } from './parts.js';

// The library is part of this script (one request instead of two before the first answer);
// a copy of its exports, as its browser build offers them, which the set-up may extend.
const marked = { ...library };
setUpMarked(marked);

self.onmessage = ({ data: { text } }) => {
  try {
    self.postMessage({ parts: convertInParts(marked, text) });
  } catch (error) {
    self.postMessage({ error: error && error.message !== undefined ? error.message : String(error) });
  }
};
self.postMessage({ ready: true });
