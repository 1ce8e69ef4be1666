// Bounds on the work one document can cause, so that no document freezes the window:
// - the host converts, in time linear in the text and off the window's thread, and answers
//   a long text in parts of whole top-level blocks (a table of more than a thousand rows as
//   several tables under its header), which the page inserts a piece per frame
//   (insert-bounded.js);
// - every code block is highlighted in a worker (highlighter.js); one that takes longer
//   than HIGHLIGHT_BLOCK_BUDGET_MS stays plain;
// - an element MAX_DEPTH levels deep inside the content keeps, in place of its subtree,
//   the subtree's text: deeper levels show flat. Layout cost grows steeply with depth; the
//   host tells how deep each part's tags nest, so ordinary documents pay nothing for it.
// Ordinary documents stay far below these limits and are inserted exactly as converted.
// Too large to show at all: documents above 16 MiB, which the host refuses when read;
// images above 8 MiB the host does not inline.

export const MAX_DEPTH = 64;

// Longest time the highlighter may take for one code block; a block that takes longer
// stays plain, as a block in a language the highlighter does not know.
export const HIGHLIGHT_BLOCK_BUDGET_MS = 2000;
