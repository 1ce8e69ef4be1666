// marked's inline link rule, "[text](address "title")", is tried at every "[" of a
// paragraph. Its expression reads the address as any run of visible characters and then
// gives it back one character at a time, and at every "(", '"' or "'" it gives back it
// reads a title up to its closing mark, possibly the end of the paragraph: a paragraph of
// unclosed links ("[a](" repeated, a ")" somewhere later) costs the cube of its length
// (4 KB took a minute in the page's engine).
//
// matchLink finds the very match the expression finds (same length, same groups), by
// following the order in which the expression tries its choices, but reading each title
// once: the titles that start inside the address all end at the same closing marks, so
// walking the address backwards keeps, for each kind of title, where the nearest one
// closes. Each attempt reads the text up to the match once, plus one scan per kind of
// title beyond it. It is installed only for the expression it was written after; any
// other link rule gets the guard below.

import { StartAnchoredRule, isRegExp } from './anchored-rules.js';

// The library's expression, character for character: the matcher reproduces exactly this.
const LIBRARY_LINK = /^!?\[((?:\[(?:\\.|[^\[\]\\])*\]|\\.|`[^`]*`|[^\[\]\\`])*?)\]\(\s*(<(?:\\.|[^\n<>\\])+>|[^ \t\n\x00-\x1f]*)(?:(?:[ \t]*(?:\n[ \t]*)?)("(?:\\"?|[^"\\])*"|'(?:\\'?|[^'\\])*'|\((?:\\\)?|[^)\\])*\)))?\s*\)/;

const BANG = 0x21;
const QUOTE = 0x22;
const APOSTROPHE = 0x27;
const OPEN_PAREN = 0x28;
const CLOSE_PAREN = 0x29;
const LESS = 0x3c;
const GREATER = 0x3e;
const OPEN_BRACKET = 0x5b;
const BACKSLASH = 0x5c;
const CLOSE_BRACKET = 0x5d;
const BACKTICK = 0x60;
const SPACE = 0x20;
const TAB = 0x09;
const NEWLINE = 0x0a;

/** What "." does not match. */
const isLineTerminator = (c) => c === NEWLINE || c === 0x0d || c === 0x2028 || c === 0x2029;

/** What "\s" matches. */
function isSpace(c) {
  if (c < 0x80) return c === SPACE || (c >= TAB && c <= 0x0d);
  return c === 0xa0 || c === 0x1680 || (c >= 0x2000 && c <= 0x200a) || c === 0x2028 || c === 0x2029
    || c === 0x202f || c === 0x205f || c === 0x3000 || c === 0xfeff;
}

/** The closing mark of the title that `c` opens, or 0. */
function titleCloser(c) {
  if (c === QUOTE || c === APOSTROPHE) return c;
  return c === OPEN_PAREN ? CLOSE_PAREN : 0;
}

/** The end of "\s*\)" read at `at`, or -1. */
function closingParenthesis(src, at) {
  let i = at;
  while (i < src.length && isSpace(src.charCodeAt(i))) i++;
  return src.charCodeAt(i) === CLOSE_PAREN ? i + 1 : -1;
}

/**
 * The label's "[" group at `at`, "\[(?:\\.|[^\[\]\\])*\]": the index after its "]", or -1.
 * Giving characters back never helps the group: none of them is a "]".
 */
function bracketGroupEnd(src, at) {
  for (let i = at + 1; i < src.length; ) {
    const c = src.charCodeAt(i);
    if (c === CLOSE_BRACKET) return i + 1;
    if (c === OPEN_BRACKET) return -1;
    if (c === BACKSLASH) {
      if (i + 1 >= src.length || isLineTerminator(src.charCodeAt(i + 1))) return -1;
      i += 2;
    } else {
      i++;
    }
  }
  return -1;
}

