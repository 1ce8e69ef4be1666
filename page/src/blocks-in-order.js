// The blocks of a long text, each given out as soon as its inline content is read, so that
// the HTML of the first blocks can be on its way while the converter reads the rest.
//
// marked reads a text in two passes: the blocks of the whole text first (which also
// collects the link definitions, wherever they stand), then the inline content of every
// queued text, in order. Here the second pass goes only as far as the next block needs:
// the same texts are read in the same order by the same lexer, so every block comes out
// as it would from the library's lexer; only what is done with a block happens sooner.
//
// Not for a text that may refer to a footnote ("[^"): the footnote list is the first block
// and counts the references read inline, so it is complete only at the end.

import { reachableArrays } from './discarded-inline.js';

const CARRIAGE_RETURN = /\r\n|\r/g;

/** Whether this copy of the library lexes as the reading here expects. */
function lexesInTwoPasses(lexer) {
  return typeof lexer.blockTokens === 'function' && typeof lexer.inlineTokens === 'function'
    && Array.isArray(lexer.tokens) && Array.isArray(lexer.inlineQueue);
}

/**
 * The top-level blocks of `text`, each with its inline content read, as an iterable; null
 * where the text or the library does not allow reading them in order.
 */
export function blocksInOrder(marked, text) {
  if (typeof marked.Lexer !== 'function' || text.includes('[^')) return null;
  const lexer = new marked.Lexer();
  if (!lexesInTwoPasses(lexer)) return null;
  lexer.blockTokens(text.replace(CARRIAGE_RETURN, '\n'), lexer.tokens);
  const blocks = lexer.tokens;
  const queue = lexer.inlineQueue;
  // The queued texts are in document order; a block's texts end with the last one that
  // lies in it. Texts of readings the block rules threw away lie in none, and are read
  // where they stand among the others.
  const queued = new Map(queue.map(({ tokens }, at) => [tokens, at]));
  const ends = blocks.map((block) => {
    let last = -1;
    for (const list of reachableArrays([block])) last = Math.max(last, queued.get(list) ?? -1);
    return last;
  });
  return {
    *[Symbol.iterator]() {
      let read = 0;
      for (let i = 0; i < blocks.length; i++) {
        // The last block takes whatever is still queued, as the library's pass would.
        const end = i === blocks.length - 1 ? queue.length - 1 : ends[i];
        for (; read <= end; read++) lexer.inlineTokens(queue[read].src, queue[read].tokens);
        yield blocks[i];
      }
      lexer.inlineQueue = [];
    },
  };
}
