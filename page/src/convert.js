// Markdown text to HTML parts, always in a worker and within a time budget, so that no
// text, however small, stops the window from answering. The worker is started with the
// page and kept for the next text, so a short document pays a message each way, not a
// worker's start. The page itself never converts: neither the converter nor its set-up is
// loaded into it, which keeps the page's own start short.

import { convertBudgetMs, limitLineNesting, tooComplexText } from './limits.js';
import { budgetTimer } from './budget-timer.js';
import { NOT_LOADED, startPageWorker } from './page-worker.js';

const WORKER_URL = 'convert-worker.js';

// A started worker no conversion is using, or null.
let spare = null;

/** Starts the worker ahead of the first text, so that its loading overlaps the page's start. */
export function prepareConverter() {
  spare ??= startPageWorker(WORKER_URL);
}

/** The render error where the converter's worker cannot start or load. */
export const CONVERTER_MISSING = 'Převaděč markdownu se nepodařilo spustit.';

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
      reject(new Error(CONVERTER_MISSING));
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
        finish(false, () =>
          reject(new Error(reason === NOT_LOADED ? CONVERTER_MISSING : message || 'Převod na HTML selhal.')),
        ),
    });
    worker.post({ text });
  });
}
