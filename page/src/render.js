// The rendering pipeline: Markdown text to the finished content of #content.

import { addDocumentListener, byId, createElement, dispatchDocumentEvent, pageBody } from './dom.js';
import { prepareMath, typesetMath } from './math.js';
import { fetchEarlyImages, resolveRelativeImages } from './images.js';
import { convertDiagramBlocks, drawDiagrams } from './diagrams.js';
import { CODE_BLOCKS, highlightAhead, highlightCode } from './highlighter.js';
import { renderProgress } from './progress.js';
import { showFirstScreen } from './first-screen.js';
import { convertMarkdown } from './convert.js';
import { showConverted } from './insert-bounded.js';
import { hiddenBlocks } from './hidden-below.js';
import { claimContent } from './render-job.js';

/** Ordinary content (not a page message), so the contents panel lists the heading. */
function showRenderError(container, error) {
  const heading = createElement('h1');
  heading.textContent = 'Chyba při zpracování markdownu';
  const paragraph = createElement('p');
  paragraph.textContent = error && error.message !== undefined ? error.message : String(error);
  container.replaceChildren(heading, paragraph);
}

/**
 * User Timing of the render steps: one measure "ov-render:<step>" per step and
 * "ov-render" for the whole, visible in the web inspector and to benchmarks.
 * The previous render's measures are dropped so reloads do not pile them up.
 */
function renderTimer() {
  for (const entry of performance.getEntriesByType('measure')) {
    if (entry.name.startsWith('ov-render')) performance.clearMeasures(entry.name);
  }
  const start = performance.now();
  let stepStart = start;
  return {
    step(name) {
      const now = performance.now();
      performance.measure(`ov-render:${name}`, { start: stepStart, end: now });
      stepStart = now;
    },
    done() {
      performance.measure('ov-render', { start, end: performance.now() });
    },
  };
}

const RENDERED = 'ov-rendered';

/**
 * Marks a finished render for whoever follows the shown content: the contents panel,
 * the search, automation and benchmarks.
 */
function announceRendered() {
  const count = Number(pageBody.dataset.renderCount ?? 0) + 1;
  pageBody.dataset.renderCount = String(count);
  dispatchDocumentEvent(new CustomEvent(RENDERED, { detail: { count } }));
}

/** Runs the handler after every finished render, once the content is complete. */
export function onRendered(handler) {
  addDocumentListener(RENDERED, handler);
}

export { claimContent } from './render-job.js';

/**
 * Renders a document, its Markdown text and its path (null for none; relative images
 * are found beside it), into #content. Never fails: conversion errors become an error
 * heading in the content. Settles after images are inlined and diagrams drawn, so
 * callers may restore the scroll position afterwards; settles early, changing nothing
 * more, once a newer render or a page message has taken the content over.
 */
export async function renderMarkdown({ text, path }) {
  const progress = renderProgress();
  try {
    await renderSteps(text, path, progress);
  } finally {
    progress.end();
  }
}

/**
 * One render's job, the value its steps share: the container, the still-shown test (the
 * render stops once a newer render or a page message has taken the content over), the
 * blocks it keeps hidden below the view, its progress bar, its timer, and what is done with
 * each part of the text as it is parsed (onParsed), where something is.
 */
function renderJob(progress) {
  const container = byId('content');
  const hidden = hiddenBlocks(container);
  return { container, stillShown: claimContent(hidden), hidden, progress, timer: renderTimer(), onParsed: null };
}

async function renderSteps(text, path, progress) {
  const job = renderJob(progress);
  const { container: content, stillShown, hidden, timer } = job;
  // Held until the render ends, so that the fetched images stay in the page for the content.
  const earlyImages = fetchEarlyImages(text, path);
  // The highlighting started while the text goes in, where there is such.
  let ahead = null;
  try {
    // The whole text converts once the first screen is painted: converting it meanwhile,
    // on the other core, delays that first screen more than it gains.
    const firstScreenShown = await showFirstScreen(job, text, path);
    if (!stillShown()) return;
    timer.step('first-screen');
    const parts = convertMarkdown(text);
    await parts.ready();
    if (!stillShown()) return;
    // The typesetter loads while the parts go in, where they hold formulas.
    prepareMath(parts.waiting);
    // With the start of the document already on screen, the code is highlighted while the
    // rest is inserted; otherwise the highlighter would compete with the first paint, and
    // starts after it.
    if (firstScreenShown) {
      const started = highlightAhead();
      ahead = started;
      job.onParsed = (root) => started.add(root.querySelectorAll(CODE_BLOCKS));
    }
    timer.step('convert');
    if (!(await showConverted(job, parts))) return;
    timer.step('insert');
    if (!(await typesetMath(content, stillShown))) return;
    timer.step('math');
    if (path) await resolveRelativeImages(content, path);
    if (!stillShown()) return;
    timer.step('images');
    convertDiagramBlocks(content);
    const blocks = [...content.querySelectorAll(CODE_BLOCKS)];
    const total = blocks.length + content.querySelectorAll('.mermaid').length;
    let done = 0;
    const advance = () => progress.set(++done, total);
    if (!(await highlightCode(content, blocks, stillShown, advance, ahead))) return;
    timer.step('highlight');
    await drawDiagrams(job, advance);
    if (!stillShown()) return;
    timer.step('diagrams');
    await hidden.reveal(job);
    if (!stillShown()) return;
    timer.step('reveal');
  } catch (error) {
    if (!stillShown()) return;
    console.error('Error rendering markdown:', error);
    showRenderError(content, error);
  } finally {
    // Whatever ended the render, nothing stays hidden, no listener stays behind and no
    // highlighting goes on for it.
    hidden.show();
    ahead?.stop();
    earlyImages.length = 0;
  }
  // The aftermath is the work of those who follow the render: the contents panel, the search.
  progress.end();
  announceRendered();
  timer.step('aftermath');
  timer.done();
}
