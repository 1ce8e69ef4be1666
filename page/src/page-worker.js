// A worker that loads its libraries once and then answers the page's jobs, so that work
// the page cannot bound runs off the page's thread, where a budget can stop it.
//
// Protocol: the worker posts { ready: true } once its libraries have loaded, then its
// answers to each job message, in order (the highlighter's: one per block it was given).

/** Why a job got no answer. */
export const NOT_LOADED = 'not-loaded';
export const FAILED = 'failed';

export class PageWorker {
  #worker;
  #loaded = false;
  #listener = null;

  /** Throws where workers cannot start. */
  constructor(url) {
    this.#worker = new Worker(url);
    this.#worker.onmessage = ({ data }) => {
      if (data && data.ready === true) this.#loaded = true;
      else this.#listener?.answer(data);
    };
    // A worker that fails before it is ready never will be: its jobs belong elsewhere.
    this.#worker.onerror = (event) => {
      event.preventDefault();
      this.#listener?.fail(this.#loaded ? FAILED : NOT_LOADED, event.message);
    };
  }

  /**
   * Who hears the answers: { answer(data), fail(reason, message) }, or null for no one.
   * One listener at a time; the worker serves one caller at a time.
   */
  listen(listener) {
    this.#listener = listener;
  }

  post(message) {
    this.#worker.postMessage(message);
  }

  /** Stops the worker at once, whatever it is doing; it answers nothing more. */
  stop() {
    this.#listener = null;
    this.#worker.terminate();
  }
}

/** A worker of `url`, or null where workers cannot start. */
export function startPageWorker(url) {
  if (typeof Worker !== 'function') return null;
  try {
    return new PageWorker(url);
  } catch {
    return null;
  }
}