/** The end of the label "(…)*?" that starts at `at`: the index of its "]", or -1. */
function labelEnd(src, at) {
  for (let i = at; i < src.length; ) {
    const c = src.charCodeAt(i);
    if (c === CLOSE_BRACKET) return i;
    if (c === OPEN_BRACKET) {
      i = bracketGroupEnd(src, i);
      if (i < 0) return -1;
    } else if (c === BACKSLASH) {
      if (i + 1 >= src.length || isLineTerminator(src.charCodeAt(i + 1))) return -1;
      i += 2;
    } else if (c === BACKTICK) {
      const close = src.indexOf('`', i + 1);
      if (close < 0) return -1;
      i = close + 1;
    } else {
      i++;
    }
  }
  return -1;
}

/** The address in angle brackets at `at`, "<(?:\\.|[^\n<>\\])+>": the index after ">", or -1. */
function angleAddressEnd(src, at) {
  let i = at + 1;
  while (i < src.length) {
    const c = src.charCodeAt(i);
    if (c === BACKSLASH) {
      if (i + 1 >= src.length || isLineTerminator(src.charCodeAt(i + 1))) break;
      i += 2;
    } else if (c === NEWLINE || c === LESS || c === GREATER) {
      break;
    } else {
      i++;
    }
  }
  return i > at + 1 && src.charCodeAt(i) === GREATER ? i + 1 : -1;
}

/**
 * What closes a title after some start, for one kind of title: its loop
 * "(?:\\X?|[^X\\])*" stops at the first closing mark X not right after a backslash (the
 * terminal one); giving back, it ends at each escaped "\X" before it, the last first.
 * `terminal` and `escaped` are the positions of those marks whose ")" follows ("\s*\)"),
 * with the end of that ")"; the terminal one is tried first, then the latest escaped one.
 */
class TitleEnds {
  constructor() {
    this.terminal = -1;
    this.terminalEnd = -1;
    this.escaped = -1;
    this.escapedEnd = -1;
  }

  /** The ends for a title opening just before `from`, read forward (marks beyond the text: none). */
  static scan(src, from, closer) {
    const ends = new TitleEnds();
    const mark = String.fromCharCode(closer);
    for (let i = src.indexOf(mark, from); i >= 0; i = src.indexOf(mark, i + 1)) {
      if (i > from && src.charCodeAt(i - 1) === BACKSLASH) {
        const end = closingParenthesis(src, i + 1);
        if (end >= 0) {
          ends.escaped = i;
          ends.escapedEnd = end;
        }
      } else {
        ends.terminal = i;
        ends.terminalEnd = closingParenthesis(src, i + 1);
        break;
      }
    }
    return ends;
  }

  /** Takes in a closing mark at `at`, before every mark seen so far (walking backwards). */
  passMark(src, at) {
    if (src.charCodeAt(at - 1) === BACKSLASH) {
      if (this.escaped < 0) {
        const end = closingParenthesis(src, at + 1);
        if (end >= 0) {
          this.escaped = at;
          this.escapedEnd = end;
        }
      }
    } else {
      this.terminal = at;
      this.terminalEnd = closingParenthesis(src, at + 1);
      this.escaped = -1;
      this.escapedEnd = -1;
    }
  }

  /** The title's end and the link's end when a title opens just before the marks taken in, or null. */
  close() {
    if (this.terminalEnd >= 0) return { titleEnd: this.terminal + 1, end: this.terminalEnd };
    if (this.escaped >= 0) return { titleEnd: this.escaped + 1, end: this.escapedEnd };
    return null;
  }
}

/**
 * What follows the address when it ends at `at`: a title after spaces and at most one
 * line break, then "\s*\)"; or no title and "\s*\)". { titleStart, titleEnd, end } or null.
 */
