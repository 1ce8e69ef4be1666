// What an exported PDF needs to navigate like the document: its title, and its headings and
// links in document order, each by its text. The host finds those texts in the PDF and puts
// the outline and the links there.

import { byId, createRange } from './dom.js';
import { fileName } from './paths.js';
import { fragmentOf, fragmentTargets } from './anchors.js';

const HEADINGS = 'h1, h2, h3, h4, h5, h6';
// The blocks whose text a link's preceding words are taken from.
const BLOCK = 'p, li, td, th, dt, dd, blockquote, figcaption, h1, h2, h3, h4, h5, h6';
const BEFORE_LENGTH = 40;

const squeeze = (text) => text.replace(/\s+/g, ' ').trim();

/** The text just before `link` in its block, to tell a repeated link text apart. */
function textBefore(link, content) {
  const block = link.parentElement?.closest(BLOCK);
  if (!block || !content.contains(block)) return '';
  const range = createRange();
  range.setStart(block, 0);
  range.setEndBefore(link);
  return squeeze(range.toString()).slice(-BEFORE_LENGTH);
}

/** The document's title: its first top-level heading, else the file's name. */
export function paperTitle(content, documentPath) {
  const first = content.querySelector('h1');
  const text = first ? squeeze(first.textContent) : '';
  return text || (documentPath ? fileName(documentPath) : '');
}

/** The headings and links of the shown document for the host, in document order. */
export function paperNavigation(documentPath) {
  const content = byId('content');
  const headings = [...content.querySelectorAll(HEADINGS)];
  const headingNumber = new Map(headings.map((heading, i) => [heading, i]));
  const targetOf = fragmentTargets();
  const marks = [];
  for (const element of content.querySelectorAll(`${HEADINGS}, a[href]`)) {
    const text = squeeze(element.textContent);
    if (headingNumber.has(element)) {
      marks.push({ text, level: Number(element.tagName[1]) });
      continue;
    }
    if (text === '') continue;
    const href = element.getAttribute('href');
    if (href.startsWith('#')) {
      const target = targetOf(fragmentOf(href));
      if (headingNumber.has(target)) {
        marks.push({ text, before: textBefore(element, content), heading: headingNumber.get(target) });
      }
    } else {
      // Which addresses a PDF may link to is the host's rule: it keeps web, mail and telephone.
      marks.push({ text, before: textBefore(element, content), uri: href });
    }
  }
  return { title: paperTitle(content, documentPath), marks };
}
