// The frame the diagram library lives and draws in: a page of its own inside the window,
// empty but for the drawing under way. The library measures its text as it draws, and each
// drawing brings a style sheet with animations; in the page's own document, every such
// measurement restyled the whole shown document (seconds for a long one, per diagram). In
// this small document it costs milliseconds, and the finished drawings join the content
// together, so the content is restyled once per batch. The frame stays for the life of the
// page: the library numbers some parts of its drawings on from the previous ones, so one
// library draws every diagram, in document order, as it would in place.

import { createElement, pageBody } from './dom.js';

let frame = null;

/** The frame, made on first use: transparent, one pixel, never in the way of the reader. */
export function drawingFrame() {
  if (frame) return frame;
  frame = createElement('iframe');
  frame.setAttribute('aria-hidden', 'true');
  frame.tabIndex = -1;
  // In the view, so that its animation frames run (the library fades its tooltips there).
  frame.style.cssText =
    'position: fixed; left: 0; top: 0; width: 1px; height: 1px; border: 0; opacity: 0; pointer-events: none;';
  pageBody.append(frame);
  return frame;
}

/** The frame's window: its globals hold the library once loaded. */
export function frameWindow() {
  return drawingFrame().contentWindow;
}

/** The frame's document. */
export function frameDocument() {
  return drawingFrame().contentDocument;
}
