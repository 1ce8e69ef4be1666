// marked reads a document in two passes: the blocks first, queueing the text of every
// paragraph, heading and table cell, then the inline content of each queued text. Its
// block quote rule reads a nested quote once with its own lines, throws that reading
// away when lazy continuation lines follow, and reads it again with them; each reading
// of the levels below does the same. The texts of the readings thrown away stay queued:
// a line opening 32 quotes ("> > > …" or ">>>…", what the page lets through) has its
// text read inline 32 times, and the nested readings cost the square of the depth.
//
// Once the blocks are read, the texts queued for blocks no longer in the document are
// skipped where reading them could not change what the later texts give. Reading inline
// text changes the converter's state only at an HTML tag "<a " (then links and their
// ends matter too), at "<pre", "<code", "<kbd", "<script" (then also their end tags),
// and at a footnote reference "[^" where the document defines footnotes (the footnote
// list, the footnote package's first token, counts the references): a text with any of
// these, or read while such a state holds, is read as before. The HTML is the library's own.

const MAY_START_STATE = /<a\s|<(?:pre|code|kbd|script)/i;

/** Whether the document defines footnotes, so that reading a reference changes the footnote list. */
function definesFootnotes(lexer) {
  const first = lexer.tokens?.[0];
  return first?.type === 'footnotes' && (!Array.isArray(first.rawItems) || first.rawItems.length > 0);
}

/** Every array reachable from the token list, through any property of any token. */
export function reachableArrays(tokens) {
  const arrays = new Set();
  const seen = new Set();
  const pending = [tokens];
  while (pending.length > 0) {
    const value = pending.pop();
    if (Array.isArray(value)) {
      if (arrays.has(value)) continue;
      arrays.add(value);
      for (const item of value) if (item !== null && typeof item === 'object') pending.push(item);
    } else if (!seen.has(value)) {
      seen.add(value);
      for (const key of Object.keys(value)) {
        const child = value[key];
        if (child !== null && typeof child === 'object') pending.push(child);
      }
    }
  }
  return arrays;
}

// Per lexer: the token lists of the queued texts whose blocks were discarded.
const discardedLists = new WeakMap();

function noteDiscardedTexts(lexer) {
  const queue = lexer.inlineQueue;
  if (!Array.isArray(queue) || queue.length === 0) return;
  const kept = reachableArrays(lexer.tokens);
  const discarded = new Set();
  for (const { tokens } of queue) if (!kept.has(tokens)) discarded.add(tokens);
  if (discarded.size > 0) discardedLists.set(lexer, discarded);
}

function skippable(lexer, src, tokens) {
  const state = lexer.state;
  return discardedLists.get(lexer)?.has(tokens) === true && !state?.inLink && !state?.inRawBlock
    && typeof src === 'string' && !MAY_START_STATE.test(src) && !(src.includes('[^') && definesFootnotes(lexer));
}

const installed = new WeakSet();

/** Makes marked's lexer (of this loaded copy) skip the inline reading of discarded blocks. */
export function skipDiscardedInline(marked) {
  const prototype = marked?.Lexer?.prototype;
  if (!prototype || typeof prototype.blockTokens !== 'function' || typeof prototype.inlineTokens !== 'function') return;
  if (installed.has(prototype)) return;
  installed.add(prototype);
  const { blockTokens, inlineTokens } = prototype;
  prototype.blockTokens = function blockTokensNotingDiscarded(src, tokens, lastParagraphClipped) {
    const result = blockTokens.call(this, src, tokens, lastParagraphClipped);
    // The outermost reading fills the lexer's own list; nested ones fill lists of their own.
    if (tokens !== undefined && tokens === this.tokens) noteDiscardedTexts(this);
    return result;
  };
  prototype.inlineTokens = function inlineTokensOfKeptBlocks(src, tokens) {
    return skippable(this, src, tokens) ? tokens : inlineTokens.call(this, src, tokens);
  };
}
