// Documents that cost the converter or the highlighter far more than their size: the
// window keeps answering script calls while they are worked on, and ends showing the
// document, or for what cannot finish in time the render error, with the rest intact.

import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, test } from 'node:test';
import { temporaryFolder } from './lib/processes.mjs';
import { newSession } from './lib/webdriver.mjs';

const folder = temporaryFolder();
const sessions = [];
after(() => Promise.all(sessions.map((session) => session.close())));

// Longest a script call may wait for the page while it works: the layout and painting of
// what is shown (half a second for the big code block on a busy machine) count in it; the
// conversions and highlighting measured here take minutes when they hold the page.
const LONGEST_ANSWER_MS = 2000;

/**
 * Opens the document and calls into the page again and again until the render is done:
 * answers the slowest call (wall clock, request to answer) and what the page shows.
 */
async function openAndPoll(name, text, timeout = 90000) {
  const file = path.join(folder, name);
  writeFileSync(file, text);
  const session = await newSession([file]);
  sessions.push(session);
  const start = Date.now();
  let slowest = 0;
  let calls = 0;
  for (;;) {
    const asked = Date.now();
    const rendered = await session.execute('return Number(document.body.dataset.renderCount || 0) >= 1;');
    slowest = Math.max(slowest, Date.now() - asked);
    calls++;
    if (rendered) break;
    assert.ok(Date.now() - start < timeout, `not rendered after ${timeout} ms`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const shown = await session.execute(`const content = document.getElementById('content');
    return { heading: content.querySelector('h1')?.textContent ?? null, text: content.textContent,
             blocks: [...content.querySelectorAll('pre code')].map((code) => ({ text: code.textContent, className: code.className })) };`);
  return { slowest, calls, shown };
}

test('a short document of unclosed links converts while the window answers', async () => {
  const text = '[a]('.repeat(15 * 1024 / 4) + '\n\nThe end.\n';
  const { slowest, calls, shown } = await openAndPoll('links.md', text);
  assert.ok(slowest < LONGEST_ANSWER_MS, `a script call waited ${slowest} ms (${calls} calls)`);
  if (shown.heading === 'Chyba při zpracování markdownu') {
    assert.match(shown.text, /Dokument je příliš složitý: převod na HTML nedoběhl do \d+ s\./);
  } else {
    assert.ok(shown.text.startsWith('[a]([a]('), shown.text.slice(0, 40));
    assert.ok(shown.text.includes('The end.'));
  }
});

test('a document the converter cannot finish in time ends with the render error while the window answers', async () => {
  // Emphasis openers without a closer: marked's emphasis rule looks for the closer through
  // the rest of the paragraph at each of them, the square of the length (16 KB take
  // about 3 s in the page's engine, these 48 KB about half a minute).
  const text = '*a '.repeat(16 * 1024) + '\n';
  const start = Date.now();
  const { slowest, calls, shown } = await openAndPoll('emphasis.md', text);
  assert.ok(slowest < LONGEST_ANSWER_MS, `a script call waited ${slowest} ms (${calls} calls)`);
  assert.equal(shown.heading, 'Chyba při zpracování markdownu');
  assert.match(shown.text, /Dokument je příliš složitý: převod na HTML nedoběhl do 10 s\./);
  // The budget of 10 s, and the viewer's start.
  assert.ok(Date.now() - start < 40000, `the error took ${Date.now() - start} ms`);
});

test('a big code block without a language shows whole while the window answers', async () => {
  const words = ['alpha', 'beta', 'gamma', 'delta', 'value', 'return', 'item', 'list', 'count', 'next'];
  const lines = [];
  for (let i = 0; i < 4300; i++) lines.push(`${words[i % 10]} ${words[(i * 7) % 10]} ${words[(i * 3) % 10]} line ${i} of the log`);
  const code = lines.join('\n');
  const text = `# Log\n\n\`\`\`\n${code}\n\`\`\`\n\nA small block:\n\n\`\`\`js\nconst x = 1;\n\`\`\`\n`;
  const { slowest, calls, shown } = await openAndPoll('log.md', text);
  assert.ok(slowest < LONGEST_ANSWER_MS, `a script call waited ${slowest} ms (${calls} calls)`);
  assert.equal(shown.heading, 'Log');
  assert.equal(shown.blocks.length, 2);
  // Guessing the big block's language takes minutes: it stays plain, all its text there.
  assert.deepEqual(shown.blocks[0], { text: `${code}\n`, className: '' });
  // The block after it still gets highlighted.
  assert.equal(shown.blocks[1].className, 'language-js hljs language-javascript');
});
