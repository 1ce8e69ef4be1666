// The shown document is watched on disk: saved in place, replaced by a rename, deleted and
// written anew, or written a hundred times a second, the viewer shows the new text and keeps
// the reader's place.

import assert from 'node:assert/strict';
import { mkdirSync, renameSync, rmSync, unlinkSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { sleep, temporaryFolder } from './lib/processes.mjs';
import { Key, newSession } from './lib/webdriver.mjs';

// Long enough for the checks that no render came: the viewer settles changes well within it.
const NO_MORE_RENDERS = 2000;
const OFFSET = 1500;

/** A document long enough to scroll, ending with a line that names its version. */
function documentText(version) {
  const sections = Array.from({ length: 80 }, (_, i) => `## Oddíl ${i}\n\nOdstavec ${i}.\n`);
  return `# Dlouhý\n\n${sections.join('\n')}\nVerze: ${version}.\n`;
}

describe('a document changed on disk while it is shown', () => {
  let session;
  const folder = temporaryFolder();
  const document = path.join(folder, 'živý.md');

  /** Waits until the page shows `version`, and answers the render count and scroll offset. */
  function shown(version) {
    return session.waitFor(
      `return document.getElementById('content').textContent.includes(${JSON.stringify(`Verze: ${version}.`)})
         && { renders: Number(document.body.dataset.renderCount), y: window.scrollY,
              message: document.querySelector('#content .viewer-message') !== null };`,
      { what: `version ${version}` },
    );
  }

  async function scrolledAway() {
    await session.execute(`window.scrollTo(0, ${OFFSET});`);
    assert.equal(await session.execute('return window.scrollY;'), OFFSET);
    return session.renderCount();
  }

  before(async () => {
    writeFileSync(document, documentText('první'));
    session = await newSession([document]);
    await session.waitForRender(1);
  });

  after(async () => {
    await session?.close();
  });

  test('a save in place, written in two steps, gives one reload and keeps the scroll offset', async () => {
    const renders = await scrolledAway();
    const text = documentText('v místě');
    writeFileSync(document, text.slice(0, 200));
    await sleep(30);
    writeFileSync(document, text);
    assert.deepEqual(await shown('v místě'), { renders: renders + 1, y: OFFSET, message: false });
    await sleep(NO_MORE_RENDERS);
    assert.equal(await session.renderCount(), renders + 1);
  });

  test('a new file renamed over the document is shown, and its later edits too', async () => {
    const renders = await scrolledAway();
    const temporary = path.join(folder, '.živý.md.swp');
    writeFileSync(temporary, documentText('přejmenováním'));
    renameSync(temporary, document);
    assert.deepEqual(await shown('přejmenováním'), { renders: renders + 1, y: OFFSET, message: false });
    writeFileSync(document, documentText('po přejmenování'));
    assert.deepEqual(await shown('po přejmenování'), { renders: renders + 2, y: OFFSET, message: false });
  });

  test('a deleted document stays on screen and is shown again when it is written anew', async () => {
    const renders = await scrolledAway();
    unlinkSync(document);
    await sleep(NO_MORE_RENDERS);
    assert.deepEqual(await shown('po přejmenování'), { renders, y: OFFSET, message: false });
    writeFileSync(document, documentText('znovu'));
    assert.deepEqual(await shown('znovu'), { renders: renders + 1, y: OFFSET, message: false });
  });

  test('a hundred writes a second give a few reloads, and the last text is shown', async () => {
    const renders = await scrolledAway();
    const writes = 200;
    // Each write replaces the file whole, as editors save: a file written in place can be
    // read half written, and a reload of a short half would move the reader to its end.
    const temporary = path.join(folder, '.živý.md.new');
    for (let i = 1; i <= writes; i += 1) {
      writeFileSync(temporary, documentText(`zápis ${i}`));
      renameSync(temporary, document);
      await sleep(10);
    }
    const last = await shown(`zápis ${writes}`);
    await sleep(NO_MORE_RENDERS);
    const reloads = (await session.renderCount()) - renders;
    // Two seconds of writing: one reload a second at most while they go on, one after.
    assert.ok(reloads >= 1 && reloads <= 6, `${reloads} reloads`);
    assert.deepEqual(last, { renders: renders + reloads, y: OFFSET, message: false });
  });
});

describe('a document whose folder goes away', () => {
  let session;
  const folder = path.join(temporaryFolder(), 'složka');
  const document = path.join(folder, 'doc.md');

  before(async () => {
    mkdirSync(folder);
    writeFileSync(document, documentText('před'));
    session = await newSession([document]);
    await session.waitForRender(1);
  });

  after(async () => {
    await session?.close();
  });

  test('keeps the last render without a message; a reload after its return watches it again', async () => {
    rmSync(folder, { recursive: true });
    await sleep(NO_MORE_RENDERS);
    const kept = await session.execute(`return {
      renders: Number(document.body.dataset.renderCount),
      text: document.getElementById('content').textContent.includes('Verze: před.'),
      message: document.querySelector('#content .viewer-message') !== null };`);
    assert.deepEqual(kept, { renders: 1, text: true, message: false });

    mkdirSync(folder);
    writeFileSync(document, documentText('po návratu'));
    await session.press(Key.F5);
    await session.waitForRender(2);
    writeFileSync(document, documentText('hlídaný'));
    await session.waitFor(`return document.getElementById('content').textContent.includes('Verze: hlídaný.');`, {
      what: 'the edit after the return',
    });
  });
});
