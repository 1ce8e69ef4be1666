// Waiting for the page to paint.

// Longest wait for a painted frame: a window that is not shown never paints.
const FRAME_WAIT_MS = 100;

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
