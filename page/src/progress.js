// A thin bar under the toolbar while a long render is under way: it appears once a render
// has run for a second, grows with the code blocks highlighted and diagrams drawn of all
// of them, and goes when the render ends. It lives outside #content, so the finished
// content does not depend on it.

import { createElement, pageBody } from './dom.js';
import { SHOW_PROGRESS_AFTER_MS } from './budgets.js';


/** The bar's width for work done of total: a fraction from 0 to 1. */
export function progressFraction(done, total) {
  if (!(total > 0)) return 0;
  return Math.min(1, Math.max(0, done / total));
}

/** A progress bar for one render: set(done, total) as work finishes, end() when it ends. */
export function renderProgress() {
  let bar = null;
  let fraction = 0;
  let ended = false;
  const show = () => {
    if (bar) bar.style.transform = `scaleX(${fraction})`;
  };
  const timer = setTimeout(() => {
    if (ended) return;
    bar = createElement('div');
    bar.className = 'render-progress';
    bar.setAttribute('role', 'progressbar');
    show();
    pageBody.append(bar);
  }, SHOW_PROGRESS_AFTER_MS);
  return {
    set(done, total) {
      fraction = progressFraction(done, total);
      show();
    },
    end() {
      ended = true;
      clearTimeout(timer);
      bar?.remove();
      bar = null;
    },
  };
}
