// Links of the shown document to local files. A click on one is the page's to handle:
// the host decides where it leads (a Markdown document the page shows, a file it reveals
// in the file manager, or a notice). Links to a heading ("#...") stay with the anchors
// (anchors.js), web, mail and other addresses with the webview and the host's navigation
// policy.

import { byId, elementMethod } from './dom.js';

const closest = elementMethod('closest');
const getAttribute = elementMethod('getAttribute');

/**
 * True for an address the host follows: relative ("docs/a.md", "../b.md#x"), an absolute
 * path, or a "file:" URL. Not for "#..." alone, a scheme-relative "//host/..." or any
 * other scheme.
 */
export function isLocalLink(href) {
  const text = String(href ?? '').trim();
  if (text === '' || text.startsWith('#') || text.startsWith('//')) return false;
  const scheme = /^([a-z][a-z0-9+.-]*):/i.exec(text);
  return scheme === null || scheme[1].toLowerCase() === 'file';
}

/** The local address a click in the content follows, or null to leave the click alone. */
export function localLinkOf(event, content) {
  if (event.defaultPrevented || event.button !== 0 || event.altKey || event.metaKey) return null;
  const target = event.target;
  if (!target || target.nodeType !== 1 || !content.contains(target)) return null;
  const link = closest(target, 'a');
  if (!link) return null;
  const href = getAttribute(link, 'href');
  return isLocalLink(href) ? href : null;
}

/** Installs the click handling; `follow(href)` gets the address of each local link clicked. */
export function followLocalLinks(follow) {
  const content = byId('content');
  content.addEventListener('click', (event) => {
    const href = localLinkOf(event, content);
    if (href === null) return;
    event.preventDefault();
    follow(href);
  });
}
