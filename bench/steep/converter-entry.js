// The page's converter set-up for timing outside the viewer (bundled by bench/steep-docs.mjs):
// `ovSetUp(marked)` as the page sets it up, `ovLibrarySetUp(marked)` with the library's own
// rules (the extensions only), for the library's own HTML.

import { setUpMarked } from '../../page/src/marked-setup.js';
import { useGithubExtensions } from '../../page/src/github-extensions.js';

globalThis.ovSetUp = setUpMarked;
globalThis.ovLibrarySetUp = (marked) => {
  useGithubExtensions(marked);
};
