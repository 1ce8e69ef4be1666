// The page's panels in the real window: search with its counter and wrap-around, the
// contents panel's scrolling and drag bounds at zoom 2.0, and the PDF export with the
// search marks shown.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import { fixture } from './lib/config.mjs';
import { pressIn } from './lib/desktop.mjs';
import { viewerEnvironment } from './lib/environment.mjs';
import { pollUntil, sleep, temporaryFolder } from './lib/processes.mjs';
import { Key, newSession } from './lib/webdriver.mjs';
import { exportThroughDialog } from './lib/pdf-export.mjs';

const run = promisify(execFile);
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
const configHome = temporaryFolder('ov-config-');
const documents = temporaryFolder('ov-docs-');
const documentPath = path.join(documents, 'long.md');
let session;

before(async () => {
  copyFileSync(fixture('long.md'), documentPath);
  mkdirSync(path.join(configHome, 'cz.ovmdviewer.Viewer'));
  writeFileSync(
    path.join(configHome, 'cz.ovmdviewer.Viewer', 'settings.json'),
    '{"zoomLevel": 2, "tocVisible": true}',
  );
  session = await newSession([documentPath], await viewerEnvironment({ configHome }));
  await session.waitForRender(1);
});

after(async () => {
  await session?.close();
});

function counter() {
  return session.execute('return document.getElementById("search-count").textContent;');
}

function currentMatchIndex() {
  return session.execute(
    'return [...document.querySelectorAll("mark.search-highlight")].findIndex((m) => m.classList.contains("current"));',
  );
}

test('search: Ctrl+F, typing, F3 and Shift+F3 with wrap-around, Escape clears', async () => {
  await session.press(Key.Control, 'f');
  await session.waitFor('return document.activeElement?.id === "search-input";');
  const field = await session.find('#search-input');
  await session.command('POST', `/element/${field}/value`, { text: 'otter' });
  const count = await session.execute('return document.querySelectorAll("mark.search-highlight").length;');
  assert.ok(count >= 3, `only ${count} matches of "otter"`);

  const steps = [
    [[], `1/${count}`, 0],
    [[Key.F3], `2/${count}`, 1],
    [[Key.Shift, Key.F3], `1/${count}`, 0],
    [[Key.Shift, Key.F3], `${count}/${count}`, count - 1],
    [[Key.F3], `1/${count}`, 0],
  ];
  for (const [keys, text, index] of steps) {
    if (keys.length > 0) await session.press(...keys);
    assert.equal(await counter(), text, `after ${JSON.stringify(keys)}`);
    assert.equal(await currentMatchIndex(), index);
  }

  await session.command('POST', `/element/${field}/value`, { text: 'zzz' });
  assert.equal(await counter(), '0/0');

  const closeBar = async () => {
    await session.press(Key.Escape);
    return session.execute(`return {
      hidden: document.getElementById('search-bar').classList.contains('hidden'),
      marks: document.querySelectorAll('mark.search-highlight').length,
      counter: document.getElementById('search-count').textContent,
    };`);
  };
  // Closed after a query without matches and after one with matches alike: no marks, no count.
  assert.deepEqual(await closeBar(), { hidden: true, marks: 0, counter: '' });
  await session.press(Key.Control, 'f');
  await session.waitFor('return document.activeElement?.id === "search-input";');
  await session.command('POST', `/element/${field}/clear`, {});
  await session.command('POST', `/element/${field}/value`, { text: 'otter' });
  assert.equal(await counter(), `1/${count}`);
  assert.deepEqual(await closeBar(), { hidden: true, marks: 0, counter: '' });
});

test('a contents entry puts its heading 8 px below the toolbar at zoom 2.0', async () => {
  assert.equal(await session.execute('return document.getElementById("content").style.zoom;'), '2');
  const entries = await session.findAll('#toc-list li');
  const target = await session.execute(
    'return [...document.querySelectorAll("#toc-list li")].findIndex((li) => li.textContent === "Salmon");',
  );
  assert.ok(target > 0, 'no contents entry "Salmon"');
  await session.click(entries[target]);
  // The scroll is smooth: wait until it has come to rest at the heading, as the page shows it
  // (found on screen 2 px below the place 8 px under the toolbar, not 3 px above it).
  await session.waitFor(
    `const heading = [...document.querySelectorAll('#content h2')].find((h) => h.textContent === 'Salmon');
     const y = document.getElementById('toolbar').getBoundingClientRect().bottom + 8;
     const at = (dy) => heading.contains(document.elementFromPoint(window.innerWidth * 0.6, y + dy));
     return at(2) && !at(-3);`,
    { what: 'the heading 8 px below the toolbar' },
  );
});

