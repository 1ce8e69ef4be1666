// marked matches each of its block rules against the whole rest of the document, with
// expressions anchored by "^". WebKit's expression engine does not stop such an expression
// after the first position when the rest of the pattern is complex: it tries every
// position of the rest of the document, so converting a document costs the square of its
// length (a 200 KB document took over a second, 2 MB a minute and a half). The same rule
// made sticky and matched from position 0 finds exactly the same matches and gives up at
// once. The library's options and output are unchanged.

// Also recognises expressions of another script realm (the library loaded elsewhere).
export function isRegExp(value) {
  return Object.prototype.toString.call(value) === '[object RegExp]';
}

/**
 * True when every match of the expression must start at position 0: its source begins
 * with "^" outside any group, as does every alternative after a "|" at the top level,
 * and neither the multiline nor the global or sticky flag changes what "^" means.
 */
export function anchoredAtStart(rule) {
  if (!isRegExp(rule) || rule.multiline || rule.global || rule.sticky) return false;
  const source = rule.source;
  if (!source.startsWith('^')) return false;
  let depth = 0;
  let inClass = false;
  for (let i = 1; i < source.length; i++) {
    const c = source[i];
    if (c === '\\') i++;
    else if (inClass) inClass = c !== ']';
    else if (c === '[') inClass = true;
    else if (c === '(') depth++;
    else if (c === ')') depth--;
    else if (c === '|' && depth === 0 && source[i + 1] !== '^') return false;
  }
  return true;
}

// The two-line heading rule takes the lines of a paragraph one character at a time:
// "((?:.|\n(?!NOT_A_LINE_START))+?)\n" followed by the underline. WebKit cannot compile
// a lazily repeated group with a look-ahead in it and interprets it at about 0.5 ms per
// call, 85 % of the conversion of a large document. Every match of the group ends where
// the underline begins, at a line break, so taking whole lines gives the same matches in
// the same order: the first line (at least one character, or a break allowed to start
// a line), then as few further lines as possible. "." is any character but the four line
// terminators.
const CHARS_BEFORE_BREAK = '((?:.|\\n(?!';
const NOT_A_LINE_TERMINATOR = '[^\\n\\r\\u2028\\u2029]';

/** The end of the group that opens just before `start` (the index after its ")"), or -1. */
export function groupEnd(source, start) {
  let depth = 1;
  let inClass = false;
  for (let i = start; i < source.length; i++) {
    const c = source[i];
    if (c === '\\') i++;
    else if (inClass) inClass = c !== ']';
    else if (c === '[') inClass = true;
    else if (c === '(') depth++;
    else if (c === ')' && --depth === 0) return i + 1;
  }
  return -1;
}

/**
 * The expression source with its character-by-character scan up to a line break
 * replaced by a line-by-line one; the source unchanged when it has no such scan.
 */
export function scanLineWise(source) {
  const at = source.indexOf(CHARS_BEFORE_BREAK);
  if (at < 0 || source[at - 1] === '\\') return source;
  const lookaheadStart = at + CHARS_BEFORE_BREAK.length;
  const lookaheadEnd = groupEnd(source, lookaheadStart);
  const groupClose = ')+?)';
  if (lookaheadEnd < 0 || !source.startsWith(`${groupClose}\\n`, lookaheadEnd)) return source;
  const notALineStart = source.slice(lookaheadStart, lookaheadEnd - 1);
  const nextLine = `\\n(?!${notALineStart})${NOT_A_LINE_TERMINATOR}*`;
  const lines = `((?:${NOT_A_LINE_TERMINATOR}+|${nextLine})(?:${nextLine})*?)`;
  return source.slice(0, at) + lines + scanLineWise(source.slice(lookaheadEnd + groupClose.length));
}

/** A rule matched only at the start of the text it is given, like its "^" original. */
export class StartAnchoredRule extends RegExp {
  constructor(rule) {
    super(scanLineWise(rule.source), rule.flags + 'y');
  }

  exec(text) {
    this.lastIndex = 0;
    return super.exec(text);
  }
}

/** Replaces the start-anchored rules of the rule sets (e.g. all block rules) by sticky equivalents. */
function anchorRules(ruleSets) {
  if (!ruleSets) return;
  for (const rules of Object.values(ruleSets)) {
    for (const [name, rule] of Object.entries(rules)) {
      if (!(rule instanceof StartAnchoredRule) && anchoredAtStart(rule)) {
        rules[name] = new StartAnchoredRule(rule);
      }
    }
  }
}

/** Replaces marked's start-anchored block rules (all rule sets) by sticky equivalents. */
export function anchorBlockRules(marked) {
  anchorRules(marked?.Lexer?.rules?.block);
}

/**
 * The same for the inline rules, tried at every position of a paragraph's text: a link
 * rule that scans the rest of the paragraph at every "[" makes a paragraph of brackets
 * cost the square of its length. Called after anything that rebuilds inline rules from
 * their sources (a sticky copy made with `new RegExp` would keep its last position).
 */
export function anchorInlineRules(marked) {
  anchorRules(marked?.Lexer?.rules?.inline);
}
