// Highlighting of the code blocks, after the text is on screen. The highlighter runs in a
// worker (highlight-worker.js), started for the first document with code, one block at a
// time with a budget each: a block the highlighter needs too long for (guessing the
// language of a big block can take minutes) stays plain, as a block in an unknown language
// does, and the others go on. The page only puts the answers in place, in slices, so that
// it paints and answers input meanwhile. The page never highlights on its own thread, where
// nothing could stop a block that takes minutes: where the worker cannot load, the code
// stays plain.

import { paintedFrame } from './frames.js';
import { splitByView } from './page-rects.js';
import { HIGHLIGHT_BLOCK_BUDGET_MS } from './limits.js';
import { budgetTimer } from './budget-timer.js';
import { HIGHLIGHTER_IDLE_MS, HIGHLIGHT_PER_PAUSE, HIGHLIGHT_SLICE_MS, LONGEST_HIGHLIGHT_SLICE_MS } from './budgets.js';
import { nextTask, pacer } from './pacing.js';
import { NOT_LOADED, startPageWorker } from './page-worker.js';

const WORKER_URL = 'highlight-worker.js';

/** Slices of putting highlighted code in place, between the page's turns to paint and answer input. */
const highlightPacer = () =>
  pacer({ shortestMs: HIGHLIGHT_SLICE_MS, longestMs: LONGEST_HIGHLIGHT_SLICE_MS, perPause: HIGHLIGHT_PER_PAUSE });

/**
 * Code blocks in view first, the rest in document order; every block is highlighted
 * once, as a whole, so the outcome does not depend on the order. Layout is read once,
 * after the text has been painted, when it is already up to date.
 */
function inViewFirst(container, blocks) {
  const [inView, below] = splitByView(container, blocks);
  return inView.concat(below);
}

/** Does to the block what the highlighter did to its stand-in (highlight-worker.js). */
function applyHighlighted(code, { html, classes }) {
  if (code.dataset.highlighted) return;
  code.innerHTML = html;
  code.dataset.highlighted = 'yes';
  for (const name of classes) code.classList.add(name);
}

// A started worker no render is using, or null: started ahead of a render's highlighting,
// or kept after one for the next document; a kept one ends when it has been idle for
// HIGHLIGHTER_IDLE_MS.
let spare = null;
let retiring = null;

function takeSpare() {
  clearTimeout(retiring);
  const worker = spare;
  spare = null;
  return worker;
}

function keepSpare(worker) {
  spare = worker;
  clearTimeout(retiring);
  retiring = setTimeout(() => {
    if (spare === worker) {
      spare = null;
      worker.stop();
    }
  }, HIGHLIGHTER_IDLE_MS);
}

/**
 * Starts the worker when the converted HTML has code in it, so that the highlighter
 * loads while the page inserts and lays out the text.
 */
export function prepareHighlighter(parts) {
  if (!parts.some((part) => part.includes('<pre><code'))) return;
  // A kept worker is this render's now: it no longer ends for being idle.
  if (spare !== null) clearTimeout(retiring);
  else spare = startPageWorker(WORKER_URL);
}

/**
 * The blocks' highlighting from workers, as a queue the page takes from: next() settles
 * with [block, answer] (answer null: leave it plain), or null once every block is
 * answered, or when no worker can load (the blocks left stay plain).
 * A block that misses its budget is answered null and the rest go to a new worker.
 */
function workerAnswers(blocks) {
  const answers = [];
  let waiting = null;
  let settled = false;
  let next = 0;
  let worker = null;
  let cancel = () => {};

  const push = (entry) => {
    answers.push(entry);
    if (waiting) {
      const wake = waiting;
      waiting = null;
      wake();
    }
  };
  const end = (entry) => {
    settled = true;
    push(entry);
  };
  const cannotLoad = () => {
    console.error('Zvýrazňovač kódu se nepodařilo spustit: kód zůstává bez zvýraznění.');
    end(null);
  };
  const release = (reusable = false) => {
    cancel();
    worker.listen(null);
    if (reusable && spare === null) keepSpare(worker);
    else worker.stop();
    worker = null;
  };
  const watch = () => {
    cancel();
    cancel = budgetTimer(HIGHLIGHT_BLOCK_BUDGET_MS, () => {
      console.error(`Highlighting a block took over ${HIGHLIGHT_BLOCK_BUDGET_MS} ms: it stays plain.`);
      skip();
    });
  };
  // The block in work is left plain; the worker is stopped and the rest go to a new one.
  const skip = () => {
    release();
    push([blocks[next++], null]);
    start();
  };
  const start = () => {
    if (next === blocks.length) {
      end(null);
      return;
    }
    worker = takeSpare() ?? startPageWorker(WORKER_URL);
    if (worker === null) {
      cannotLoad();
      return;
    }
    worker.listen({
      answer: ({ highlighted }) => {
        push([blocks[next++], highlighted]);
        if (next === blocks.length) {
          release(true);
          end(null);
        } else {
          watch();
        }
      },
      fail: (reason) => {
        if (reason !== NOT_LOADED) {
          skip();
          return;
        }
        release();
        cannotLoad();
      },
    });
    worker.post({
      blocks: blocks.slice(next).map((code) => ({
        className: code.className,
        parentClassName: code.parentNode ? code.parentNode.className : '',
        text: code.textContent,
      })),
    });
    watch();
  };
  start();

  return {
    async next() {
      while (answers.length === 0) await new Promise((resolve) => (waiting = resolve));
      return answers.shift();
    },
    stop() {
      if (worker !== null && !settled) release();
    },
  };
}

/**
 * Highlights the code after the text is on screen, in slices so that the page paints and
 * answers input meanwhile. Reports false once the content has been taken over.
 */
export async function highlightCode(container, blocks, stillShown, onHighlighted) {
  if (blocks.length === 0) return true;
  await paintedFrame();
  if (!stillShown()) return false;
  const answers = workerAnswers(inViewFirst(container, blocks));
  const start = performance.now();
  let working = 0;
  const slices = highlightPacer();
  try {
    for (;;) {
      const asked = performance.now();
      const entry = await answers.next();
      if (!stillShown()) return false;
      if (entry === null) break;
      // A wait for the worker gave the page its chance to paint: a new slice starts.
      if (performance.now() - asked > 1) slices.restart();
      if (slices.due()) {
        await slices.pause(nextTask);
        if (!stillShown()) return false;
      }
      const [code, highlighted] = entry;
      const before = performance.now();
      if (highlighted !== null) applyHighlighted(code, highlighted);
      working += performance.now() - before;
      onHighlighted();
    }
  } finally {
    answers.stop();
  }
  // The page's own share of the step, for benchmarks (the rest is layout and painting).
  performance.measure('ov-render:highlight-work', { start, duration: working });
  return true;
}