test('the contents panel by keyboard alone: Tab reaches its entries, Enter and Space go to the heading', async () => {
  const TAB = '\uE004';
  const SPACE = '\uE00D';
  await session.execute('window.scrollTo(0, 0); document.activeElement?.blur();');
  const focusedEntry = () => session.execute(`const at = document.activeElement;
    return at?.parentElement?.id === 'toc-list' ? at.textContent : null;`);
  // From the top of the page, through the toolbar's buttons, into the panel.
  let entry = null;
  for (let presses = 0; presses < 20 && entry === null; presses++) {
    await session.press(TAB);
    entry = await focusedEntry();
  }
  assert.ok(entry, 'Tab never reached a contents entry');
  await session.press(TAB);
  entry = await focusedEntry();
  await session.press(Key.Enter);
  // The scroll is smooth: wait until it has come to rest below the top.
  await session.waitFor('return window.scrollY > 0;', { what: `Enter to go to "${entry}"` });
  await sleep(600);
  const enterScroll = await session.execute('return window.scrollY;');
  await session.press(TAB);
  entry = await focusedEntry();
  await session.press(SPACE);
  await session.waitFor(`return window.scrollY > ${enterScroll};`, { what: `Space to go on to "${entry}"` });
  assert.equal(await focusedEntry(), entry, 'the entry keeps the focus');
});

test('dragging the contents edge past 500 px stops at 500 and stores 500', async () => {
  const resizer = await session.find('#toc-resizer');
  await session.command('POST', '/actions', {
    actions: [
      {
        type: 'pointer',
        id: 'mouse',
        parameters: { pointerType: 'mouse' },
        actions: [
          { type: 'pointerMove', origin: { [ELEMENT]: resizer }, x: 0, y: 0 },
          { type: 'pointerDown', button: 0 },
          { type: 'pointerMove', origin: 'viewport', x: 800, y: 300, duration: 200 },
          { type: 'pointerUp', button: 0 },
        ],
      },
    ],
  });
  await session.command('DELETE', '/actions');
  assert.equal(await session.execute('return document.getElementById("toc-panel").style.width;'), '500px');
  const settings = path.join(configHome, 'cz.ovmdviewer.Viewer', 'settings.json');
  await pollUntil(() => JSON.parse(readFileSync(settings, 'utf8')).tocWidth === 500, {
    timeout: 3000,
    what: 'tocWidth 500 in settings.json',
  });
});

test('exporting at zoom 2.0 with search marks shown writes an A4 PDF of the document only', async () => {
  await session.press(Key.Control, 'f');
  const field = await session.find('#search-input');
  await session.command('POST', `/element/${field}/value`, { text: 'river' });
  assert.match(await counter(), /^1\/\d+$/);

  const target = path.join(documents, 'exported.pdf');
  const { message } = await exportThroughDialog(session, target);
  assert.ok(existsSync(target), 'no PDF was written');
  // The message that the export worked, closed like a user would.
  await pressIn(message, 'Return');

  const { stdout: info } = await run('pdfinfo', [target]);
  const [, width, height] = info.match(/Page size:\s+([\d.]+) x ([\d.]+) pts/) ?? [];
  assert.ok(Math.abs(width - 595.28) < 1 && Math.abs(height - 841.89) < 1, `not A4:\n${info}`);
  const { stdout: text } = await run('pdftotext', [target, '-']);
  // Words without the ligatures (fi, fl) that the PDF's text keeps as single letters.
  for (const words of ['Field guide', 'Herons', 'Paragraph 8 about salmon']) {
    assert.ok(text.includes(words), `"${words}" is not in the PDF:\n${text}`);
  }
  for (const chrome of ['Obsah', 'Hledat', /\b1\/\d+\b/]) {
    assert.ok(!(chrome instanceof RegExp ? chrome.test(text) : text.includes(chrome)), `chrome text ${chrome} in the PDF`);
  }

  // The chrome is back once the export is over.
  await session.waitFor(`return !document.body.classList.contains('exporting-pdf')
    && getComputedStyle(document.getElementById('toolbar')).display !== 'none';`);
});
