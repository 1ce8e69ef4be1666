// The bounds on what one document may cost: deep nesting is shown flat below a fixed
// depth, with everything after it; a paragraph too long to lay out at once is shown in
// pieces; an image above the inline limit stays on its local-file URL; a document above
// the size limit is refused with the load-failure message. (How long the window is busy
// is measured in bench/, not here.)

import assert from 'node:assert/strict';
import { truncateSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, test } from 'node:test';
import { temporaryFolder } from './lib/processes.mjs';
import { newSession } from './lib/webdriver.mjs';
import { noisePng } from '../lib/noise-png.mjs';
import { PART_CHARS } from '../../page/src/budgets.js';

const folder = temporaryFolder();
const sessions = [];
after(() => Promise.all(sessions.map((session) => session.close())));

async function open(name, text, size = undefined) {
  const file = path.join(folder, name);
  writeFileSync(file, text);
  if (size !== undefined) truncateSync(file, size);
  const session = await newSession([file]);
  sessions.push(session);
  return { file, session };
}

test('deeply nested lists, quotes and emphasis show flat below the limit, with the text after them', async () => {
  const text = [
    '- '.repeat(3000) + 'deepest item',
    '> '.repeat(3000) + 'deepest quote',
    '*a _b '.repeat(50) + 'deepest emphasis' + ' b_ a*'.repeat(50),
    'The text after them.',
  ].join('\n\n') + '\n';
  const { session } = await open('nested.md', text);
  await session.waitForRender(1, 60000);
  const shown = await session.execute(`
    const content = document.getElementById('content');
    let deepest = 0;
    for (const element of content.getElementsByTagName('*')) {
      let depth = 0;
      for (let node = element; node !== content; node = node.parentElement) depth++;
      deepest = Math.max(deepest, depth);
    }
    return { deepest, text: content.innerText, last: content.lastElementChild.textContent };`);
  assert.ok(shown.deepest <= 64, `nested ${shown.deepest} deep`);
  for (const words of ['deepest item', 'deepest quote', 'deepest emphasis']) assert.ok(shown.text.includes(words), words);
  assert.equal(shown.last, 'The text after them.');
});

test('a paragraph too long for one part, inserted in pieces, shows as one paragraph with all its words; a large image is not inlined', async () => {
  const words = 140000;
  const text = `![small](small.png) ![large](large.png)\n\n${'word '.repeat(words)}\n\nThe text after it.\n`;
  writeFileSync(path.join(folder, 'small.png'), noisePng(4, 4));
  writeFileSync(path.join(folder, 'large.png'), '');
  truncateSync(path.join(folder, 'large.png'), 9 * 1024 * 1024);
  const { session } = await open('long.md', text);
  await session.waitForRender(1, 60000);
  const shown = await session.execute(`
    const content = document.getElementById('content');
    const paragraphs = [...content.querySelectorAll(':scope > p')].slice(1, -1).map((p) => p.textContent);
    return {
      images: [...content.querySelectorAll('img')].map((img) => img.getAttribute('src').replace(/^(data:[^,]*,|asset:).*$/s, '$1')),
      pieces: paragraphs.length,
      longest: Math.max(...paragraphs.map((piece) => piece.length)),
      words: paragraphs.join(' ').split(/\\s+/).filter((word) => word === 'word').length,
      last: content.lastElementChild.textContent,
    };`);
  assert.deepEqual(shown.images, ['data:image/png;base64,', 'asset:']);
  assert.equal(shown.pieces, 1);
  assert.ok(shown.longest > PART_CHARS, `the paragraph of ${shown.longest} characters is too short for this test`);
  assert.equal(shown.words, words);
  assert.equal(shown.last, 'The text after it.');
});

test('a document above the size limit shows "Soubor nelze načíst" with the reason', async () => {
  const { file, session } = await open('huge.md', '', 17 * 1024 * 1024);
  const message = await session.waitFor(`
    const message = document.querySelector('#content .viewer-message');
    return message && { heading: message.querySelector('h1').textContent, text: message.querySelector('p').textContent };`);
  assert.deepEqual(message, {
    heading: 'Soubor nelze načíst',
    text: `${file}: 17.0 MiB is too large to show (at most 16 MiB)`,
  });
});
