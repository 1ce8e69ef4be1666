// The converter's walk over its tokens, in linear time. The library's own walk gathers the
// callbacks' answers by concatenating arrays, copying all it has gathered at every token:
// once an extension asks for the walk (footnotes, alerts), a table of 8,000 rows or a list
// of 30,000 items takes seconds, a minute in the page's engine. This walk visits the same
// tokens in the same order, calls the callback the same way and answers the same list.

function append(list, value) {
  if (!Array.isArray(value)) list.push(value);
  else for (const item of value) list.push(item);
}

/** The library's walkTokens: every token, depth first, the callback's answers in a list. */
function walkTokens(tokens, callback) {
  const answers = [];
  const walk = (list) => {
    for (const token of list) {
      append(answers, callback.call(this, token));
      if (token.type === 'table') {
        for (const cell of token.header) walk(cell.tokens);
        for (const row of token.rows) for (const cell of row) walk(cell.tokens);
      } else if (token.type === 'list') {
        walk(token.items);
      } else {
        const children = this.defaults.extensions?.childTokens?.[token.type];
        if (children) children.forEach((name) => walk(token[name].flat(Infinity)));
        else if (token.tokens) walk(token.tokens);
      }
    }
  };
  walk(tokens);
  return answers;
}

/** Puts the linear walk in place on a loaded copy of marked (its class, used by parse too). */
export function linearTokenWalk(marked) {
  const prototype = marked?.Marked?.prototype;
  if (prototype && typeof prototype.walkTokens === 'function') prototype.walkTokens = walkTokens;
}
