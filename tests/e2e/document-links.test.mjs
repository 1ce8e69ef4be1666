// A folder of documents that link to each other: links to local Markdown documents open in
// the window, Back and Forward walk them with their scroll offsets (keys, menu, mouse
// buttons), other local files are only shown in the file manager, a missing target gives a
// notice, Open… uses the real file chooser, and every shown document lands in the desktop's
// recent list, which the submenu "Otevřít nedávné" offers.

import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, symlinkSync, unlinkSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { findWindows, pressIn, xdotool } from './lib/desktop.mjs';
import { startRecordingFileManager } from './lib/file-manager.mjs';
import { pollUntil, sleep, temporaryFolder } from './lib/processes.mjs';
import { viewerEnvironment } from './lib/environment.mjs';
import { environmentWithRecordingBrowser } from './lib/recording-browser.mjs';
import { Key, newSession } from './lib/webdriver.mjs';

const filler = (what) => Array.from({ length: 40 }, (_, i) => `${what}: odstavec číslo ${i}.`).join('\n\n');
const titleOf = (name) => `${name} — Markdown Viewer`;

const root = temporaryFolder('ov-links-');
const guides = path.join(root, 'návody');
const readme = path.join(root, 'README.md');
const install = path.join(guides, 'instalace a spuštění.md');
const other = path.join(root, 'jiný dokument.md');
const manual = path.join(root, 'manual.pdf');

function writeFolder() {
  mkdirSync(guides, { recursive: true });
  writeFileSync(
    readme,
    `# Projekt\n\n${filler('Úvod')}\n\n` +
      '[Instalace](n%C3%A1vody/instalace%20a%20spu%C5%A1t%C4%9Bn%C3%AD.md#po%C5%BEadavky) · ' +
      '[Příručka](manual.pdf) · [Chybí](docs/install.md) · [Složka](návody/)\n\n' +
      `${filler('Závěr')}\n`,
  );
  writeFileSync(
    install,
    `# Instalace a spuštění\n\n${filler('Příprava')}\n\n## Požadavky\n\n${filler('Požadavky')}\n\n` +
      '[Zpět na README](../README.md)\n\nKonec instalace.\n',
  );
  writeFileSync(other, `# Jiný dokument\n\nOtevřený z dialogu.\n`);
  writeFileSync(manual, '%PDF-1.4\n');
}

