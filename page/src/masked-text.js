// Before reading a paragraph inline, marked masks parts of its text for the emphasis rule,
// which must not close a delimiter inside them: links to defined references, escaped
// punctuation, code spans, links and text in angle brackets. For each it searches with a
// global expression, rebuilds the whole text with the match replaced by other characters,
// and searches the rebuilt text again after the match. WebKit copies each rebuilt text
// into one piece before searching or cutting it, so a paragraph of many matches ("\*"
// repeated) costs the square of its length.
//
// Here the masked text is made in one search per expression, exactly as those loops make
// it, and handed to the emphasis rule, its only reader; the loops of the reading in
// progress find nothing to mask. Everywhere else (String.replace with the escape rule)
// the expressions answer as the library's own.

import { isRegExp } from './anchored-rules.js';

const MASK_RULES = ['reflinkSearch', 'anyPunctuation', 'blockSkip'];
// The last of marked's masking loops: after it the reading goes on to the tokens.
const LAST_MASK_RULE = 'blockSkip';

// The inline readings in progress, innermost last: { src, masked, unasked }.
const readings = [];

/** A mask rule that finds nothing when a reading in progress asks it to mask its text. */
class MaskRule extends RegExp {
  constructor(rule, name) {
    super(rule.source, rule.flags);
    this.name = name;
  }

  exec(text) {
    const reading = readings.at(-1);
    if (this.lastIndex === 0 && reading?.unasked.has(this.name) && text === reading.src) {
      reading.unasked.delete(this.name);
      if (this.name === LAST_MASK_RULE) reading.unasked.clear();
      return null;
    }
    return super.exec(text);
  }
}

// The library's expression for code spans, links and text in angle brackets. WebKit
// interprets it (its nested repeated groups) at every position of the text, and nested
// emphasis masks the same text again at every level: blockSkipSearch finds the same
// matches by hand.
const LIBRARY_BLOCK_SKIP = /\[[^[\]]*?\]\((?:\\.|[^\\\(\)]|\((?:\\.|[^\\\(\)])*\))*\)|`[^`]*?`|<[^<>]*?>/g;
const SKIP_START = /[[`<]/g;

const isLineTerminator = (c) => c === '\n' || c === '\r' || c === '\u2028' || c === '\u2029';

/**
 * The end of the library's block skip match starting at `at`, or -1. Each alternative
 * has one way to match: "[…](" up to the first "]", then escapes, any other characters
 * and groups "(…)" without nested parentheses, up to a ")"; a code span to the next
 * backtick; "<" to the next ">" before any "<".
 */
function blockSkipEnd(text, at) {
  const first = text[at];
  if (first === '`') {
    const close = text.indexOf('`', at + 1);
    return close < 0 ? -1 : close + 1;
  }
  if (first === '<') {
    let i = at + 1;
    while (i < text.length && text[i] !== '<' && text[i] !== '>') i++;
    return text[i] === '>' ? i + 1 : -1;
  }
  let i = at + 1;
  while (i < text.length && text[i] !== '[' && text[i] !== ']') i++;
  if (text[i] !== ']' || text[i + 1] !== '(') return -1;
  i += 2;
  let group = false;
  while (i < text.length) {
    const c = text[i];
    if (c === '\\') {
      if (i + 1 >= text.length || isLineTerminator(text[i + 1])) return -1;
      i += 2;
    } else if (c === ')') {
      if (!group) return i + 1;
      group = false;
      i++;
    } else if (c === '(') {
      if (group) return -1;
      group = true;
      i++;
    } else {
      i++;
    }
  }
  return -1;
}

/** The library's block skip expression as a search: exec(text) from lastIndex, as a global expression. */
const blockSkipSearch = {
  lastIndex: 0,
  exec(text) {
    for (SKIP_START.lastIndex = this.lastIndex; SKIP_START.exec(text) !== null; ) {
      const at = SKIP_START.lastIndex - 1;
      const end = blockSkipEnd(text, at);
      if (end >= 0) {
        const match = [text.slice(at, end)];
        match.index = at;
        this.lastIndex = end;
        return match;
      }
    }
    this.lastIndex = 0;
    return null;
  },
};

