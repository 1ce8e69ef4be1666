// Random Markdown of the characters and tokens the converter's inline and block rules react
// to, in runs and nested: brackets, parentheses, emphasis and code marks, angle brackets,
// pipes, backslashes, exclamation marks, list and quote markers, line breaks and spaces.
// Seeded: the same seed and size give the same document.

import { seededRandom } from './seeded-random.mjs';

// Single characters and short tokens the rules start or stop at.
const TOKENS = [
  '[', ']', '(', ')', '![', '](', '[a](', '[a]', '[^1]', '[^', ']:', '<', '>', '<a>', '</a>', '<http://a',
  '*', '**', '_', '__', '~', '~~', '`', '``', '```', '\\', '\\[', '\\*', '!', '|', '| a |', '|-|', ':', '$', '$$',
  '"', "'", '&', '&amp;', '#', '# ', '- ', '* ', '+ ', '1. ', '1) ', '> ', '>', '=', '---', '===', '\t',
  ' ', '  ', '    ', '\n', '\n\n', '  \n', '\\\n', 'a', 'word ', 'http://x.y', 'www.a.b', 'a@b.c', ':+1:',
];

/** A document of about `size` characters from the seed. */
export function steepDocument(seed, size) {
  const random = seededRandom(seed);
  const pick = (list) => list[Math.floor(random() * list.length)];
  // Each document leans on a few tokens, so that runs of the same construct occur.
  const favourites = Array.from({ length: 1 + Math.floor(random() * 5) }, () => pick(TOKENS));
  let text = '';
  while (text.length < size) {
    const token = random() < 0.6 ? pick(favourites) : pick(TOKENS);
    const shape = random();
    if (shape < 0.5) {
      text += token;
    } else if (shape < 0.8) {
      // A run of the token.
      text += token.repeat(1 + Math.floor(random() * 64));
    } else {
      // Nested: the token opening several times around some text.
      const depth = 1 + Math.floor(random() * 16);
      const inner = pick(favourites);
      text += token.repeat(depth) + inner + pick(TOKENS).repeat(depth);
    }
  }
  return text.slice(0, size);
}
