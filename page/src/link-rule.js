// marked's inline link rule, "[text](address "title")", is tried at every "[" of a
// paragraph. Where the paragraph has no ")" left it cannot match, yet the library's
// expression first tries every way to read the address and a title in parentheses up to
// the end of the text, for every "[": a paragraph of unclosed links ("[a](" repeated)
// costs the cube of its length (4 KB took a minute in the page's engine). Every form of
// the rule ends with ")", so where none follows the rule answers no match at once;
// elsewhere it is the library's rule, made sticky (anchored-rules.js).

import { StartAnchoredRule } from './anchored-rules.js';

class ClosedLinkRule extends StartAnchoredRule {
  exec(text) {
    return String(text).includes(')') ? super.exec(text) : null;
  }
}

const isRegExp = (value) => Object.prototype.toString.call(value) === '[object RegExp]';

/** Whether the expression can only match text that has a ")" in it: its source ends with an unescaped "\)". */
export function endsWithParenthesis(rule) {
  const source = rule.source;
  return source.endsWith('\\)') && !source.endsWith('\\\\)');
}

/** Replaces the link rule of every inline rule set by one that gives up at once without a ")". */
export function guardLinkRules(marked) {
  const ruleSets = marked?.Lexer?.rules?.inline;
  if (!ruleSets) return;
  for (const rules of Object.values(ruleSets)) {
    const rule = rules.link;
    if (isRegExp(rule) && !(rule instanceof ClosedLinkRule) && rule.source.startsWith('^') && endsWithParenthesis(rule)) {
      rules.link = new ClosedLinkRule(rule);
    }
  }
}
