// The page's converter set-up for timing outside the viewer (bundled by bench/steep-docs.mjs):
// `ovSetUp(marked)` as the page sets it up, `ovLibrarySetUp(marked)` with the library's own
// rules (the extensions only), for the library's own HTML. `ovConvert(marked, text)`
// converts as the page does: the nesting of each line limited first (limits.js).

import { setUpMarked } from '../../page/src/marked-setup.js';
import { useGithubExtensions } from '../../page/src/github-extensions.js';
import { limitLineNesting } from '../../page/src/limits.js';

globalThis.ovSetUp = setUpMarked;
globalThis.ovLibrarySetUp = (marked) => {
  useGithubExtensions(marked);
};
globalThis.ovConvert = (marked, text) => marked.parse(limitLineNesting(text));
