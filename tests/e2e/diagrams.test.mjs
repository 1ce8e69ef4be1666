// Diagrams are drawn by the diagram library in a frame of the page and moved into the
// content: each drawn as it would be in its place (its width), and the library's tooltips
// shown in the page itself.

import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { viewerEnvironment } from './lib/environment.mjs';
import { temporaryFolder } from './lib/processes.mjs';
import { Key, newSession } from './lib/webdriver.mjs';
import { makeDocument } from '../lib/make-docs.mjs';

const GANTT = ['gantt', '  dateFormat YYYY-MM-DD', '  section One', '  Task :a1, 2024-01-01, 3d'];
const fenced = (lines, indent = '') => ['```mermaid', ...lines, '```'].map((line) => indent + line).join('\n');

const DOCUMENT = [
  '# Diagrams',
  fenced(['flowchart LR', '  A[Start] --> B[Next]', '  click A href "https://example.com/a" "tip of A"']),
  fenced(GANTT),
  '- A chart in a list:\n\n' + fenced(GANTT, '  '),
  '> A chart in a quote:\n>\n' + fenced(GANTT, '> '),
  fenced(['flowchart LR', '  C[Other] --> D[Last]', '  click D href "https://example.com/d" "tip of D"']),
].join('\n\n');

describe('diagrams', () => {
  let session;

  before(async () => {
    const file = path.join(temporaryFolder(), 'diagrams.md');
    writeFileSync(file, `${DOCUMENT}\n`);
    session = await newSession([file], await viewerEnvironment());
    await session.waitForRender(1, 60000);
  });

  after(async () => {
    await session?.close();
  });

  test('every diagram is drawn into its place by a library outside the page', async () => {
    const shown = await session.execute(`return {
      library: typeof window.mermaid,
      diagrams: [...document.querySelectorAll('#content .mermaid')].map((diagram) =>
        [diagram.getAttribute('data-processed'), diagram.children.length, diagram.firstElementChild?.localName]),
    };`);
    assert.equal(shown.library, 'undefined');
    assert.deepEqual(shown.diagrams, Array(5).fill(['true', 1, 'svg']));
  });

  test('a chart that fits itself to its width gets the width of its place', async () => {
    const charts = await session.execute(`return [...document.querySelectorAll('#content .mermaid')]
      .filter((diagram) => diagram.firstElementChild.getAttribute('aria-roledescription') === 'gantt')
      .map((diagram) => [diagram.clientWidth, Number(diagram.firstElementChild.getAttribute('viewBox').split(' ')[2])]);`);
    assert.equal(charts.length, 3);
    for (const [place, drawn] of charts) assert.equal(drawn, place);
    // The list and the quote indent their charts.
    assert.ok(charts[1][0] < charts[0][0] && charts[2][0] < charts[0][0], JSON.stringify(charts));
  });

  test('tooltips show in the page, all from one element', async () => {
    const tips = await session.settle(`(async () => {
      const seen = [];
      for (const node of document.querySelectorAll('#content g.node')) {
        if (!node.getAttribute('title')) continue;
        node.dispatchEvent(new MouseEvent('mouseover', { bubbles: true }));
        await new Promise((resolve) => setTimeout(resolve, 600));
        const tooltips = [...document.querySelectorAll('.mermaidTooltip')];
        seen.push(tooltips.map((tip) => [tip.parentElement === document.body, Number(getComputedStyle(tip).opacity) > 0.5, tip.textContent]));
        node.dispatchEvent(new MouseEvent('mouseout', { bubbles: true }));
      }
      return seen;
    })()`);
    assert.deepEqual(tips, { ok: [[[true, true, 'tip of A']], [[true, true, 'tip of D']]] });
  });
});

describe('a long document with diagrams at zoom 0.5', () => {
  let session;

  before(async () => {
    const configHome = temporaryFolder('ov-config-');
    mkdirSync(path.join(configHome, 'cz.ovmdviewer.Viewer'));
    writeFileSync(path.join(configHome, 'cz.ovmdviewer.Viewer', 'settings.json'), '{"zoomLevel": 0.5}');
    const file = path.join(temporaryFolder(), 'long-diagrams.md');
    writeFileSync(file, makeDocument(120 * 1000).markdown);
    session = await newSession([file], await viewerEnvironment({ configHome }));
    await session.waitForRender(1, 60000);
  });

  after(async () => {
    await session?.close();
  });

  test('blocks are hidden while diagrams draw only from two screens below the view on, and all come back', async () => {
    // Watches the next render for the first block hidden, and where the block above it ends
    // on the page (in the page's pixels: rects inside the zoomed content come in its own).
    await session.execute(`
      const content = document.getElementById('content');
      window.__hiding = null;
      new MutationObserver((changes, observer) => {
        const blocks = [...content.children];
        const first = blocks.findIndex((block) => (block.getAttribute('style') ?? '').includes('display: none'));
        if (first < 1) return;
        const zoom = Number(content.style.zoom);
        window.__hiding = {
          zoom,
          shownUntil: (blocks[first - 1].getBoundingClientRect().bottom + window.scrollY) * zoom,
          screens: (blocks.length && window.innerHeight) ? 2 * window.innerHeight : 0,
        };
        observer.disconnect();
      }).observe(content, { subtree: true, attributes: true, attributeFilter: ['style'] });`);
    await session.press(Key.F5);
    await session.waitForRender(2, 60000);
    const seen = await session.execute(`return {
      hiding: window.__hiding,
      styled: [...document.getElementById('content').children].filter((block) => block.hasAttribute('style')).length,
    };`);
    assert.ok(seen.hiding, 'no block was hidden while the diagrams were drawn');
    assert.equal(seen.hiding.zoom, 0.5);
    // The block above the first hidden one reaches to about two screens down: no gap in view.
    assert.ok(seen.hiding.shownUntil > seen.hiding.screens - 200, JSON.stringify(seen.hiding));
    assert.equal(seen.styled, 0);
  });
});
