// A time budget for work done in a worker, judged by the page's clock. A page busy with
// something else runs its timers late, and the worker's answer may then already wait in
// the queue behind the timer: a timer that fires late therefore looks again a moment
// later, and the budget ends only on a check that finds the page idle.

const GRACE_MS = 25;

/** Calls `expire` once `ms` have passed; answers a function that cancels it. */
export function budgetTimer(ms, expire) {
  let due = performance.now() + ms;
  let timer;
  const check = () => {
    const now = performance.now();
    if (now - due > GRACE_MS) {
      due = now + GRACE_MS;
      timer = setTimeout(check, GRACE_MS);
    } else {
      expire();
    }
  };
  timer = setTimeout(check, ms);
  return () => clearTimeout(timer);
}
