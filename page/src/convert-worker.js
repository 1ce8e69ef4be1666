// Converts Markdown to HTML away from the page's thread, so that a document the converter
// needs long for never stops the window from answering. Loaded as /convert-worker.js;
// the same library and rule changes as the page's own copy give the same HTML.

import { anchorBlockRules } from './anchored-rules.js';
import { useGithubExtensions } from './github-extensions.js';
import { convertInParts } from './parts.js';

importScripts('lib/marked.min.js');
anchorBlockRules(self.marked);
useGithubExtensions(self.marked);

self.onmessage = ({ data: { text } }) => {
  try {
    self.postMessage({ parts: convertInParts(self.marked, text) });
  } catch (error) {
    self.postMessage({ error: error && error.message !== undefined ? error.message : String(error) });
  }
};
