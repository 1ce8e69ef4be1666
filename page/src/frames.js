// Waiting for the page to paint.

import { FRAME_WAIT_MS } from './budgets.js';

/** Settles once the page has had a chance to paint what it holds now. */
export function paintedFrame() {
  return new Promise((resolve) => {
    const timeout = setTimeout(resolve, FRAME_WAIT_MS);
    requestAnimationFrame(() =>
      setTimeout(() => {
        clearTimeout(timeout);
        resolve();
      }, 0),
    );
  });
}
