// Inserting converted HTML parts (parts.js) without laying out too much at once. One part
// of at most WHOLE_CHARS is set as it is, as always. Otherwise each part is parsed aside,
// bounded, and appended in pieces of about PART_CHARS of layout cost (characters, and
// ELEMENT_COST per element), one per painted frame; an element costlier than a piece is
// split into shallow copies of itself holding consecutive runs of its children (a long
// text cut at white space), so that a huge paragraph, table or list is never laid out at
// once, and an element MAX_DEPTH levels deep keeps only the text of what lies deeper.

import { createElement, createFragment, createTextNode, createTreeWalker, elementMethod, elementProperty } from './dom.js';
import { dropShadowingNames } from './named-properties.js';
import { assignHeadingIds, numberHeadings } from './headings.js';
import { MAX_DEPTH, tagDepth } from './limits.js';
import { paintedFrame } from './frames.js';
import { PART_CHARS, runEnds, textCuts } from './parts.js';

// One part of at most this much HTML is inserted as it is, in one go.
const WHOLE_CHARS = 4 * PART_CHARS;

const children = elementProperty('children');
const childNodes = elementProperty('childNodes');
const replaceChildren = elementMethod('replaceChildren');
const append = elementMethod('append');
const cloneNode = elementMethod('cloneNode');
const setAttribute = elementMethod('setAttribute');
const getAttribute = elementMethod('getAttribute');
const normalize = elementMethod('normalize');

/** Appends many nodes at once (through a fragment: an argument list has a length limit). */
function appendAll(parent, nodes) {
  const fragment = createFragment();
  for (const node of nodes) fragment.appendChild(node);
  append(parent, fragment);
}

/**
 * Every element `depth` levels below `root` keeps, in place of its subtree, the subtree's
 * text: deeper levels show flat at the last level. One pass from the top, so each node is
 * moved once however deep it stood.
 */
function flattenBelow(root, depth) {
  const last = [];
  const walk = (element, level) => {
    for (const child of children(element)) {
      if (level + 1 === depth) last.push(child);
      else walk(child, level + 1);
    }
  };
  walk(root, 0);
  for (const element of last) {
    const texts = [];
    const walker = createTreeWalker(element, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) texts.push(node);
    replaceChildren(element);
    appendAll(element, texts);
  }
}

// What laying out a node costs, roughly: its characters, and a little for each element.
const ELEMENT_COST = 32;
const textContent = elementProperty('textContent');
const elementsByTag = elementMethod('getElementsByTagName');

export function layoutCost(node) {
  if (node.nodeType !== Node.ELEMENT_NODE) return node.nodeValue ? node.nodeValue.length : 0;
  return textContent(node).length + ELEMENT_COST * (1 + elementsByTag(node, '*').length);
}

/**
 * A node no costlier than `limit`, as pieces that are: a text cut at white space, an
 * element as shallow copies of itself holding consecutive runs of its (split) children.
 * A copy of an ordered list starts at the number its first item has.
 */
function split(node, nodeCost, limit) {
  if (nodeCost <= limit) return [[node, nodeCost]];
  if (node.nodeType === Node.TEXT_NODE) {
    const text = node.nodeValue;
    let start = 0;
    return textCuts(text, limit).map((end) => {
      const piece = [createTextNode(text.slice(start, end)), end - start];
      start = end;
      return piece;
    });
  }
  if (node.nodeType !== Node.ELEMENT_NODE) return [[node, nodeCost]];
  // The engine's parser keeps a long text as several text nodes (of 64 Ki characters):
  // joined first, so that it is cut only at white space.
  normalize(node);
  const pieces = [...childNodes(node)].flatMap((child) => split(child, layoutCost(child), limit));
  const ends = runEnds(pieces.map(([, pieceCost]) => pieceCost), limit);
  const ordered = node.localName === 'ol';
  let number = ordered ? Number.parseInt(getAttribute(node, 'start') ?? '1', 10) || 1 : 0;
  let start = 0;
  return ends.map((end) => {
    const run = pieces.slice(start, end);
    start = end;
    const copy = cloneNode(node, false);
    if (ordered) {
      setAttribute(copy, 'start', String(number));
      number += run.filter(([child]) => child.localName === 'li').length;
    }
    appendAll(copy, run.map(([child]) => child));
    return [copy, run.reduce((sum, [, pieceCost]) => sum + pieceCost, 0)];
  });
}

/**
 * Sets the container's content from the converted HTML parts: one short part as HTML,
 * as before; otherwise each part parsed aside, bounded (names that shadow, depth, pieces
 * of about PART_CHARS) and appended one piece per painted frame. Answers false when
 * `stillShown` said, between two pieces, that the content was taken over.
 */
async function insertBounded(container, parts, stillShown, hidden) {
  if (parts.length === 1 && parts[0].length <= WHOLE_CHARS && tagDepth(parts[0]) <= MAX_DEPTH) {
    container.innerHTML = parts[0];
    dropShadowingNames(container);
    return true;
  }
  replaceChildren(container);
  let first = true;
  for (const html of parts) {
    // Parsed and bounded outside the shown document, so that nothing deep or long is laid
    // out at once, and no name in it reaches the window or the document meanwhile.
    const holder = createElement('div');
    holder.innerHTML = html;
    dropShadowingNames(holder);
    if (tagDepth(html) > MAX_DEPTH) flattenBelow(holder, MAX_DEPTH);
    const pieces = [...childNodes(holder)].flatMap((child) => split(child, layoutCost(child), PART_CHARS));
    let start = 0;
    for (const end of runEnds(pieces.map(([, pieceCost]) => pieceCost), PART_CHARS)) {
      if (!first) {
        await paintedFrame();
        if (!stillShown()) return false;
      }
      const nodes = pieces.slice(start, end).map(([node]) => node);
      if (!first) hidden?.hideInserted(nodes);
      first = false;
      appendAll(container, nodes);
      start = end;
    }
  }
  return true;
}

/**
 * The converted HTML parts as the container's content: headings numbered in document
 * order, no name that shadows the page's objects. Pieces appended once the content reaches
 * far below the view go to the render's hidden blocks (hidden-below.js), when given.
 * Answers false when the content was taken over meanwhile.
 */
export async function showConverted(container, parts, stillShown, hidden = null) {
  if (!(await insertBounded(container, parts.map(assignHeadingIds), stillShown, hidden))) return false;
  numberHeadings(container.querySelectorAll('h1, h2, h3, h4, h5, h6'));
  return true;
}
