// Which start of a long document is shown first, while the whole converts (first-screen.js).
// The host converts that start when asked, in a few milliseconds; the launch document's
// whole text it converts ahead, while the page starts.

import { FIRST_SCREEN_CHARS, LONGEST_FIRST_SCREEN_CHARS, LONG_DOCUMENT_CHARS } from './budgets.js';

const FENCE = /^ {0,3}(`{3,}|~{3,})/;

/**
 * The text before the first blank line at or after `length` characters that does not
 * stand inside fenced code; null when there is no such line within `limit` characters.
 */
export function leadingPart(text, length, limit = 4 * length) {
  let fence = null;
  for (let start = 0; start < text.length && start <= limit; ) {
    const newline = text.indexOf('\n', start);
    const end = newline === -1 ? text.length : newline;
    const line = text.slice(start, end);
    const opener = FENCE.exec(line);
    if (fence === null) {
      if (opener) fence = opener[1];
      else if (start >= length && line.trim() === '') return text.slice(0, start);
    } else if (opener && opener[1][0] === fence[0] && opener[1].length >= fence.length && line.trim() === opener[1]) {
      fence = null;
    }
    start = end + 1;
  }
  return null;
}

/** The start a text shows first, or null for a text shown in one piece (short, or no break found). */
export function firstScreenPart(text) {
  if (text.length < LONG_DOCUMENT_CHARS) return null;
  return leadingPart(text, FIRST_SCREEN_CHARS, LONGEST_FIRST_SCREEN_CHARS);
}