const plainCopies = new WeakMap();

/** The library's expression behind a rule, as an ordinary global expression. */
function plainCopy(rule) {
  if (rule.source === LIBRARY_BLOCK_SKIP.source && rule.flags === LIBRARY_BLOCK_SKIP.flags) return blockSkipSearch;
  let copy = plainCopies.get(rule);
  if (!copy) {
    copy = new RegExp(rule.source, rule.flags.includes('g') ? rule.flags : `${rule.flags}g`);
    plainCopies.set(rule, copy);
  }
  return copy;
}

/**
 * The text as marked's loop leaves it: each match `replacement(match)` gives a string
 * for is replaced, and the search goes on at the match's end counted in the rebuilt text
 * (further on in this one when the replacement is shorter than the match).
 */
export function maskEach(text, rule, replacement) {
  const search = plainCopy(rule);
  let masked = '';
  let copied = 0;
  search.lastIndex = 0;
  for (let match; (match = search.exec(text)) !== null; ) {
    const end = match.index + match[0].length;
    if (end === match.index) {
      search.lastIndex = end + 1;
      continue;
    }
    const mask = replacement(match);
    if (mask === null) continue;
    masked += text.slice(copied, match.index) + mask;
    copied = end;
    search.lastIndex = end + (match[0].length - mask.length);
  }
  return copied === 0 ? text : masked + text.slice(copied);
}

const bracketed = (length) => `[${'a'.repeat(length - 2)}]`;

/** The text marked's masking loops make of `src` for the emphasis rule. */
export function maskedText(lexer, src) {
  const rules = lexer.tokenizer.rules.inline;
  let masked = src;
  const links = lexer.tokens.links ? Object.keys(lexer.tokens.links) : [];
  if (links.length > 0) {
    masked = maskEach(masked, rules.reflinkSearch, ([found]) =>
      (links.includes(found.slice(found.lastIndexOf('[') + 1, -1)) ? bracketed(found.length) : null));
  }
  masked = maskEach(masked, rules.anyPunctuation, () => '++');
  return maskEach(masked, rules.blockSkip, ([found]) => bracketed(found.length));
}

const installed = new WeakSet();

/** Makes the inline readings of this loaded copy of marked mask their text in one pass per expression. */
export function maskInOnePass(marked) {
  const lexer = marked?.Lexer?.prototype;
  const tokenizer = marked?.Tokenizer?.prototype;
  const ruleSets = marked?.Lexer?.rules?.inline;
  if (!lexer || !tokenizer || !ruleSets || installed.has(lexer)) return;
  if (typeof lexer.inlineTokens !== 'function' || typeof tokenizer.emStrong !== 'function') return;
  const sets = Object.values(ruleSets);
  if (!sets.every((rules) => MASK_RULES.every((name) => isRegExp(rules[name]) && rules[name].global))) return;
  installed.add(lexer);
  for (const rules of sets) for (const name of MASK_RULES) rules[name] = new MaskRule(rules[name], name);
  const { inlineTokens } = lexer;
  lexer.inlineTokens = function inlineTokensMaskedOnce(src, tokens) {
    if (typeof src !== 'string') return inlineTokens.call(this, src, tokens);
    readings.push({ src, masked: maskedText(this, src), unasked: new Set(MASK_RULES) });
    try {
      return inlineTokens.call(this, src, tokens);
    } finally {
      readings.pop();
    }
  };
  const { emStrong } = tokenizer;
  tokenizer.emStrong = function emStrongInMaskedText(src, maskedSrc, prevChar) {
    const reading = readings.at(-1);
    return emStrong.call(this, src, reading && reading.unasked.size === 0 ? reading.masked : maskedSrc, prevChar);
  };
}
