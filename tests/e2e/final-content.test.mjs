// The finished content of a document is a fixed outcome of its text: however the render
// spreads its work over frames, and after a search has marked and unmarked it, #content
// holds the same markup. The digests were taken from the viewer when it converted,
// highlighted and drew in one go, and searched by re-wrapping the whole content.

import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { makeDocument } from '../lib/make-docs.mjs';
import { fixture } from './lib/config.mjs';
import { viewerEnvironment } from './lib/environment.mjs';
import { temporaryFolder } from './lib/processes.mjs';
import { newSession } from './lib/webdriver.mjs';
import { COUNT_MATCHES } from './lib/search-count.mjs';

/**
 * The content's markup with each drawing reduced to its outer tag: a diagram's insides
 * hold the time it was drawn in its ids and text widths measured with the machine's fonts.
 * A local-file address keeps only its file name, since the folder is wherever the checkout is.
 */
const CONTENT = `return document.getElementById('content').innerHTML
  .replace(/asset:\\/\\/localhost\\/[^"]*%2F/g, 'asset://localhost/FOLDER%2F')
  .replace(/<svg\\b[^>]*>[\\s\\S]*?<\\/svg>/g, (svg) => svg.slice(0, svg.indexOf('>') + 1).replace(/mermaid-\\d+/g, 'mermaid-N'));`;

const digest = (html) => createHash('sha256').update(html).digest('hex');

function generatedDocument() {
  const file = path.join(temporaryFolder(), 'generated.md');
  writeFileSync(file, makeDocument(120 * 1000).markdown);
  return file;
}

/** Diagrams inside a block quote and a list item, far below the first screen. */
function nestedDiagramsDocument() {
  const file = path.join(temporaryFolder(), 'nested-diagrams.md');
  const { markdown } = makeDocument(60 * 1000, 7);
  const diagram = ['```mermaid', 'flowchart LR', '  A[Start] --> B{Choice}', '  B -->|yes| C[Done]', '```'];
  const quoted = diagram.map((line) => `> ${line}`).join('\n');
  const listed = diagram.map((line) => `  ${line}`).join('\n');
  writeFileSync(file, `${markdown}\n> A quoted diagram:\n>\n${quoted}\n\n- An item with a diagram:\n\n${listed}\n\n${markdown}`);
  return file;
}

/** Long enough to be inserted a piece per frame, with blocks far below the view hidden until the end. */
function longDocument() {
  const file = path.join(temporaryFolder(), 'long.md');
  writeFileSync(file, makeDocument(700 * 1000).markdown);
  return file;
}
const LONG_DIGEST = '565c4926b0be44ee5510b0ed3cd5f00508402df3008c64dfac1299892abc10ca';

const DOCUMENTS = [
  ['a document with a table, code, a diagram and images', () => fixture('notes.md'), 'e4880ff84736f77915001ab66cb54a13718ad5f51709eebb076dd6cd8aee5c9b'],
  ['a document of headings', () => fixture('headings.md'), 'a3c400eceb4536b0039b5ecb611138d793ead4651ba85da7dcebd43ffd981be8'],
  ['a generated document of 120 KB with 35 code blocks and 4 diagrams', generatedDocument, '4ccbd8ca83d1f4be9c00c6b1130413c58060385e268fd323f54ee34d24cd5bd0'],
  ['a generated document with diagrams in a quote and a list far down', nestedDiagramsDocument, 'be48d0c0f1dc0012c00570001eeac2632a1390ca872065c695550501a37054fa'],
  ['a generated document of 700 KB, inserted in pieces', longDocument, LONG_DIGEST],
];

for (const [name, file, expected] of DOCUMENTS) {
  describe(name, () => {
    let session;

    before(async () => {
      session = await newSession([file()], await viewerEnvironment());
      await session.waitForRender(1, 60000);
    });

    after(async () => {
      await session?.close();
    });

    test('the finished content is the markup rendered in one go', async () => {
      assert.equal(digest(await session.execute(CONTENT)), expected);
    });

    test('every match is marked, and closing the search leaves the content as it was', async () => {
      const expectedMarks = await session.execute(COUNT_MATCHES, 'e');
      await session.execute(`
        document.querySelector('[data-action="openSearch"]').click();
        const input = document.getElementById('search-input');
        input.value = 'E';
        input.dispatchEvent(new Event('input'));`);
      await session.waitFor(`return document.querySelectorAll('#content mark.search-highlight').length === ${expectedMarks};`, {
        what: `${expectedMarks} marks`,
      });
      assert.equal(await session.execute(`return document.getElementById('search-count').textContent;`), `1/${expectedMarks}`);
      await session.execute(`document.getElementById('search-close').click();`);
      assert.equal(digest(await session.execute(CONTENT)), expected);
    });
  });
}

// How many of the content's blocks a render keeps hidden for now.
const HIDDEN_BLOCKS = `[...document.getElementById('content').children]
  .filter((block) => (block.getAttribute('style') ?? '').includes('display: none')).length`;

describe('a long document scrolled while it renders', () => {
  let session;

  before(async () => {
    session = await newSession([longDocument()], await viewerEnvironment());
  });

  after(async () => {
    await session?.close();
  });

  test('the blocks hidden below the view come back at once, and the finished content is the same', async () => {
    await session.waitFor(`return 0 < ${HIDDEN_BLOCKS};`, { timeout: 30000, what: 'blocks hidden while the render goes on' });
    // To the end of what is shown, where the hidden blocks start.
    await session.execute('window.scrollTo(0, document.documentElement.scrollHeight);');
    await session.waitFor(`return 0 === ${HIDDEN_BLOCKS};`, { timeout: 2000, what: 'the hidden blocks back' });
    // Back because of the scroll, not because the render ended.
    assert.equal(await session.renderCount(), 0);
    await session.waitForRender(1, 60000);
    assert.equal(digest(await session.execute(CONTENT)), LONG_DIGEST);
  });
});

describe('a long document searched while it renders', () => {
  let session;

  before(async () => {
    session = await newSession([longDocument()], await viewerEnvironment());
  });

  after(async () => {
    await session?.close();
  });

  test('a search brings the hidden blocks back at once, so that every match has a place', async () => {
    await session.waitFor(`return 0 < ${HIDDEN_BLOCKS};`, { timeout: 30000, what: 'blocks hidden while the render goes on' });
    const after = await session.execute(`
      document.querySelector('[data-action="openSearch"]').click();
      const input = document.getElementById('search-input');
      input.value = 'the';
      input.dispatchEvent(new Event('input'));
      return { hidden: ${HIDDEN_BLOCKS}, renders: Number(document.body.dataset.renderCount || 0) };`);
    assert.deepEqual(after, { hidden: 0, renders: 0 });
    await session.waitForRender(1, 60000);
  });
});
