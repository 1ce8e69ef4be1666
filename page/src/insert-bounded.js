// Inserting converted HTML parts (convert.js) without laying out too much at once. One part
// of at most WHOLE_CHARS is set as it is. Otherwise each part is parsed aside, bounded,
// and appended in pieces of about PIECE_COST of layout cost (characters, and ELEMENT_COST
// per element), one per painted frame (those that go into hidden blocks, as many as fit in
// a slice of time per task). An element costlier than a piece goes in empty, and
// its children follow into it over the next pieces (a long text cut at white space, joined
// again at the end): a huge paragraph, table or list is never laid out at once, and the
// reader finally sees the one paragraph, table or list the converter made. An element
// MAX_DEPTH levels deep keeps only the text of what lies deeper.

import { createElement, createFragment, createTextNode, createTreeWalker, elementMethod, elementProperty } from './dom.js';
import { dropShadowingNames } from './named-properties.js';
import { assignHeadingIds, numberHeadings } from './headings.js';
import { MAX_DEPTH } from './limits.js';
import { paintedFrame } from './frames.js';
import { nextTask, pacer } from './pacing.js';
import { runEnds, textCuts } from './parts.js';
import { ELEMENT_COST, HIDDEN_PIECES_SLICE_MS, PIECE_COST, WHOLE_CHARS } from './budgets.js';


const children = elementProperty('children');
const childNodes = elementProperty('childNodes');
const replaceChildren = elementMethod('replaceChildren');
const append = elementMethod('append');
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
const textContent = elementProperty('textContent');
const elementsByTag = elementMethod('getElementsByTagName');

export function layoutCost(node) {
  if (node.nodeType !== Node.ELEMENT_NODE) return node.nodeValue ? node.nodeValue.length : 0;
  return textContent(node).length + ELEMENT_COST * (1 + elementsByTag(node, '*').length);
}

/**
 * Appending a node no costlier than `limit`, as steps that are: [parent, node, cost], the
 * node appended into the parent (null: the container). A text is cut at white space into
 * texts appended one after the other; an element costlier than the limit is appended
 * empty, and the steps of its children append into it.
 */
function steps(node, nodeCost, limit, parent, cutTexts) {
  if (nodeCost <= limit) return [[parent, node, nodeCost]];
  if (node.nodeType === Node.TEXT_NODE) {
    const text = node.nodeValue;
    let start = 0;
    cutTexts.add(parent);
    // The engine lays the one element out whole each time a piece goes in: pieces that
    // double (textCuts) keep those layouts together within a few of the whole text's, where
    // pieces of one size would lay a code block of a hundred thousand lines out thirty times.
    return textCuts(text, limit).map((end) => {
      const piece = [parent, createTextNode(text.slice(start, end)), end - start];
      start = end;
      return piece;
    });
  }
  if (node.nodeType !== Node.ELEMENT_NODE) return [[parent, node, nodeCost]];
  // The engine's parser keeps a long text as several text nodes (of 64 Ki characters):
  // joined first, so that it is cut only at white space.
  normalize(node);
  const kids = [...childNodes(node)];
  replaceChildren(node);
  return [[parent, node, ELEMENT_COST], ...kids.flatMap((child) => steps(child, layoutCost(child), limit, node, cutTexts))];
}

/** White space between the container's blocks: it makes no box. */
const blankText = (node) => node.nodeType === Node.TEXT_NODE && node.nodeValue.trim() === '';

/** Carries out consecutive steps in order, appending those into the same parent together. */
function appendSteps(container, run) {
  for (let i = 0; i < run.length; ) {
    const parent = run[i][0];
    const nodes = [];
    for (; i < run.length && run[i][0] === parent; i++) nodes.push(run[i][1]);
    appendAll(parent ?? container, nodes);
  }
}

/**
 * Sets the container's content from the converted HTML parts (a stream of them, convert.js):
 * one short part as HTML, at once; otherwise each part, as it comes, parsed aside, bounded
 * (names that shadow, depth, pieces of about PIECE_COST) and appended one piece per painted
 * frame. Answers false when `stillShown` said, between two pieces, that the content was
 * taken over.
 */
async function insertBounded(container, parts, stillShown, hidden, onParsed) {
  const firstPart = await parts.next();
  if (!stillShown()) return false;
  if (parts.done && firstPart.html.length <= WHOLE_CHARS && firstPart.depth <= MAX_DEPTH) {
    container.innerHTML = assignHeadingIds(firstPart.html);
    dropShadowingNames(container);
    onParsed?.(container);
    return true;
  }
  replaceChildren(container);
  let first = true;
  // Whether the last piece added anything to lay out. Pieces that go wholly into hidden
  // blocks lay nothing out: they are appended for a slice of time, and the page's turn
  // after it is a task (it answers input), not a painted frame with nothing new to show.
  let laidOut = true;
  const hiddenSlice = pacer({ shortestMs: HIDDEN_PIECES_SLICE_MS });
  // The elements whose text went in as several texts: joined again once all is in.
  const cutTexts = new Set();
  for (let part = firstPart; part !== null; ) {
    // Parsed and bounded outside the shown document, so that nothing deep or long is laid
    // out at once, and no name in it reaches the window or the document meanwhile.
    const holder = createElement('div');
    holder.innerHTML = assignHeadingIds(part.html);
    dropShadowingNames(holder);
    if (part.depth > MAX_DEPTH) flattenBelow(holder, MAX_DEPTH);
    onParsed?.(holder);
    const pieces = [...childNodes(holder)].flatMap((child) => steps(child, layoutCost(child), PIECE_COST, null, cutTexts));
    let start = 0;
    for (const end of runEnds(pieces.map(([, , pieceCost]) => pieceCost), PIECE_COST)) {
      if (!first && laidOut) {
        await paintedFrame();
        if (!stillShown()) return false;
        hiddenSlice.restart();
      } else if (!first && hiddenSlice.due()) {
        await hiddenSlice.pause(nextTask);
        if (!stillShown()) return false;
      }
      const run = pieces.slice(start, end);
      // Only new blocks of the container are hidden; what goes into a block goes where it is.
      const blocks = run.filter(([parent]) => parent === null).map(([, node]) => node);
      if (!first && blocks.length > 0) hidden?.hideInserted(blocks);
      first = false;
      appendSteps(container, run);
      laidOut = !hidden || run.some(([parent, node]) => !(hidden.holds(parent ?? node) || (parent === null && blankText(node))));
      start = end;
    }
    part = await parts.next();
    if (!stillShown()) return false;
  }
  for (const element of cutTexts) normalize(element ?? container);
  return true;
}

/**
 * The converted HTML parts as the render job's content: headings numbered in document
 * order, no name that shadows the page's objects. Pieces appended once the content reaches
 * far below the view go to the job's hidden blocks (hidden-below.js). The job's onParsed,
 * where it has one, sees each parsed part, in document order, before it goes in. Answers
 * false when the content was taken over meanwhile.
 */
export async function showConverted({ container, stillShown, hidden, onParsed }, parts) {
  if (!(await insertBounded(container, parts, stillShown, hidden, onParsed))) return false;
  numberHeadings(container.querySelectorAll('h1, h2, h3, h4, h5, h6'));
  return true;
}
