// The documents shown in the window, in the order they were shown, with the place the
// reader left each one at, for Back and Forward as a browser has them. Pure: the
// navigation module does the loading and scrolling.

export const HISTORY_LIMIT = 100;

export class DocumentHistory {
  constructor(limit = HISTORY_LIMIT) {
    this.limit = limit;
    this.entries = [];
    this.index = -1;
  }

  /** The entry of the shown document, or null before the first one. */
  get current() {
    return this.entries[this.index] ?? null;
  }

  canGoBack() {
    return this.index > 0;
  }

  canGoForward() {
    return this.index < this.entries.length - 1;
  }

  /** Keeps the reader's place in the shown document, for the way back to it. */
  remember(scroll) {
    if (this.current) this.current.scroll = scroll;
  }

  /**
   * A new document is shown: it follows the shown one, and what lay ahead of that is
   * forgotten; beyond the limit the oldest entry goes.
   */
  visit(path) {
    this.entries.splice(this.index + 1);
    this.entries.push({ path, scroll: 0 });
    if (this.entries.length > this.limit) this.entries.splice(0, this.entries.length - this.limit);
    this.index = this.entries.length - 1;
    return this.current;
  }

  /** Steps one entry back (-1) or forward (+1); answers the entry, or null at the end. */
  step(direction) {
    const target = this.index + direction;
    if (target < 0 || target >= this.entries.length) return null;
    this.index = target;
    return this.current;
  }
}
