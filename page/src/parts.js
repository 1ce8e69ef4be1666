// Where to cut what is inserted into pieces, so that the page lays out about as much in
// each frame (insert-bounded.js): a long text, and a run of nodes. Pure.

const isSpace = (c) => c === ' ' || c === '\n' || c === '\t' || c === '\r';

/**
 * Where to cut a text into pieces, each of at most `limit` characters or as many as the
 * text before it, whichever is more (the pieces double: the one element they go into is
 * laid out whole at each of them): after the last white space in each piece's second half,
 * else at the piece's size (never inside a surrogate pair). Answers the end of each piece.
 */
export function textCuts(text, limit) {
  const ends = [];
  for (let start = 0; ; ) {
    const size = Math.max(limit, start);
    if (text.length - start <= size) break;
    let end = start + size;
    let at = end;
    while (at > start + size / 2 && !isSpace(text[at - 1])) at--;
    if (at > start + size / 2) end = at;
    else if (/[\uD800-\uDBFF]/.test(text[end - 1])) end--;
    ends.push(end);
    start = end;
  }
  ends.push(text.length);
  return ends;
}

/**
 * Consecutive runs of items whose costs add up to at most `limit` (an item costlier than
 * the limit alone in its run). Answers the end of each run.
 */
export function runEnds(costs, limit) {
  const ends = [];
  let sum = 0;
  costs.forEach((cost, i) => {
    if (i > 0 && sum + cost > limit) {
      ends.push(i);
      sum = 0;
    }
    sum += cost;
  });
  if (costs.length > 0) ends.push(costs.length);
  return ends;
}
