// Links to headings by their text ("#úvod"), as the large code hosts make them; the headings
// keep their numbered ids.

import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { sleep, temporaryFolder } from './lib/processes.mjs';
import { Key, newSession } from './lib/webdriver.mjs';

const filler = Array.from({ length: 30 }, (_, i) => `Výplňový odstavec číslo ${i}.`).join('\n\n');

const DOCUMENT = `# Úvod

[Na instalaci](#instalace-a-spuštění) · [Na druhé příklady](#příklady-1) · [Na úvod](#úvod) ·
[Nikam](#chybí) · [Na třetí nadpis](#heading-3)

${filler}

## Instalace a spuštění

${filler}

## Příklady

${filler}

## Příklady

${filler}

## Konec

${filler}
`;

// The toolbar's height and the gap below it, where a heading scrolled to stands.
const HEADING_TOP = 42 + 8;

describe('links to headings by their slugs', () => {
  let session;
  const document = path.join(temporaryFolder(), 'kotvy.md');

  // The converter writes the links' addresses percent-encoded; they are found by place.
  const LINKS = ['#instalace-a-spuštění', '#příklady-1', '#úvod', '#chybí', '#heading-3'];
  const link = (href) => `#content p:first-of-type a:nth-of-type(${LINKS.indexOf(href) + 1})`;

  /** Clicks the link to `href` in the document. */
  async function follow(href) {
    await session.click(await session.find(link(href)));
  }

  /**
   * Waits until the heading stands just below the toolbar (the scroll is smooth), as the page
   * shows it at any zoom: found on screen 2 px below that place, not 3 px above it.
   */
  function scrolledTo(index) {
    return session.waitFor(`const heading = document.getElementById('heading-${index}');
      const at = (y) => heading.contains(document.elementFromPoint(window.innerWidth / 2, y));
      return at(${HEADING_TOP} + 2) && !at(${HEADING_TOP} - 3) && window.scrollY > 0;`, { what: `heading ${index} below the toolbar` });
  }

  before(async () => {
    writeFileSync(document, DOCUMENT);
    session = await newSession([document]);
    await session.waitForRender(1);
  });

  after(async () => {
    await session?.close();
  });

  test('the headings keep their numbered ids; the links keep their addresses', async () => {
    const hrefs = await session.execute(`return [...document.querySelectorAll('#content p:first-of-type a')]
      .map((a) => decodeURIComponent(a.getAttribute('href')));`);
    assert.deepEqual(hrefs, LINKS);
    const ids = await session.execute(`return [...document.querySelectorAll('#content :is(h1,h2)')].map((h) => h.id);`);
    assert.deepEqual(ids, ['heading-0', 'heading-1', 'heading-2', 'heading-3', 'heading-4']);
  });

  test('a slug with Czech letters and one of a repeated heading scroll their heading below the toolbar', async () => {
    await follow('#instalace-a-spuštění');
    await scrolledTo(1);
    await session.execute('window.scrollTo(0, 0);');
    await follow('#příklady-1');
    await scrolledTo(3);
  });

  test('the same link followed again scrolls again', async () => {
    await session.execute('window.scrollTo(0, 0);');
    await follow('#příklady-1');
    await scrolledTo(3);
  });

  test('at another zoom the heading stands at the same place', async () => {
    await session.press(Key.Control, '+');
    await session.press(Key.Control, '+');
    await session.execute('window.scrollTo(0, 0);');
    // The driver places its clicks without the content's zoom: the link is activated in the page.
    await session.execute(`document.querySelector(arguments[0]).click();`, link('#instalace-a-spuštění'));
    await scrolledTo(1);
    await session.press(Key.Control, '0');
  });

  test('a link to a missing anchor leaves the scroll where it is', async () => {
    await session.execute('window.scrollTo(0, 20);');
    await follow('#chybí');
    await sleep(500);
    assert.equal(await session.execute('return window.scrollY;'), 20);
  });

  test('a link to a numbered id is left to the webview', async () => {
    await session.execute('window.scrollTo(0, 0);');
    await follow('#heading-3');
    await session.waitFor('return window.scrollY > 0;', { what: 'the jump to heading-3' });
  });

  test('after following anchors the page still hears its document change', async () => {
    writeFileSync(document, `${DOCUMENT}\nDopsáno.\n`);
    await session.waitFor(`return document.getElementById('content').textContent.includes('Dopsáno.');`, {
      what: 'the live reload',
    });
  });
});