function afterAddress(src, at) {
  let s = at;
  while (src.charCodeAt(s) === SPACE || src.charCodeAt(s) === TAB) s++;
  if (src.charCodeAt(s) === NEWLINE) {
    s++;
    while (src.charCodeAt(s) === SPACE || src.charCodeAt(s) === TAB) s++;
  }
  const closer = titleCloser(src.charCodeAt(s));
  if (closer) {
    const title = TitleEnds.scan(src, s + 1, closer).close();
    if (title) return { titleStart: s, ...title };
  }
  const end = closingParenthesis(src, at);
  return end >= 0 ? { titleStart: -1, titleEnd: -1, end } : null;
}

// The address "[^ \t\n\x00-\x1f]*" takes every character above the space. Its run ends at
// the first space, tab or line break (found by indexOf) unless one of the rarer control
// characters comes first; those and the characters "\s" matches above the space (which
// lead to "\s*\)" inside the run) are found in one search of the run.
const RARE_IN_RUN = /[\x00-\x08\x0b-\x1f\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\ufeff]/g;

/** The address run from `start`: its end, and the wide spaces in it. */
function addressRun(src, start) {
  let stop = src.length;
  for (const c of [' ', '\n', '\t']) {
    const at = src.indexOf(c, start);
    if (at >= 0 && at < stop) stop = at;
  }
  const run = src.slice(start, stop);
  const wide = [];
  RARE_IN_RUN.lastIndex = 0;
  for (let found; (found = RARE_IN_RUN.exec(run)) !== null; ) {
    if (run.charCodeAt(found.index) < SPACE) return { end: start + found.index, wide };
    wide.push(start + found.index);
  }
  return { end: stop, wide };
}

/**
 * The quoted title (of `mark`) opening latest in the run between `floor` and `runEnd` that
 * closes: the quotes are visited backwards, each taken in as a closing mark for the
 * titles that open before it.
 */
function quotedTitle(src, floor, runEnd, mark) {
  const first = src.indexOf(mark, floor + 1);
  if (first < 0 || first >= runEnd) return null;
  let at = src.lastIndexOf(mark, runEnd - 1);
  const ends = TitleEnds.scan(src, at + 1, mark.charCodeAt(0));
  for (; at > floor; at = src.lastIndexOf(mark, at - 1)) {
    const title = ends.close();
    if (title) return { addressEnd: at, titleStart: at, ...title };
    ends.passMark(src, at);
  }
  return null;
}

/** The latest of the run's wide spaces after `floor` that "\s*\)" follows. */
function wideSpace(src, floor, wide) {
  for (let i = wide.length - 1; i >= 0 && wide[i] > floor; i--) {
    const end = closingParenthesis(src, wide[i]);
    if (end >= 0) return { addressEnd: wide[i], titleStart: -1, titleEnd: -1, end };
  }
  return null;
}

/**
 * The address "[^ \t\n\x00-\x1f]*" from `start` to `runEnd`, given back one character at
 * a time after the whole run failed: the first (latest) end where a title or ")" follows.
 * Within the run no title has a separator before it, and nothing but ")" and spaces lead
 * to "\s*\)": the candidates are the last ")", the openers of titles after it and the
 * wide spaces after it. The "(" titles there meet no ")" before the run's end, so they all
 * close alike and the last one stands for them.
 */
function shorterAddress(src, start, runEnd, wide) {
  // Looked for forwards first: most runs hold no ")", and a search backwards would go on to the text's start.
  const next = src.indexOf(')', start);
  const paren = next >= 0 && next < runEnd ? src.lastIndexOf(')', runEnd - 1) : -1;
  const floor = Math.max(paren, start - 1);
  let best = paren >= start ? { addressEnd: paren, titleStart: -1, titleEnd: -1, end: paren + 1 } : null;
  const consider = (found) => {
    if (found && (best === null || found.addressEnd > best.addressEnd)) best = found;
  };
  const nextOpen = src.indexOf('(', floor + 1);
  const open = nextOpen >= 0 && nextOpen < runEnd ? src.lastIndexOf('(', runEnd - 1) : -1;
  if (open > floor) {
    const title = TitleEnds.scan(src, open + 1, CLOSE_PAREN).close();
    if (title) consider({ addressEnd: open, titleStart: open, ...title });
  }
  consider(quotedTitle(src, floor, runEnd, '"'));
  consider(quotedTitle(src, floor, runEnd, "'"));
  consider(wideSpace(src, floor, wide));
  return best;
}

