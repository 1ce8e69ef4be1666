// The converter's worker for page code under node, where there are no workers: the same
// set-up and the same conversion as convert-worker.js, run in-process, answering through
// the message protocol of page-worker.js (ready first, then the answers of each job).

import { loadMarked } from './marked-copies.mjs';
import { setUpMarked } from '../../page/src/marked-setup.js';
import { answerConversion } from '../../page/src/conversion-answers.js';

class ConverterWorker {
  #marked = loadMarked();
  #stopped = false;

  constructor(url) {
    if (url !== 'convert-worker.js') throw new Error(`no stand-in for the worker ${url}`);
    setUpMarked(this.#marked);
    this.onmessage = null;
    this.onerror = null;
    this.#answer({ ready: true });
  }

  postMessage({ text }) {
    answerConversion(this.#marked, text, (data) => this.#answer(data));
  }

  terminate() {
    this.#stopped = true;
  }

  // Answers arrive later, as a worker's messages do, though before any timer.
  #answer(data) {
    queueMicrotask(() => {
      if (!this.#stopped) this.onmessage?.({ data });
    });
  }
}

/** Makes `new Worker('convert-worker.js')` start the stand-in. */
export function installConverterWorker() {
  globalThis.Worker = ConverterWorker;
}
