// The one place where the converter is set up, on the page and in its worker alike, so
// that both convert every text to the same HTML.

import { anchorBlockRules, anchorInlineRules } from './anchored-rules.js';
import { skipDiscardedInline } from './discarded-inline.js';
import { readLinesWise } from './line-rules.js';
import { maskInOnePass } from './masked-text.js';
import { useGithubExtensions } from './github-extensions.js';
import { replaceLinkRules } from './link-rule.js';
import { linearTokenWalk } from './walk-tokens.js';

const setUp = new WeakSet();

/** Applies the viewer's changes to a loaded copy of marked, once (a repeated call does nothing). */
export function setUpMarked(marked) {
  if (!marked || setUp.has(marked)) return;
  setUp.add(marked);
  readLinesWise(marked);
  anchorBlockRules(marked);
  linearTokenWalk(marked);
  // Before skipDiscardedInline, so that a skipped reading is not masked either.
  maskInOnePass(marked);
  skipDiscardedInline(marked);
  useGithubExtensions(marked);
  // After the extensions, which rebuild the inline text rule from its source.
  replaceLinkRules(marked);
  anchorInlineRules(marked);
}
