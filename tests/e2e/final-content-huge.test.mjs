// The finished content of a document made of huge blocks is what GitHub's parser makes of the
// whole text in one go: inserted a piece per frame, each block is still one code block, one
// paragraph, one list, as the parser's command makes them of the whole text; a table of more
// than 1 000 rows shows as tables of 1 000 rows, each under its header (the engine's layout
// of one table grows faster than its rows).

import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { viewerEnvironment } from './lib/environment.mjs';
import { temporaryFolder } from './lib/processes.mjs';
import { newSession } from './lib/webdriver.mjs';
import { cmark } from '../lib/cmark.mjs';

/**
 * One block of each kind far longer than the pieces a long document is inserted in: a fenced
 * code block of 629 KB, a paragraph of 530 KB, a table of 8,000 rows, a list of 30,000
 * items and an ordered list of 10,000 (about 1.9 MB in all).
 */
function hugeBlocksText({ tableRows = Infinity } = {}) {
  const code = Array.from({ length: 15_000 }, (_, i) => `line ${i} of a long log: output ${i * 7} done`).join('\n');
  const paragraph = Array.from({ length: 8_600 }, (_, i) => `words of a paragraph that goes on and on, sentence ${i} of it.`).join('\n');
  const rows = Array.from({ length: 8_000 }, (_, i) => `| row ${i} | ${i * 3} | a cell of text |`);
  const tables = [];
  for (let start = 0; start < rows.length; start += tableRows) {
    tables.push(`| name | value | note |\n|---|---|---|\n${rows.slice(start, start + tableRows).join('\n')}`);
  }
  const items = Array.from({ length: 30_000 }, (_, i) => `- item ${i}`).join('\n');
  const steps = Array.from({ length: 10_000 }, (_, i) => `${i + 1}. step ${i + 1}`).join('\n');
  return `Huge blocks.\n\n\`\`\`text\n${code}\n\`\`\`\n\n${paragraph}\n\n${tables.join('\n\n')}\n\n${items}\n\nBetween the lists.\n\n${steps}\n\nThe end.\n`;
}

/** The text as a document shown in a viewer of its own for the enclosing tests, once rendered. */
function viewerShowing(name, text) {
  let session;
  before(async () => {
    const file = path.join(temporaryFolder(), name);
    writeFileSync(file, text);
    session = await newSession([file], await viewerEnvironment());
    await session.waitForRender(1, 120000);
  });
  after(async () => {
    await session?.close();
  });
  return () => session;
}

describe('a document of huge blocks, inserted in pieces', () => {
  const viewer = viewerShowing('huge-blocks.md', hugeBlocksText());

  test('shows each block whole: the markup of the plain pipeline', async () => {
    // Both read back from the page's own parser; code is compared by its text, without what
    // the highlighter adds (its classes and marks).
    const { shown, plain, blocks } = await viewer().execute(`
      const content = document.getElementById('content').cloneNode(true);
      const plain = document.createElement('div');
      plain.innerHTML = arguments[0];
      for (const code of [...content.querySelectorAll('code'), ...plain.querySelectorAll('code')]) {
        code.textContent = code.textContent;
        code.removeAttribute('class');
        code.removeAttribute('data-highlighted');
      }
      return { shown: content.innerHTML, plain: plain.innerHTML,
               blocks: [...content.children].map((block) => block.localName).join(' ') };`, cmark(hugeBlocksText({ tableRows: 1000 })));
    assert.equal(blocks, `p pre p ${'table '.repeat(8)}ul p ol p`);
    const at = [...shown].findIndex((c, i) => c !== plain[i]);
    assert.ok(shown === plain, `the shown markup differs from the plain pipeline's at ${at}: …${shown.slice(Math.max(0, at - 80), at + 80)}… for …${plain.slice(Math.max(0, at - 80), at + 80)}…`);
  });
});

describe('a long document ending in a list of 12,000 items, hidden below the view until the end', () => {
  const paragraphs = Array.from({ length: 3_000 }, (_, i) => `Paragraph ${i} before the list, a line of plain text.`).join('\n\n');
  const items = Array.from({ length: 12_000 }, (_, i) => `1. item ${i} of a list too long to lay out in one step`).join('\n');
  const text = `${paragraphs}\n\n${items}\n\nThe end.\n`;
  const viewer = viewerShowing('list-at-the-end.md', text);

  test('ends with nothing hidden, as the markup of the plain pipeline', async () => {
    const session = viewer();
    const shown = await session.execute(`return document.getElementById('content').innerHTML;`);
    const plain = await session.execute(`const plain = document.createElement('div'); plain.innerHTML = arguments[0]; return plain.innerHTML;`, cmark(text));
    assert.ok(!shown.includes('display: none'), 'a block or an item is still hidden');
    assert.ok(shown === plain, 'the shown markup differs from the plain pipeline\'s');
  });
});
