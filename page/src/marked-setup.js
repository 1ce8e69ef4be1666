// The one place where the converter is set up, on the page and in its worker alike, so
// that both convert every text to the same HTML.

import { anchorBlockRules } from './anchored-rules.js';
import { useGithubExtensions } from './github-extensions.js';
import { linearTokenWalk } from './walk-tokens.js';

const setUp = new WeakSet();

/** Applies the viewer's changes to a loaded copy of marked, once (a repeated call does nothing). */
export function setUpMarked(marked) {
  if (!marked || setUp.has(marked)) return;
  setUp.add(marked);
  anchorBlockRules(marked);
  linearTokenWalk(marked);
  useGithubExtensions(marked);
}
