// The search on a document too long to mark at once: the key press marks what is on the
// screen and the current match and counts every match, a step to a match far below marks
// it, the rest are marked shortly after, and closing takes every mark away.

import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { viewerEnvironment } from './lib/environment.mjs';
import { temporaryFolder } from './lib/processes.mjs';
import { Key, newSession } from './lib/webdriver.mjs';

const PARAGRAPHS = 400;
const FILLER = 'Words that fill the line, so that the document holds more text than is marked at once. '.repeat(4);
let session;

before(async () => {
  const file = path.join(temporaryFolder('ov-docs-'), 'zebras.md');
  const paragraphs = Array.from({ length: PARAGRAPHS }, (_, i) => `Paragraph: ${FILLER}the zebra ${i + 1} ends here.`);
  writeFileSync(file, `# Herd\n\n${paragraphs.join('\n\n')}\n`);
  session = await newSession([file], await viewerEnvironment());
  await session.waitForRender(1, 60000);
});

after(async () => {
  await session?.close();
});

// The search as the page shows it: the counter, the number of the current match's
// paragraph and whether it is on screen, how many marks there are, and whether each
// paragraph on screen has its mark.
const SHOWN = `(() => {
  const current = document.querySelector('#content mark.search-highlight.current');
  const within = (element) => {
    const { top, bottom } = element.getBoundingClientRect();
    return bottom > 0 && top < window.innerHeight;
  };
  const onScreen = [...document.querySelectorAll('#content p')].filter(within);
  return {
    counter: document.getElementById('search-count').textContent,
    current: current?.parentElement.textContent.match(/zebra (\\d+)/)[1],
    currentOnScreen: Boolean(current) && within(current),
    marks: document.querySelectorAll('#content mark.search-highlight').length,
    onScreenMarked: onScreen.length > 0 && onScreen.every((p) => p.querySelector('mark.search-highlight')),
  };
})()`;

test('a key press marks the screen and counts all; a step to a match not marked yet marks it', async () => {
  const { typed, stepped } = await session.execute(`
    const shown = () => ${SHOWN};
    document.querySelector('[data-action="openSearch"]').click();
    const input = document.getElementById('search-input');
    input.value = 'ZEBRA';
    input.dispatchEvent(new Event('input'));
    const typed = shown();
    document.getElementById('search-prev').click();
    return { typed, stepped: shown() };`);
  assert.equal(typed.counter, `1/${PARAGRAPHS}`);
  assert.equal(typed.current, '1');
  assert.ok(typed.onScreenMarked, 'a paragraph on screen without its mark');
  assert.ok(typed.marks < PARAGRAPHS, `all ${typed.marks} marks at once: the document is too short for this test`);
  assert.equal(stepped.counter, `${PARAGRAPHS}/${PARAGRAPHS}`);
  assert.equal(stepped.current, String(PARAGRAPHS));

  await session.waitFor(`return document.querySelectorAll('#content mark.search-highlight').length === ${PARAGRAPHS};`, {
    what: `${PARAGRAPHS} marks`,
  });
  // The smooth scroll brings the last match's screen, marked.
  await session.waitFor(`const shown = ${SHOWN}; return shown.currentOnScreen && shown.onScreenMarked && shown.current === '${PARAGRAPHS}';`, {
    what: 'the last match on a marked screen',
  });
  const order = await session.execute(`
    const marks = [...document.querySelectorAll('#content mark.search-highlight')];
    return marks.map((mark) => mark.parentElement.textContent.match(/zebra (\\d+)/)[1]).join(',');`);
  assert.equal(order, Array.from({ length: PARAGRAPHS }, (_, i) => i + 1).join(','));

  await session.press(Key.F3);
  const { counter, current } = await session.execute(`return ${SHOWN};`);
  assert.deepEqual({ counter, current }, { counter: `1/${PARAGRAPHS}`, current: '1' });
  await session.press(Key.Escape);
  assert.equal(await session.execute(`return document.querySelectorAll('#content mark').length;`), 0);
});
