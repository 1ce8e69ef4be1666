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

/** Starts the worker ahead of the next text, so that its loading overlaps other work. */
export function prepareConverter() {
  spare ??= startPageWorker(WORKER_URL);
}

// A conversion made elsewhere (the host's of the launch document, whose shape the host
// checks), on its way: a promise of { text, answers } or null. The next conversion takes it
// and uses it for exactly that text.
let offered = null;

/** Offers the next conversion the answers made for a text (launch-conversion.js). */
export function offerConversion(conversion) {
  offered = Promise.resolve(conversion).catch(() => null);
}

/** The answers offered for exactly `markdown`, or null; the offer is taken either way. */
async function offeredAnswers(markdown) {
  const offer = offered;
  offered = null;
  const made = offer === null ? null : await offer;
  return made?.text === markdown ? made.answers : null;
}

/** The render error where the converter's worker cannot start or load. */
export const CONVERTER_MISSING = 'Převaděč markdownu se nepodařilo spustit.';

/**
 * Markdown text to HTML parts (parts.js), as they come from the worker (or as offered for
 * exactly this text): the first parts of a long text are ready well before the whole is
 * read. Answers a stream of them: next() settles with the next part, { html, depth } (the
 * depth its tags read, limits.js), or null after the last; ready() once a part is there to
 * take; `done` tells whether the last has been taken. Both reject with tooComplexText()
 * when the budget runs out before the last part, and with the converter's own message when
 * it fails. Conversions may overlap (a render taken over by a newer one): each has a worker
 * of its own.
 */
export function convertMarkdown(markdown) {
  const parts = [];
  let ended = false;
  let failure = null;
  let taken = 0;
  const waiting = [];
  const arrived = () => new Promise((resolve) => waiting.push(resolve));
  const wake = () => {
    for (const resolve of waiting.splice(0)) resolve();
  };
  const settle = (error) => {
    ended = true;
    failure = error;
    wake();
  };
  // The answers of a worker: those offered for this text, or those of the page's own.
  const answer = (data, finish) => {
    if (data.error !== undefined) {
      finish(true, new Error(data.error));
      return;
    }
    parts.push({ html: data.part, depth: data.depth });
    if (data.last) finish(true);
    else wake();
  };
  const convertInWorker = () => {
    const text = limitLineNesting(markdown);
    const worker = spare ?? startPageWorker(WORKER_URL);
    spare = null;
    if (worker === null) {
      settle(new Error(CONVERTER_MISSING));
      return;
    }
    const finish = (reusable, error = null) => {
      cancel();
      worker.listen(null);
      if (reusable && spare === null) spare = worker;
      else worker.stop();
      settle(error);
    };
    const budget = convertBudgetMs(text);
    const cancel = budgetTimer(budget, () => {
      finish(false, new Error(tooComplexText(budget)));
      prepareConverter();
    });
    worker.listen({
      answer: (data) => answer(data, finish),
      fail: (reason, message) =>
        finish(false, new Error(reason === NOT_LOADED ? CONVERTER_MISSING : message || 'Převod na HTML selhal.')),
    });
    worker.post({ text });
  };
  if (offered === null) {
    convertInWorker();
  } else {
    offeredAnswers(markdown).then((answers) => {
      if (answers === null) convertInWorker();
      else {
        for (const data of answers) answer(data, (_, error = null) => settle(error));
        if (!ended) settle(null);
      }
    });
  }
  const stream = {
    get done() {
      return ended && failure === null && taken === parts.length;
    },
    async ready() {
      while (taken === parts.length && !ended) await arrived();
      // A part may be taken before the conversion fails later; one that failed has no more.
      if (failure !== null) throw failure;
    },
    async next() {
      await stream.ready();
      return taken < parts.length ? parts[taken++] : null;
    },
  };
  return stream;
}
