// The paragraph, block quote and two-line heading rules of marked take lines as long as
// the next line does not interrupt them: "[^\n]+(?:\n(?!INTERRUPT)[^\n]+)*", where
// INTERRUPT is a long alternation (rules, headings, fences, list items, HTML blocks,
// tables). WebKit's expression engine does not compile such a look-ahead and interprets
// the whole expression, about a microsecond per character of every line taken: a block
// quote nested ten deep over a few long lines took a fifth of a second. These matchers
// take the lines with indexOf and ask the library's own INTERRUPT expression, compiled
// apart, at each line start: the same match, the same groups. Each is installed only for
// the expression it was written after.

import { StartAnchoredRule, groupEnd, isRegExp } from './anchored-rules.js';

const LINES_HEAD = '[^\\n]+(?:\\n(?!';
const LINES_TAIL = ')[^\\n]+)*';
const PARAGRAPH = { head: '^(', tail: ')' };
const BLOCK_QUOTE = { head: '^( {0,3}> ?((', tail: ')|[^\\n]*)(?:\\n|$))+' };

// The two-line heading: "^(?!NOT_A_START)((?:.|\n(?!INTERRUPT))+?)" and its underline.
const HEADING_HEAD = '^(?!';
const HEADING_LINES = ')((?:.|\\n(?!';
const HEADING_TAIL = '))+?)\\n {0,3}(=+|-+) *(?:\\n+|$)';
// What "." does not match.
const LINE_TERMINATOR = /[\n\r\u2028\u2029]/g;

/** The end of the group whose "(" is just before `start` (the index of its ")"), or below 0. */
const groupClose = (source, start) => groupEnd(source, start) - 1;

/** The INTERRUPT expression of `rule` when its source is exactly head + lines + tail, else null. */
function interruptOf(rule, { head, tail }) {
  if (!isRegExp(rule) || rule.flags !== '' || !rule.source.startsWith(head + LINES_HEAD)) return null;
  const source = rule.source;
  const start = head.length + LINES_HEAD.length;
  const close = groupClose(source, start);
  if (close < 0 || source.slice(close) !== LINES_TAIL + tail) return null;
  return source.slice(start, close);
}

// Inside INTERRUPT a fence of tildes must be followed by the rest of its line and a line
// break: "~{3,}[^\n]*\n". On the last line of a text, a run of thousands of tildes, the
// engine gives back one tilde at a time and reads the rest of the line again each time.
// Only whether INTERRUPT matches counts, and "[^\n]*" takes any tildes past the third.
const TILDE_FENCE = '|~{3,})[^\\n]*\\n';
const THREE_TILDES = '|~{3})[^\\n]*\\n';

/** The INTERRUPT expression compiled for asking at a line start whether it matches. */
const interruptAt = (interrupt) => new RegExp(interrupt.replaceAll(TILDE_FENCE, THREE_TILDES), 'y');

/** How many groups the expression captures. */
const groupCount = (rule) => new RegExp(`${rule.source}|`, rule.flags).exec('').length - 1;

/**
 * The NOT_A_START and INTERRUPT expressions of the two-line heading rule when its source
 * is exactly of that form and they capture nothing (the text and the underline are then
 * groups 1 and 2), else null.
 */
function headingParts(rule) {
  if (!isRegExp(rule) || rule.flags !== '' || !rule.source.startsWith(HEADING_HEAD)) return null;
  const source = rule.source;
  const notStartEnd = groupClose(source, HEADING_HEAD.length);
  if (notStartEnd < 0 || !source.startsWith(HEADING_LINES, notStartEnd)) return null;
  const interruptStart = notStartEnd + HEADING_LINES.length;
  const interruptEnd = groupClose(source, interruptStart);
  if (interruptEnd < 0 || source.slice(interruptEnd) !== HEADING_TAIL) return null;
  const notStart = source.slice(HEADING_HEAD.length, notStartEnd);
  const interrupt = source.slice(interruptStart, interruptEnd);
  if (groupCount(new RegExp(notStart)) !== 0 || groupCount(new RegExp(interrupt)) !== 0) return null;
  return { notStart, interrupt };
}

/** Where the text that "." reads from `at` ends: the next line terminator, or the end. */
function dotsEnd(src, at) {
  LINE_TERMINATOR.lastIndex = at;
  return LINE_TERMINATOR.exec(src)?.index ?? src.length;
}

