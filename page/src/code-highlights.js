// Code blocks highlighted by the converter's worker, away from the page's thread, and set
// on the blocks before they are inserted, so that the page neither runs the highlighter on
// them nor lays them out a second time. A result is keyed by everything highlight.js reads
// of a block (its classes, its parent's classes and its text), and the page sets it with
// the same steps as highlightElement, so a block gets exactly the markup that
// highlightElement would give it; a block without a result (converted on the page, or its
// text read back differently from what the worker expected) is highlighted as before.
// No access to a document here: the worker loads this file too.

/** Everything of a code block that decides highlightElement's outcome, as one string. */
export function codeKey(classes, parentClasses, text) {
  return `${classes}\u0000${parentClasses}\u0000${text}`;
}

// Longer blocks are cut into several when they are inserted: no result would match them.
export const LONGEST_CODE = 128 * 1024;

/**
 * What highlightElement does to a childless block with these classes and this text, in
 * a pre without classes: null when it leaves the block as it is, else the block's new
 * HTML and the classes it adds, in order. Run on a stand-in for the block that has just
 * the members highlightElement uses.
 */
function highlightedAs(hljs, classes, text) {
  const added = [];
  const block = {
    className: classes,
    parentNode: { className: '' },
    dataset: {},
    children: { length: 0 },
    textContent: text,
    innerHTML: '',
    classList: { add: (name) => added.push(name) },
  };
  hljs.highlightElement(block);
  return block.dataset.highlighted === 'yes' ? { html: block.innerHTML, classes: added } : null;
}

/**
 * The block that the converter writes for a fenced or indented code token (its renderer:
 * a <pre> without classes around a <code> with "language-<first word of the info
 * string>", the text ending in one newline), as the page's parser reads it back: the
 * parser drops NUL characters. Null for blocks that are not highlighted as code
 * (diagrams) or whose HTML the converter takes as it is.
 */
export function tokenBlock({ text, lang, escaped }) {
  if (escaped || typeof text !== 'string' || text.length > LONGEST_CODE) return null;
  const language = (lang || '').match(/^\S*/)[0];
  if (language === 'mermaid') return null;
  return { classes: language ? `language-${language}` : '', text: `${text.replace(/\n$/, '')}\n`.replaceAll('\u0000', '') };
}

/**
 * Highlights the code tokens in order and hands over the results in batches: a Map from
 * key to highlightedAs's answer, each about `batchMs` of work. A block the highlighter
 * throws on gets no result (the page meets the same error as before).
 */
export function highlightTokens(hljs, tokens, onBatch, batchMs = 30) {
  let batch = new Map();
  let batchStart = performance.now();
  const seen = new Set();
  for (const token of tokens) {
    const block = tokenBlock(token);
    if (block === null) continue;
    const key = codeKey(block.classes, '', block.text);
    if (seen.has(key)) continue;
    seen.add(key);
    try {
      batch.set(key, highlightedAs(hljs, block.classes, block.text));
    } catch {
      continue;
    }
    if (performance.now() - batchStart >= batchMs) {
      onBatch(batch);
      batch = new Map();
      batchStart = performance.now();
    }
  }
  if (batch.size > 0) onBatch(batch);
}

// Blocks whose highlighting is settled by a result: set, or known to stay as they are.
const settled = new WeakSet();

/** Whether a result has been set on the block (or said that it stays as it is). */
export function isSettled(code) {
  return settled.has(code);
}

/**
 * Sets the result for `code` if `results` has one, with highlightElement's steps: the
 * HTML, then data-highlighted, then each added class. A block already highlighted or
 * holding elements is left to highlightElement. Answers whether the block is settled.
 */
export function applyHighlight(code, results) {
  if (settled.has(code)) return true;
  if (code.dataset.highlighted || code.children.length > 0) return false;
  const parent = code.parentNode;
  const result = results.get(codeKey(code.className, parent ? parent.className : '', code.textContent));
  if (result === undefined) return false;
  settled.add(code);
  if (result !== null) {
    code.innerHTML = result.html;
    code.dataset.highlighted = 'yes';
    for (const name of result.classes) code.classList.add(name);
  }
  return true;
}
