// Documents that cost the converter or the highlighter far more than their size: the
// window keeps answering script calls while they are worked on, and ends showing the
// whole document.

import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, test } from 'node:test';
import { pathologicalDocument } from '../lib/pathological-documents.mjs';
import { temporaryFolder } from './lib/processes.mjs';
import { newSession } from './lib/webdriver.mjs';

const folder = temporaryFolder();
const sessions = [];
after(() => Promise.all(sessions.map((session) => session.close())));

// Longest a script call may wait for the page while it works: the layout and painting of
// what is shown (half a second for the big code block on a busy machine) count in it; the
// highlighting measured here takes minutes when it holds the page.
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

// Documents that make a Markdown parser work far more than their length, each followed
// by a paragraph that must show after it.
const AFTER = '\n\nThe end.\n';
const pathological = (name, size) => pathologicalDocument(name, size) + AFTER;

/** What every pathological document must end with: rendered whole, the text after it there. */
function assertRenderedWhole({ slowest, calls, shown }) {
  assert.ok(slowest < LONGEST_ANSWER_MS, `a script call waited ${slowest} ms (${calls} calls)`);
  assert.notEqual(shown.heading, 'Chyba při zpracování markdownu', shown.text.slice(0, 200));
  assert.ok(shown.text.trimEnd().endsWith('The end.'), shown.text.slice(-80));
}

test('a document of unclosed links converts while the window answers', async () => {
  const result = await openAndPoll('links.md', pathological('links-unclosed-destination', 48 * 1024));
  assertRenderedWhole(result);
  // Nothing of it is a link: the text shows as written.
  assert.ok(result.shown.text.startsWith('[a]([a]('), result.shown.text.slice(0, 40));
  assert.equal(result.shown.text.split('[a](').length - 1, 48 * 1024 / 4);
});

test('emphasis openers without a closer convert while the window answers', async () => {
  // 48 KiB of "*a ": the square of their count where each opener looks for its closer
  // through the rest of the paragraph.
  const result = await openAndPoll('emphasis.md', pathological('emphasis-unclosed-48k'));
  assertRenderedWhole(result);
  assert.ok(result.shown.text.startsWith('*a *a *a'), result.shown.text.slice(0, 40));
  assert.equal(result.shown.text.split('*a').length - 1, 16 * 1024);
});

test('unclosed math and runs of colons convert while the window answers', async () => {
  const text = pathological('math-unclosed', 32 * 1024) + pathological('emoji-colons', 32 * 1024);
  assertRenderedWhole(await openAndPoll('math-and-colons.md', text));
});

test('a front matter whose aliases expand without bound shows the text after it while the window answers', async () => {
  const result = await openAndPoll('aliases.md', pathological('front-matter-alias-bomb', 4 * 1024));
  assertRenderedWhole(result);
  assert.ok(result.shown.text.includes('The text after it.'), result.shown.text.slice(0, 200));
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