function matchArray(src, labelStart, label, addressStart, found) {
  const match = [
    src.slice(0, found.end),
    src.slice(labelStart, label),
    src.slice(addressStart, found.addressEnd),
    found.titleStart >= 0 ? src.slice(found.titleStart, found.titleEnd) : undefined,
  ];
  match.index = 0;
  match.input = src;
  match.groups = undefined;
  return match;
}

/** The match of the library's link expression on `src`, as its exec gives it, or null. */
export function matchLink(src) {
  const text = String(src);
  let at = text.charCodeAt(0) === BANG ? 1 : 0;
  if (text.charCodeAt(at) !== OPEN_BRACKET) return null;
  const labelStart = at + 1;
  const label = labelEnd(text, labelStart);
  // Every match ends with ")".
  if (label < 0 || text.charCodeAt(label + 1) !== OPEN_PAREN || text.indexOf(')', label + 2) < 0) return null;
  // Giving back spaces before the address never leads anywhere new: the address and
  // title would start inside the spaces and meet the same first non-space character.
  at = label + 2;
  while (at < text.length && isSpace(text.charCodeAt(at))) at++;
  const addressStart = at;
  if (text.charCodeAt(addressStart) === LESS) {
    const angleEnd = angleAddressEnd(text, addressStart);
    const found = angleEnd >= 0 ? afterAddress(text, angleEnd) : null;
    if (found) return matchArray(text, labelStart, label, addressStart, { addressEnd: angleEnd, ...found });
  }
  const { end: runEnd, wide } = addressRun(text, addressStart);
  const whole = afterAddress(text, runEnd);
  if (whole) return matchArray(text, labelStart, label, addressStart, { addressEnd: runEnd, ...whole });
  const shorter = shorterAddress(text, addressStart, runEnd, wide);
  return shorter && matchArray(text, labelStart, label, addressStart, shorter);
}

/** The library's link rule answered by matchLink. */
class LinkRule extends StartAnchoredRule {
  exec(text) {
    return matchLink(text);
  }
}

// Any other form of the rule: every form ends with ")", so where none follows the rule
// answers no match at once; elsewhere it is the library's rule, made sticky.
class ClosedLinkRule extends StartAnchoredRule {
  exec(text) {
    return String(text).includes(')') ? super.exec(text) : null;
  }
}


/** Whether the expression can only match text that has a ")" in it: its source ends with an unescaped "\)". */
export function endsWithParenthesis(rule) {
  const source = rule.source;
  return source.endsWith('\\)') && !source.endsWith('\\\\)');
}

/** Whether `rule` is the library's link expression that matchLink reproduces. */
export const isLibraryLinkRule = (rule) => isRegExp(rule) && rule.source === LIBRARY_LINK.source && rule.flags === '';

/**
 * Replaces the link rule of every inline rule set: the library's expression by matchLink,
 * any other by one that gives up at once without a ")". A second call changes nothing.
 */
export function replaceLinkRules(marked) {
  const ruleSets = marked?.Lexer?.rules?.inline;
  if (!ruleSets) return;
  for (const rules of Object.values(ruleSets)) {
    const rule = rules.link;
    if (rule instanceof LinkRule || rule instanceof ClosedLinkRule) continue;
    if (isLibraryLinkRule(rule)) rules.link = new LinkRule(rule);
    else if (isRegExp(rule) && rule.source.startsWith('^') && endsWithParenthesis(rule)) rules.link = new ClosedLinkRule(rule);
  }
}
