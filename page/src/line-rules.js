// The paragraph and block quote rules of marked take lines as long as the next line does
// not interrupt them: "[^\n]+(?:\n(?!INTERRUPT)[^\n]+)*", where INTERRUPT is a long
// alternation (rules, headings, fences, list items, HTML blocks, tables). WebKit's
// expression engine does not compile such a look-ahead and interprets the whole
// expression, about a microsecond per character of every line taken: a block quote nested
// ten deep over a few long lines took a fifth of a second. These matchers take the lines
// with indexOf and ask the library's own INTERRUPT expression, compiled apart, at each line
// start: the same match, the same groups. Each is installed only for the expression it
// was written after.

import { StartAnchoredRule } from './anchored-rules.js';

const LINES_HEAD = '[^\\n]+(?:\\n(?!';
const LINES_TAIL = ')[^\\n]+)*';
const PARAGRAPH = { head: '^(', tail: ')' };
const BLOCK_QUOTE = { head: '^( {0,3}> ?((', tail: ')|[^\\n]*)(?:\\n|$))+' };

const isRegExp = (value) => Object.prototype.toString.call(value) === '[object RegExp]';

/** The end of the group whose "(" is just before `start` (the index of its ")"), or -1. */
function groupClose(source, start) {
  let depth = 1;
  let inClass = false;
  for (let i = start; i < source.length; i++) {
    const c = source[i];
    if (c === '\\') i++;
    else if (inClass) inClass = c !== ']';
    else if (c === '[') inClass = true;
    else if (c === '(') depth++;
    else if (c === ')' && --depth === 0) return i;
  }
  return -1;
}

/** The INTERRUPT expression of `rule` when its source is exactly head + lines + tail, else null. */
function interruptOf(rule, { head, tail }) {
  if (!isRegExp(rule) || rule.flags !== '' || !rule.source.startsWith(head + LINES_HEAD)) return null;
  const source = rule.source;
  const start = head.length + LINES_HEAD.length;
  const close = groupClose(source, start);
  if (close < 0 || source.slice(close) !== LINES_TAIL + tail) return null;
  return source.slice(start, close);
}

/** How many groups the expression captures. */
const groupCount = (rule) => new RegExp(`${rule.source}|`, rule.flags).exec('').length - 1;

/**
 * The end of "[^\n]+(?:\n(?!INTERRUPT)[^\n]+)*" from `at`: the end of the last line
 * taken, or -1 where the first line is empty.
 */
function linesEnd(src, at, interrupt) {
  let end = src.indexOf('\n', at);
  if (end < 0) end = src.length;
  if (end === at) return -1;
  while (end < src.length) {
    const next = end + 1;
    if (next >= src.length || src.charCodeAt(next) === 0x0a) break;
    interrupt.lastIndex = next;
    if (interrupt.test(src)) break;
    end = src.indexOf('\n', next);
    if (end < 0) end = src.length;
  }
  return end;
}

function matchArray(src, end, groups) {
  const match = [src.slice(0, end), ...groups];
  match.index = 0;
  match.input = src;
  match.groups = undefined;
  return match;
}

/** The paragraph rule: the lines up to one that interrupts them. */
class ParagraphRule extends StartAnchoredRule {
  constructor(rule, interrupt) {
    super(rule);
    this.interrupt = new RegExp(interrupt, 'y');
    this.groupTotal = groupCount(rule);
  }

  exec(text) {
    const src = String(text);
    const end = linesEnd(src, 0, this.interrupt);
    if (end < 0) return null;
    const groups = new Array(this.groupTotal).fill(undefined);
    groups[0] = src.slice(0, end);
    return matchArray(src, end, groups);
  }
}

/**
 * The block quote rule: lines that start with ">" (after at most three spaces), each with
 * the lines that continue its text (where it has text after "> ").
 */
class BlockQuoteRule extends StartAnchoredRule {
  constructor(rule, interrupt) {
    super(rule);
    this.interrupt = new RegExp(interrupt, 'y');
    this.groupTotal = groupCount(rule);
  }

  exec(text) {
    const src = String(text);
    let at = 0;
    let last = null;
    for (;;) {
      let i = at;
      while (i < at + 3 && src.charCodeAt(i) === 0x20) i++;
      if (src.charCodeAt(i) !== 0x3e) break;
      i++;
      if (src.charCodeAt(i) === 0x20) i++;
      const taken = linesEnd(src, i, this.interrupt);
      const contentEnd = taken < 0 ? i : taken;
      const end = contentEnd < src.length ? contentEnd + 1 : contentEnd;
      last = { start: at, contentStart: i, contentEnd, end, lines: taken >= 0 };
      at = end;
    }
    if (last === null) return null;
    const groups = new Array(this.groupTotal).fill(undefined);
    const content = src.slice(last.contentStart, last.contentEnd);
    groups[0] = src.slice(last.start, last.end);
    groups[1] = content;
    groups[2] = last.lines ? content : undefined;
    return matchArray(src, at, groups);
  }
}

/** Replaces the paragraph and block quote rules of every block rule set that has the library's expressions. */
export function readLinesWise(marked) {
  const ruleSets = marked?.Lexer?.rules?.block;
  if (!ruleSets) return;
  for (const rules of Object.values(ruleSets)) {
    const paragraph = interruptOf(rules.paragraph, PARAGRAPH);
    if (paragraph !== null) rules.paragraph = new ParagraphRule(rules.paragraph, paragraph);
    const quote = interruptOf(rules.blockquote, BLOCK_QUOTE);
    if (quote !== null) rules.blockquote = new BlockQuoteRule(rules.blockquote, quote);
  }
}
