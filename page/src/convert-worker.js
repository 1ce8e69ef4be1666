// Converts Markdown to HTML away from the page's thread, so that a document the converter
// needs long for never stops the window from answering. Loaded as /convert-worker.js; the
// converter is set up in the one place (marked-setup.js) the tests and benchmarks use too.

import * as library from 'marked';
import { setUpMarked } from './marked-setup.js';
import { convertInParts } from './parts.js';
import { answerConversion } from './conversion-answers.js';
import { WARM_UP_SAMPLE } from './warm-up-sample.js';

// The engine compiles the converter's expressions and code paths on their first use: a
// worker's first text converts several times slower than the next. A sample converted
// once while the worker waits makes the next document (a link followed, a file handed to
// the running viewer, a reload) convert at full speed. Only after a second without work:
// the first text is usually on its way when the worker starts and must not wait behind it.
const WARM_UP_AFTER_MS = 1000;
let warmUp = null;
let practised = false;

function practiseLater() {
  clearTimeout(warmUp);
  warmUp = setTimeout(() => {
    practised = true;
    try {
      convertInParts(marked, WARM_UP_SAMPLE);
    } catch {
      // Only practice: a failure here shows with the text that meets it.
    }
  }, WARM_UP_AFTER_MS);
}

// The library is part of this script (one request instead of two before the first answer);
// a copy of its exports, as its browser build offers them, which the set-up may extend.
const marked = { ...library };
setUpMarked(marked);

self.onmessage = ({ data: { text } }) => {
  answerConversion(marked, text, (answer) => self.postMessage(answer));
  if (!practised) practiseLater();
};
self.postMessage({ ready: true });
practiseLater();
