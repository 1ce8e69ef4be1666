// The rendering pipeline: Markdown text to the finished content of #content.

import { state } from './state.js';
import { anchorBlockRules } from './anchored-rules.js';
import { assignHeadingIds, numberHeadings } from './headings.js';
import { resolveRelativeImages } from './images.js';
import { convertDiagramBlocks, drawDiagrams } from './diagrams.js';
import { buildToc } from './toc.js';
import { resetSearch } from './search.js';

anchorBlockRules(globalThis.marked);

function highlightCode(container) {
  const hljs = globalThis.hljs;
  if (!hljs) return;
  for (const code of container.querySelectorAll('pre code')) hljs.highlightElement(code);
}

/** Ordinary content (not a page message), so the contents panel lists the heading. */
function showRenderError(container, error) {
  const heading = document.createElement('h1');
  heading.textContent = 'Chyba při zpracování markdownu';
  const paragraph = document.createElement('p');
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

/** Marks a finished render for whoever waits on it (automation, benchmarks). */
function announceRendered() {
  const count = Number(document.body.dataset.renderCount ?? 0) + 1;
  document.body.dataset.renderCount = String(count);
  document.dispatchEvent(new CustomEvent('ov-rendered', { detail: { count } }));
}

/**
 * Renders the Markdown text into #content. Never fails: conversion errors
 * become an error heading in the content. Settles after images are inlined
 * and diagrams drawn, so callers may restore the scroll position afterwards.
 */
export async function renderMarkdown(markdown) {
  const content = document.getElementById('content');
  const timer = renderTimer();
  try {
    const html = globalThis.marked.parse(markdown);
    timer.step('convert');
    content.innerHTML = assignHeadingIds(html);
    numberHeadings(content.querySelectorAll('h1, h2, h3, h4, h5, h6'));
    timer.step('insert');
    if (state.currentFile !== null) await resolveRelativeImages(content, state.currentFile);
    timer.step('images');
    convertDiagramBlocks(content);
    highlightCode(content);
    timer.step('highlight');
    await drawDiagrams(content);
    timer.step('diagrams');
  } catch (error) {
    console.error('Error rendering markdown:', error);
    showRenderError(content, error);
  }
  buildToc();
  resetSearch();
  timer.step('aftermath');
  timer.done();
  announceRendered();
}
