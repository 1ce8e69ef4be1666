// Markdown text to HTML parts, always in a worker and within a time budget, so that no
// text, however small, stops the window from answering. The worker is started with the
// page and kept for the next text, so a short document pays a message each way, not a
// worker's start.

import { convertBudgetMs, limitLineNesting, tooComplexText } from './limits.js';
import { convertInParts } from './parts.js';
import { setUpMarked } from './marked-setup.js';
import { budgetTimer } from './budget-timer.js';
import { NOT_LOADED, startPageWorker } from './page-worker.js';

const WORKER_URL = 'convert-worker.js';

// A started worker no conversion is using, or null.
let spare = null;

/** Starts the worker ahead of the first text, so that its loading overlaps the page's start. */
export function prepareConverter() {
  spare ??= startPageWorker(WORKER_URL);
}

/** Where no worker can load, the page converts on its own thread (with the same rules). */
function convertOnPage(text) {
  setUpMarked(globalThis.marked);
  return convertInParts(globalThis.marked, text);
}

/**
 * Markdown text to HTML parts (parts.js). Rejects with tooComplexText() when the budget
 * runs out, and with the converter's own message when it fails. Conversions may overlap
 * (a render taken over by a newer one): each has a worker of its own.
 */
export function convertMarkdown(markdown) {
  const text = limitLineNesting(markdown);
  const worker = spare ?? startPageWorker(WORKER_URL);
  spare = null;
  return new Promise((resolve, reject) => {
    if (worker === null) {
      resolve(convertOnPage(text));
      return;
    }
    const finish = (reusable, settle) => {
      cancel();
      worker.listen(null);
      if (reusable && spare === null) spare = worker;
      else worker.stop();
      settle();
    };
    const budget = convertBudgetMs(text);
    const cancel = budgetTimer(budget, () => {
      finish(false, () => reject(new Error(tooComplexText(budget))));
      prepareConverter();
    });
    worker.listen({
      answer: (data) => finish(true, () => (data.error !== undefined ? reject(new Error(data.error)) : resolve(data.parts))),
      fail: (reason, message) =>
        finish(false, () => {
          if (reason !== NOT_LOADED) reject(new Error(message || 'Převod na HTML selhal.'));
          else {
            try {
              resolve(convertOnPage(text));
            } catch (error) {
              reject(error);
            }
          }
        }),
    });
    worker.post({ text });
  });
}