/** The underline "\n {0,3}(=+|-+) *(?:\n+|$)" at `at`: { run, end } or null. */
function underlineAt(src, at) {
  let i = at + 1;
  while (i < at + 4 && src.charCodeAt(i) === 0x20) i++;
  const mark = src.charCodeAt(i);
  if (mark !== 0x3d && mark !== 0x2d) return null;
  const runStart = i;
  while (src.charCodeAt(i) === mark) i++;
  const run = src.slice(runStart, i);
  while (src.charCodeAt(i) === 0x20) i++;
  if (i === src.length) return { run, end: i };
  if (src.charCodeAt(i) !== 0x0a) return null;
  while (src.charCodeAt(i) === 0x0a) i++;
  return { run, end: i };
}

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

/** A rule read line by line up to a line its INTERRUPT expression matches. */
class InterruptedLinesRule extends StartAnchoredRule {
  constructor(rule, interrupt) {
    super(rule);
    this.interrupt = interruptAt(interrupt);
    this.groupTotal = groupCount(rule);
  }
}

/** The paragraph rule: the lines up to one that interrupts them. */
class ParagraphRule extends InterruptedLinesRule {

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
class BlockQuoteRule extends InterruptedLinesRule {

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

/**
 * The two-line heading rule: text that does not start like another block, its lines up to
 * the first underline of "=" or "-", as long as no line interrupts it.
 */
class SetextHeadingRule extends StartAnchoredRule {
  constructor(rule, { notStart, interrupt }) {
    super(rule);
    this.notStart = new RegExp(notStart, 'y');
    this.interrupt = interruptAt(interrupt);
    this.groupTotal = groupCount(rule);
  }

  interrupts(src, at) {
    this.interrupt.lastIndex = at;
    return this.interrupt.test(src);
  }

  exec(text) {
    const src = String(text);
    this.notStart.lastIndex = 0;
    if (src.length === 0 || this.notStart.test(src)) return null;
    let end;
    if (src.charCodeAt(0) === 0x0a) {
      if (this.interrupts(src, 1)) return null;
      end = dotsEnd(src, 1);
    } else {
      end = dotsEnd(src, 0);
      if (end === 0) return null;
    }
    // As few lines as possible: the underline is looked for after each.
    while (src.charCodeAt(end) === 0x0a) {
      const underline = underlineAt(src, end);
      if (underline) {
        const groups = new Array(this.groupTotal).fill(undefined);
        groups[0] = src.slice(0, end);
        groups[1] = underline.run;
        return matchArray(src, underline.end, groups);
      }
      if (this.interrupts(src, end + 1)) return null;
      end = dotsEnd(src, end + 1);
    }
    return null;
  }
}

// The table rule: "^ *([^\n ].*)\n {0,3}((?:\| *)?:?-+…" and the rows. Its row
// look-ahead is interpreted too, which costs the whole first line at every block start.
const TABLE_HEAD = '^ *([^\\n ].*)\\n {0,3}((?:\\| *)?:?-+';

/**
 * The table rule, answering no at once where the second line cannot start a delimiter
 * row: "." stops at any line terminator, so the first line ends at the first "\n", and
 * after at most three spaces the delimiter row starts with "|", ":" or "-".
 */
class TableRule extends StartAnchoredRule {
  exec(text) {
    const src = String(text);
    const lineEnd = src.indexOf('\n');
    if (lineEnd < 0) return null;
    let i = lineEnd + 1;
    while (i < lineEnd + 4 && src.charCodeAt(i) === 0x20) i++;
    const c = src.charCodeAt(i);
    return c === 0x7c || c === 0x3a || c === 0x2d ? super.exec(src) : null;
  }
}

/** Replaces the paragraph, block quote, two-line heading and table rules of every block rule set that has the library's expressions. */
export function readLinesWise(marked) {
  const ruleSets = marked?.Lexer?.rules?.block;
  if (!ruleSets) return;
  for (const rules of Object.values(ruleSets)) {
    const paragraph = interruptOf(rules.paragraph, PARAGRAPH);
    if (paragraph !== null) rules.paragraph = new ParagraphRule(rules.paragraph, paragraph);
    const quote = interruptOf(rules.blockquote, BLOCK_QUOTE);
    if (quote !== null) rules.blockquote = new BlockQuoteRule(rules.blockquote, quote);
    const heading = headingParts(rules.lheading);
    if (heading !== null) rules.lheading = new SetextHeadingRule(rules.lheading, heading);
    const table = rules.table;
    if (isRegExp(table) && table.flags === '' && table.source.startsWith(TABLE_HEAD)) rules.table = new TableRule(table);
  }
}
