// The one way the page's sliced loops share their time with the page: work for a slice, then
// give the page its turn (a painted frame, or a task) and measure how long that turn took.
// The next slice is as long as the page's turn times `perPause` (so that laying out and
// painting what the work changed costs at most 1/perPause of the work), never shorter than
// `shortestMs` nor longer than `longestMs`.
//
// Work whose cost shows only in the page's turn (blocks shown again, laid out in the frame)
// is measured in steps of a size instead: each step's size is scaled toward a target time.

const now = () => performance.now();

/**
 * A pacer for one loop: `due()` answers whether the slice is over; `pause(turn)` runs the
 * page's turn (a function answering a promise), measures it and starts the next slice.
 * The clock may be replaced (tests).
 */
export function pacer({ shortestMs, longestMs = Infinity, perPause = 0 }, clock = now) {
  let sliceMs = shortestMs;
  let sliceEnd = clock() + sliceMs;
  return {
    due: () => clock() >= sliceEnd,
    async pause(turn) {
      const start = clock();
      await turn();
      const end = clock();
      sliceMs = Math.min(longestMs, Math.max(shortestMs, perPause * (end - start)));
      sliceEnd = end + sliceMs;
    },
    /** The page had its turn some other way (a wait for a worker): a slice as long as the last starts now. */
    restart() {
      sliceEnd = clock() + sliceMs;
    },
  };
}

/** The size of the next step after one of `size` took `stepMs`: scaled toward `targetMs`, at most halved or doubled. */
export function nextStepSize(size, stepMs, targetMs) {
  return Math.round(size * Math.min(2, Math.max(0.5, targetMs / Math.max(1, stepMs))));
}

/** The page's turn between two slices of work done in tasks: the next task. */
export const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));
