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

/** The code blocks of the content, those the highlighter is given. */
export const CODE_BLOCKS = 'pre code';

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

/** What the highlighter is given of a block: its answer depends on these alone. */
function blockInput(code) {
  return {
    className: code.className,
    parentClassName: code.parentNode ? code.parentNode.className : '',
    text: code.textContent,
  };
}

const sameInput = (a, b) => a.className === b.className && a.parentClassName === b.parentClassName && a.text === b.text;

/**
 * The blocks' highlighting from workers, as a queue the page takes from. add(blocks) hands
 * blocks over (their input is read then), close() says that no more follow. next() settles
 * with [block, answer, input] (answer null: leave it plain), in the order the blocks were
 * added, or with null once every block of a closed queue is answered, or when no worker can
 * load (the blocks left stay plain). A block that misses its budget is answered null and the
 * rest go to a new worker.
 */
function workerAnswers() {
  const blocks = [];
  const inputs = [];
  const answers = [];
  let waiting = null;
  let settled = false;
  let closed = false;
  // The next block to be answered, and the end of those the worker has been given.
  let next = 0;
  let posted = 0;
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
  // Every block answered: the end of a closed queue, else a wait for more.
  const caughtUp = () => {
    cancel();
    if (!closed) return;
    if (worker !== null) release(true);
    end(null);
  };
  // The block in work is left plain; the worker is stopped and the rest go to a new one.
  const skip = () => {
    release();
    push([blocks[next], null, inputs[next]]);
    next++;
    posted = next;
    give();
  };
  const listen = () => {
    worker.listen({
      answer: ({ highlighted }) => {
        push([blocks[next], highlighted, inputs[next]]);
        next++;
        if (next === posted) caughtUp();
        else watch();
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
  };
  // The blocks not yet given go to the worker (started, or taken, first where there is
  // none); one that was idle starts on them, so its budget clock starts too.
  const give = () => {
    if (settled) return;
    if (posted === blocks.length) {
      if (next === blocks.length) caughtUp();
      return;
    }
    if (worker === null) {
      worker = takeSpare() ?? startPageWorker(WORKER_URL);
      if (worker === null) {
        cannotLoad();
        return;
      }
      listen();
    }
    if (next === posted) watch();
    worker.post({ blocks: inputs.slice(posted) });
    posted = inputs.length;
  };

  return {
    add(more) {
      if (settled || closed) return;
      for (const code of more) {
        blocks.push(code);
        inputs.push(blockInput(code));
      }
      give();
    },
    close() {
      closed = true;
      if (!settled && next === blocks.length) caughtUp();
    },
    async next() {
      while (answers.length === 0) await new Promise((resolve) => (waiting = resolve));
      return answers.shift();
    },
    stop() {
      // A worker with nothing left to answer is kept for the next document.
      if (worker !== null && !settled) release(next === posted);
      settled = true;
    },
  };
}

/**
 * Highlighting that starts while the page inserts a long text: the blocks handed over
 * (add) go to the worker at once, so that their answers are ready when the highlight step
 * comes. Started when the start of the document is on screen (the view at its top, where
 * document order is the order the reader meets the blocks in).
 */
export function highlightAhead() {
  return workerAnswers();
}

/**
 * Highlights the code after the text is on screen, in slices so that the page paints and
 * answers input meanwhile. Answers from `ahead` (highlightAhead) come first, each put in
 * place only where its block is still one of `blocks` with the same input; the blocks it
 * did not answer follow. Reports false once the content has been taken over. The caller
 * stops `ahead` when its render ends, however it ends.
 */
export async function highlightCode(container, blocks, stillShown, onHighlighted, ahead = null) {
  ahead?.close();
  if (blocks.length === 0) return true;
  await paintedFrame();
  if (!stillShown()) return false;
  const start = performance.now();
  let working = 0;
  const slices = highlightPacer();
  const left = new Set(blocks);
  const take = async (answers) => {
    try {
      for (;;) {
        const asked = performance.now();
        const entry = await answers.next();
        if (!stillShown()) return false;
        if (entry === null) return true;
        const [code, highlighted, input] = entry;
        if (!left.has(code) || !sameInput(input, blockInput(code))) continue;
        left.delete(code);
        // A wait for the worker gave the page its chance to paint: a new slice starts.
        if (performance.now() - asked > 1) slices.restart();
        if (slices.due()) {
          await slices.pause(nextTask);
          if (!stillShown()) return false;
        }
        const before = performance.now();
        if (highlighted !== null) applyHighlighted(code, highlighted);
        working += performance.now() - before;
        onHighlighted();
      }
    } finally {
      answers.stop();
    }
  };
  if (ahead !== null && !(await take(ahead))) return false;
  if (left.size > 0) {
    const answers = workerAnswers();
    answers.add(inViewFirst(container, [...left]));
    answers.close();
    if (!(await take(answers))) return false;
  }
  // The page's own share of the step, for benchmarks (the rest is layout and painting).
  performance.measure('ov-render:highlight-work', { start, duration: working });
  return true;
}