describe('links between local documents', () => {
  let session;
  let browser;
  let fileManager;
  let dataHome;
  const offsets = {};

  const linkTo = (text) =>
    `[...document.querySelectorAll('#content a')].find((a) => a.textContent === ${JSON.stringify(text)})`;

  /** Brings the link into view, notes the offset there, and clicks it as a person would. */
  async function clickLink(text) {
    const offset = await session.execute(`const a = ${linkTo(text)}; a.scrollIntoView({ block: 'center' });
      return window.scrollY;`);
    const element = await session.execute(`return ${linkTo(text)};`);
    await session.click(element['element-6066-11e4-a52e-4f735466cecf']);
    return offset;
  }

  async function shows(name, { scroll, heading } = {}) {
    await session.waitFor(`return document.title === ${JSON.stringify(titleOf(name))};`, { what: `the title of ${name}` });
    if (heading !== undefined) {
      await session.waitFor(`return document.querySelector('#content h1')?.textContent === ${JSON.stringify(heading)};`, {
        what: `the content of ${name}`,
      });
    }
    if (scroll !== undefined) {
      await session.waitFor(`return Math.abs(window.scrollY - ${scroll}) <= 2;`, { what: `${name} at offset ${scroll}` });
    }
  }

  async function viewerWindow() {
    const title = await session.execute('return document.title;');
    const pattern = `^${title.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`;
    return pollUntil(async () => (await findWindows(pattern, session.appPid))[0], { what: 'the viewer window' });
  }

  before(async () => {
    writeFolder();
    browser = await environmentWithRecordingBrowser();
    dataHome = browser.env.XDG_DATA_HOME;
    fileManager = await startRecordingFileManager(browser.env);
    session = await newSession([readme], browser.env);
    await shows('README.md', { heading: 'Projekt' });
  });

  after(async () => {
    await session?.close();
    fileManager?.stop();
  });

  test('a relative link with a percent-encoded Czech name and a fragment opens the heading', async () => {
    offsets.readme = await clickLink('Instalace');
    assert.ok(offsets.readme > 0);
    await shows('instalace a spuštění.md', { heading: 'Instalace a spuštění' });
    // The heading "Požadavky" stands just below the toolbar.
    await session.waitFor(`const h = [...document.querySelectorAll('#content h2')].find((e) => e.textContent === 'Požadavky');
      const top = h.getBoundingClientRect().top; return top > 30 && top < 70 && window.scrollY > 0;`, { what: 'the fragment' });
    const contents = await session.execute(`return [...document.querySelectorAll('#toc-list li')].map((li) => li.textContent);`);
    assert.deepEqual(contents, ['Instalace a spuštění', 'Požadavky']);
  });

  test('a link upwards with ../ opens the document above, at its top', async () => {
    offsets.install = await clickLink('Zpět na README');
    assert.ok(offsets.install > 0);
    await shows('README.md', { heading: 'Projekt', scroll: 0 });
  });

  test('Back and Forward restore each document at the offset it was left at', async () => {
    await session.press(Key.Alt, '\uE012'); // Alt+Left
    await shows('instalace a spuštění.md', { scroll: offsets.install });
    await session.press(Key.Alt, '\uE012');
    await shows('README.md', { scroll: offsets.readme });
    await session.press(Key.Alt, '\uE014'); // Alt+Right
    await shows('instalace a spuštění.md', { scroll: offsets.install });
  });

  test("the mouse's back and forward buttons walk the history too", async () => {
    const window = await viewerWindow();
    await xdotool('mousemove', '--window', window, '400', '300');
    await xdotool('click', '8');
    await shows('README.md', { scroll: offsets.readme });
    await xdotool('click', '9');
    await shows('instalace a spuštění.md', { scroll: offsets.install });
    await xdotool('click', '8');
    await shows('README.md', { scroll: offsets.readme });
  });

  test('live reload and the search follow the document shown; a reload adds no entry', async () => {
    // Now on README (Back from the mouse test); forward to the guide.
    await xdotool('click', '9');
    await shows('instalace a spuštění.md', { scroll: offsets.install });
    writeFileSync(install, `${readFileSync(install, 'utf8')}\nDopsáno po otevření.\n`);
    await session.waitFor(`return document.getElementById('content').textContent.includes('Dopsáno po otevření.');`, {
      what: 'the live reload of the linked document',
    });
    await session.press(Key.Control, 'f');
    const field = await session.find('#search-input');
    await session.command('POST', `/element/${field}/value`, { text: 'Dopsáno' });
    await session.waitFor(`return document.getElementById('search-count').textContent === '1/1';`, { what: 'one match' });
    await session.press(Key.Escape);
    await session.press(Key.F5);
    await sleep(300);
    await session.press(Key.Alt, '\uE012');
    await shows('README.md', { scroll: offsets.readme });
  });

  test('a link to a missing document leaves the content and tells so under the toolbar', async () => {
    const before = await session.execute('return document.body.dataset.renderCount;');
    await clickLink('Chybí');
    await session.waitFor(`const n = document.getElementById('notice');
      return n && !n.classList.contains('hidden') && n.textContent === 'Odkazovaný soubor neexistuje: install.md';`,
    { what: 'the notice' });
    assert.equal(await session.execute('return document.title;'), titleOf('README.md'));
    assert.equal(await session.execute('return document.body.dataset.renderCount;'), before);
    assert.equal(await session.execute(`return document.querySelector('#content h1').textContent;`), 'Projekt');
  });

  test('a PDF and a folder are shown in the file manager, never opened', async () => {
    await clickLink('Příručka');
    await clickLink('Složka');
    await pollUntil(() => fileManager.shown().length === 2, { what: 'two calls of the file manager' });
    assert.deepEqual(fileManager.shown(), [
      `ShowItems ${pathToFileURL(manual).href}`,
      `ShowItems ${pathToFileURL(guides).href}`,
    ]);
    assert.equal(browser.recorded(), '');
    assert.equal(await session.execute('return document.title;'), titleOf('README.md'));
  });

  test('Open… shows the document chosen in the real file chooser, which starts in the folder', async () => {
    // Typing a name picks it in the chooser's folder: the shown document's. xdotool types "ý"
    // by remapping a spare key for a moment, which a busy X server can lose; the chooser then
    // hands over a name that does not exist, the viewer says it cannot read it, and Open… is
    // tried again from README.
    const opened = `return document.title === ${JSON.stringify(titleOf('jiný dokument.md'))};`;
    for (let attempt = 1; ; attempt++) {
      await session.press(Key.Control, 'o');
      const chooser = await pollUntil(async () => (await findWindows('^Otevřít$', session.appPid))[0], {
        timeout: 10000,
        what: 'the file chooser',
      });
      await pressIn(chooser, 'ctrl+l');
      await sleep(200);
      await xdotool('type', '--delay', '40', path.basename(other));
      await pressIn(chooser, 'Return');
      const shown = await pollUntil(async () => (await session.execute(opened)) || undefined, {
        timeout: 8000,
        what: 'the chosen document',
      }).catch((error) => (attempt === 3 ? Promise.reject(error) : false));
      if (shown) break;
      // Back to README, so that the next Open… drops the misnamed entry from the history.
      await pollUntil(async () => (await findWindows('^Otevřít$', session.appPid)).length === 0, { what: 'the chooser closed' });
      await session.press(Key.Alt, '\uE012');
      await shows('README.md', { heading: 'Projekt' });
    }
    await shows('jiný dokument.md', { heading: 'Jiný dokument' });
  });

  test('Back to a document deleted meanwhile says it cannot be read, a reload tries it again, Forward still works', async () => {
    // Open… from README dropped what lay ahead: the history is README, jiný dokument.md (shown).
    const kept = readFileSync(readme, 'utf8');
    unlinkSync(readme);
    try {
      await session.press(Key.Alt, '\uE012');
      await session.waitFor(`const m = document.querySelector('#content .viewer-message');
        return m && m.querySelector('h1').textContent === 'Soubor nelze načíst' && m.textContent.includes('README.md');`,
      { what: 'the message for the deleted document' });
      // Written anew, a reload shows it: the reload tries the entry gone back to.
      writeFileSync(readme, kept);
      await session.press(Key.F5);
      await shows('README.md', { heading: 'Projekt' });
      await session.press(Key.Alt, '\uE014');
      await shows('jiný dokument.md', { heading: 'Jiný dokument' });
    } finally {
      writeFileSync(readme, kept);
    }
  });

  test('every shown document is in the recent list, and the submenu opens one of them', async () => {
    const list = path.join(dataHome, 'recently-used.xbel');
    await pollUntil(() => existsSync(list) && readFileSync(list, 'utf8').includes(pathToFileURL(other).href), {
      what: 'the recent list',
    });
    const xbel = readFileSync(list, 'utf8');
    for (const file of [readme, install, other]) assert.ok(xbel.includes(pathToFileURL(file).href), file);
    assert.match(xbel, /name="ov-md-viewer"/);

    // Back to README a second later: the newest entry, then "jiný dokument.md".
    await sleep(1100);
    await session.press(Key.Alt, '\uE012');
    await shows('README.md');
    const window = await viewerWindow();
    // F10 opens the menu bar; Soubor → Otevřít nedávné → the second entry.
    await pressIn(window, 'F10', 'Right', 'Down', 'Down', 'Right', 'Down', 'Return');
    await shows('jiný dokument.md', { heading: 'Jiný dokument' });
  });
});

test('a folder that nothing can show tells so under the toolbar', async () => {
  // No file manager on the bus, and no application for folders anywhere: the data folders
  // hold GLib's settings schemas and nothing else.
  const empty = temporaryFolder('ov-no-apps-');
  symlinkSync('/usr/share/glib-2.0', path.join(empty, 'glib-2.0'));
  const lonely = path.join(temporaryFolder('ov-links-'), 'README.md');
  mkdirSync(path.join(path.dirname(lonely), 'složka'));
  writeFileSync(lonely, '# Sám\n\n[Složka](složka/)\n');
  const env = await viewerEnvironment({ extra: { XDG_DATA_DIRS: empty, XDG_DATA_HOME: empty } });
  const session = await newSession([lonely], env);
  try {
    await session.waitForRender(1);
    await session.execute(`document.querySelector('#content a').click();`);
    await session.waitFor(`const n = document.getElementById('notice');
      return n && !n.classList.contains('hidden') && n.textContent.includes('cannot show the folder');`,
    { what: 'the notice that the folder could not be shown' });
  } finally {
    await session.close();
  }
});
