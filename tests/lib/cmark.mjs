// GitHub's Markdown parser as the host runs it, for page tests that need converted HTML:
// the Debian command `cmark-gfm` with the host's extensions and raw HTML kept. The host's
// own passes (alerts, math, emoji shortcodes, front matter) are not in it.

import { execFileSync } from 'node:child_process';

const ARGS = ['--unsafe', '-e', 'table', '-e', 'strikethrough', '-e', 'autolink', '-e', 'tagfilter',
  '-e', 'tasklist', '-e', 'footnotes'];

/** The HTML of a Markdown text. */
export function cmark(markdown) {
  return execFileSync('cmark-gfm', ARGS, { input: markdown, encoding: 'utf8', maxBuffer: 64 * 1024 * 1024 });
}
