// Before reading a paragraph inline, marked masks parts of its text for the emphasis
// rule (escaped punctuation, code spans, links, text in angle brackets): it searches with
// a global expression, rebuilds the text with the match replaced by as many other
// characters, and searches the rebuilt text again from the end of the match. WebKit first
// copies each rebuilt text into one piece before searching it, so a paragraph of many
// matches ("\*" repeated) costs the square of its length. The replacement has the length
// of the match and the search goes on after it, where the rebuilt text is the first one:
// the matches are those of one search through the first text. This expression makes that
// one search when asked from the start and then answers the matches in turn, as long as it
// is asked for the next one on a text of the same length; asked anything else, it
// searches afresh from where it is asked. Replacing with it (String.replace) works as before.

const isRegExp = (value) => Object.prototype.toString.call(value) === '[object RegExp]';

export class BatchedSearch extends RegExp {
  constructor(rule) {
    super(rule.source, rule.flags);
    this.search = new RegExp(rule.source, rule.flags);
    this.batch = null;
  }

  /** Every match from `start` on, as the global expression finds them one after another. */
  searchAll(text, start) {
    const matches = [];
    this.search.lastIndex = start;
    for (let match; (match = this.search.exec(text)) !== null; ) {
      matches.push(match);
      // An empty match would be found again: step over one character, as String.replace does.
      if (match[0] === '') this.search.lastIndex = match.index + (this.unicode && text.codePointAt(match.index) > 0xffff ? 2 : 1);
    }
    return { matches, next: 0, length: text.length };
  }

  exec(value) {
    const text = String(value);
    const batch = this.batch;
    const following = batch !== null && this.lastIndex !== 0 && this.lastIndex === batch.end && text.length === batch.length;
    if (!following) this.batch = this.searchAll(text, this.lastIndex);
    const current = this.batch;
    const match = current.matches[current.next++];
    if (match === undefined) {
      this.batch = null;
      this.lastIndex = 0;
      return null;
    }
    current.end = match.index + match[0].length;
    this.lastIndex = current.end;
    return match;
  }
}

/** Replaces the global expressions marked masks paragraphs with, in every inline rule set. */
export function batchMaskSearches(marked) {
  const ruleSets = marked?.Lexer?.rules?.inline;
  if (!ruleSets) return;
  for (const rules of Object.values(ruleSets)) {
    for (const name of ['anyPunctuation', 'blockSkip', 'reflinkSearch']) {
      const rule = rules[name];
      if (isRegExp(rule) && rule.global && !rule.sticky && !(rule instanceof BatchedSearch)) rules[name] = new BatchedSearch(rule);
    }
  }
}
