// The converter worker's answers to one text: each part of its HTML as soon as it is made,
// with the depth its tags read (limits.js: read here, beside the page's thread), the last
// one marked as such, or the converter's error. The worker (convert-worker.js)
// answers through it, and so does its stand-in where tests run page code without workers.

import { convertInParts } from './parts.js';
import { tagDepth } from './limits.js';

/** Converts `text` with `marked`, handing each answer to `post`. */
export function answerConversion(marked, text, post) {
  // One part is held back until the next is made, so that the last goes out marked.
  let held = null;
  try {
    convertInParts(marked, text, undefined, undefined, (part) => {
      if (held !== null) post(held);
      held = { part, depth: tagDepth(part) };
    });
    post({ ...held, last: true });
  } catch (error) {
    post({ error: error && error.message !== undefined ? error.message : String(error) });
  }
}
