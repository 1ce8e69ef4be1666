// The page's converter set-up with one of its rewritten rules left as the library has it,
// for timing each rule on its own (bundled by bench/steep-rules.mjs). The steps and their
// order are those of page/src/marked-setup.js.

import { anchorBlockRules, anchorInlineRules } from '../../page/src/anchored-rules.js';
import { skipDiscardedInline } from '../../page/src/discarded-inline.js';
import { useGithubExtensions } from '../../page/src/github-extensions.js';
import { readLinesWise } from '../../page/src/line-rules.js';
import { replaceLinkRules } from '../../page/src/link-rule.js';
import { maskInOnePass } from '../../page/src/masked-text.js';
import { limitLineNesting } from '../../page/src/limits.js';
import { linearTokenWalk } from '../../page/src/walk-tokens.js';

/** Sets up `marked` as the page does, but for the rewrite named `left` ('' for none). */
globalThis.ovSetUpWithout = (marked, left) => {
  if (left !== 'lines') readLinesWise(marked);
  anchorBlockRules(marked);
  linearTokenWalk(marked);
  if (left !== 'masks') maskInOnePass(marked);
  if (left !== 'discarded') skipDiscardedInline(marked);
  useGithubExtensions(marked);
  if (left !== 'link') replaceLinkRules(marked);
  anchorInlineRules(marked);
};
globalThis.ovConvert = (marked, text) => marked.parse(limitLineNesting(text));
