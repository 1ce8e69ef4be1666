// The finished content of a document is a fixed outcome of its text: however the render
// spreads its work over frames, and after a search has marked and unmarked it, #content
// holds the same markup. The digests were taken from the viewer when it converted,
// highlighted and drew in one go, and searched by re-wrapping the whole content.

import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { makeDocument } from '../../bench/make-docs.mjs';
import { fixture } from './lib/config.mjs';
import { viewerEnvironment } from './lib/environment.mjs';
import { temporaryFolder } from './lib/processes.mjs';
import { newSession } from './lib/webdriver.mjs';

/**
 * The content's markup with each drawing reduced to its outer tag: a diagram's insides
 * hold the time it was drawn in its ids and text widths measured with the machine's fonts.
 * A local-file address keeps only its file name, since the folder is wherever the checkout is.
 */
const CONTENT = `return document.getElementById('content').innerHTML
  .replace(/asset:\\/\\/localhost\\/[^"]*%2F/g, 'asset://localhost/FOLDER%2F')
  .replace(/<svg\\b[^>]*>[\\s\\S]*?<\\/svg>/g, (svg) => svg.slice(0, svg.indexOf('>') + 1).replace(/mermaid-\\d+/g, 'mermaid-N'));`;

const digest = (html) => createHash('sha256').update(html).digest('hex');

// Occurrences of a query counted the way the search defines them, without marking anything.
const COUNT = `const query = arguments[0].toLowerCase();
  const walker = document.createTreeWalker(document.getElementById('content'), NodeFilter.SHOW_TEXT);
  let count = 0;
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (node.parentElement.closest('svg')) continue;
    const text = node.nodeValue.toLowerCase();
    for (let at = text.indexOf(query); at !== -1; at = text.indexOf(query, at + query.length)) count++;
  }
  return count;`;

function generatedDocument() {
  const file = path.join(temporaryFolder(), 'generated.md');
  writeFileSync(file, makeDocument(120 * 1000).markdown);
  return file;
}

const DOCUMENTS = [
  ['a document with a table, code, a diagram and images', () => fixture('notes.md'), 'e4880ff84736f77915001ab66cb54a13718ad5f51709eebb076dd6cd8aee5c9b'],
  ['a document of headings', () => fixture('headings.md'), 'a3c400eceb4536b0039b5ecb611138d793ead4651ba85da7dcebd43ffd981be8'],
  ['a generated document of 120 KB with 35 code blocks and 4 diagrams', generatedDocument, '4ccbd8ca83d1f4be9c00c6b1130413c58060385e268fd323f54ee34d24cd5bd0'],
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
      const expectedMarks = await session.execute(COUNT, 'e');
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
