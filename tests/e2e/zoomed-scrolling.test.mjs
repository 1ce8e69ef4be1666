// A heading reached from the contents panel or from a link to its slug stands just below the
// toolbar at every zoom, as the page shows it: what is found on screen there is the heading.

import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { viewerEnvironment } from './lib/environment.mjs';
import { temporaryFolder } from './lib/processes.mjs';
import { newSession } from './lib/webdriver.mjs';

const filler = Array.from({ length: 40 }, (_, i) => `Výplňový odstavec číslo ${i}, dost dlouhý na to, aby se zalomil.`).join('\n\n');
const sections = ['Začátek', 'Prostředek', 'Cíl', 'Konec'].map((title) => `## ${title}\n\n${filler}\n`).join('\n');
const DOCUMENT = `# Dokument\n\n[Na cíl](#cíl)\n\n${filler}\n\n${sections}`;

/**
 * Answers, once the smooth scroll has come to rest, which element stands 2 px below the
 * point 8 px under the toolbar and which 3 px above it: the heading's top edge lies between.
 */
const AT_REST = `const heading = [...document.querySelectorAll('#content h2')].find((h) => h.textContent === 'Cíl');
  const y = document.getElementById('toolbar').getBoundingClientRect().bottom + 8;
  const x = window.innerWidth * 0.6;
  const resting = window.scrollY > 0 && window.scrollY === globalThis.lastScrollY;
  globalThis.lastScrollY = window.scrollY;
  if (!resting) return false;
  const at = (dy) => heading.contains(document.elementFromPoint(x, y + dy));
  return { below: at(2), above: at(-3) };`;

for (const zoom of [0.5, 1.5, 3.0]) {
  describe(`at zoom ${zoom}`, () => {
    let session;

    before(async () => {
      const folder = temporaryFolder();
      const document = path.join(folder, 'přiblížení.md');
      writeFileSync(document, DOCUMENT);
      const configHome = temporaryFolder('ov-config-');
      mkdirSync(path.join(configHome, 'cz.ovmdviewer.Viewer'));
      writeFileSync(
        path.join(configHome, 'cz.ovmdviewer.Viewer', 'settings.json'),
        JSON.stringify({ zoomLevel: zoom, tocVisible: true }),
      );
      session = await newSession([document], await viewerEnvironment({ configHome }));
      await session.waitForRender(1);
    });

    after(async () => {
      await session?.close();
    });

    async function headingAtRest() {
      return session.waitFor(`${AT_REST}`, { what: 'the scroll at rest', timeout: 5000 });
    }

    test('a contents entry puts its heading just below the toolbar', async () => {
      assert.equal(await session.execute('return document.getElementById("content").style.zoom;'), String(zoom));
      await session.execute(`window.scrollTo(0, 0);
        [...document.querySelectorAll('#toc-list li')].find((li) => li.textContent === 'Cíl').click();`);
      assert.deepEqual(await headingAtRest(), { below: true, above: false });
    });

    test("a link to the heading's slug puts it just below the toolbar", async () => {
      await session.execute(`window.scrollTo(0, 0);
        document.querySelector('#content a[href^="#"]').click();`);
      assert.deepEqual(await headingAtRest(), { below: true, above: false });
    });
  });
}
