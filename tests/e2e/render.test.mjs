// What the viewer shows for documents: the rendered pieces of a rich document, the page
// messages, reload, links, the menu, and Escape.

import assert from 'node:assert/strict';
import { existsSync, readFileSync, unlinkSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fixture } from './lib/config.mjs';
import { findWindows, launchViewer, pressIn } from './lib/desktop.mjs';
import { viewerEnvironment } from './lib/environment.mjs';
import { pollUntil, temporaryFolder } from './lib/processes.mjs';
import { environmentWithRecordingBrowser } from './lib/recording-browser.mjs';
import { Key, newSession } from './lib/webdriver.mjs';

describe('a document with headings, a table, code, a diagram and images', () => {
  let session;
  let opened;
  const notes = fixture('notes.md');

  before(async () => {
    const browser = await environmentWithRecordingBrowser();
    opened = browser.opened;
    session = await newSession([notes], browser.env);
    await session.waitForRender(1);
  });

  after(async () => {
    await session?.close();
  });

  test('the window is titled after the file', async () => {
    assert.equal(await session.title(), 'notes.md — Markdown Viewer');
    assert.deepEqual(await session.settle('ovBridge.window.current().title()'), {
      ok: 'notes.md — Markdown Viewer',
    });
  });

  test('headings are numbered in document order', async () => {
    const headings = await session.execute(`return [...document.querySelectorAll('#content :is(h1,h2,h3,h4,h5,h6)')]
      .map((h) => [h.tagName, h.id, h.textContent]);`);
    assert.deepEqual(headings, [
      ['H1', 'heading-0', 'Notes'],
      ['H2', 'heading-1', 'Table'],
      ['H3', 'heading-2', 'Code'],
      ['H2', 'heading-3', 'Diagram'],
      ['H2', 'heading-4', 'Images'],
    ]);
  });

  test('the table is rendered', async () => {
    const cells = await session.execute(
      `return [...document.querySelectorAll('#content table tr')].map((row) => [...row.cells].map((c) => c.textContent));`,
    );
    assert.deepEqual(cells, [
      ['Name', 'Value'],
      ['alpha', '1'],
      ['beta', '2'],
    ]);
  });

  test('the code block is highlighted', async () => {
    const code = await session.execute(`
      const code = document.querySelector('#content pre code');
      return { hljs: code.classList.contains('hljs'), tokens: code.querySelectorAll('span[class^="hljs-"]').length,
               text: code.textContent };`);
    assert.equal(code.hljs, true);
    assert.ok(code.tokens > 0, 'no highlighted tokens');
    assert.match(code.text, /return `Hello \$\{name\}`;/);
  });

  test('the diagram is drawn from its arrow as written', async () => {
    const diagram = await session.execute(`
      const svg = document.querySelector('#content div.mermaid svg');
      return svg && { kind: svg.getAttribute('aria-roledescription'), text: svg.textContent,
                      edges: svg.querySelectorAll('.flowchart-link, .edgePath path').length };`);
    assert.ok(diagram, 'no drawing inside div.mermaid');
    assert.match(diagram.kind, /flowchart/);
    assert.match(diagram.text, /Start/);
    assert.match(diagram.text, /Finish/);
    assert.equal(diagram.edges, 1);
  });

  test('a local image is inlined; a missing one keeps its local-file address', async () => {
    const sources = await session.execute(`return {
      local: document.querySelector('img[alt="local picture"]').getAttribute('src'),
      missing: document.querySelector('img[alt="missing picture"]').getAttribute('src'),
    };`);
    assert.equal(sources.local, `data:image/png;base64,${readFileSync(fixture('pic.png')).toString('base64')}`);
    assert.equal(sources.missing, `asset://localhost/${encodeURIComponent(fixture('missing.png'))}`);
  });

  test('a plain click on a web link hands it to the browser and leaves the page in place', async () => {
    await session.execute('window.__samePage = true;');
    await session.click(await session.find('a[href="https://example.com"]'));
    // The recording browser appends one line per address; wait for a whole line, then give
    // a second delivery the time to show up.
    const recorded = () => (existsSync(opened) ? readFileSync(opened, 'utf8') : '');
    await pollUntil(() => recorded().endsWith('\n'), { what: 'the link to reach the browser' });
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(recorded(), 'https://example.com/\n');
    const page = await session.execute(`return { href: location.href, same: window.__samePage === true,
      heading: document.getElementById('heading-0')?.textContent };`);
    assert.deepEqual(page, { href: 'app://localhost/index.html', same: true, heading: 'Notes' });
  });

  test('a menu item chosen with the keyboard runs its action once', async () => {
    assert.equal(await session.execute("return document.getElementById('content').style.zoom;"), '1');
    const [app] = session.driver.appProcesses();
    const [window] = await findWindows('Markdown Viewer$', app);
    // F10 opens the first menu; three to the right is "Zobrazení", whose third item
    // (after "Tmavý režim" and "Panel obsahu") is "Zvětšit".
    await pressIn(window, 'F10', 'Right', 'Right', 'Right', 'Down', 'Down', 'Down', 'Return');
    await session.waitFor("return document.getElementById('content').style.zoom !== '1';", {
      what: 'the zoom to change',
    });
    // A round trip through the host: a second delivery of the same click would be in by now.
    await session.settle('ovBridge.window.current().title()');
    assert.equal(await session.execute("return document.getElementById('content').style.zoom;"), '1.1');
  });
});

describe('headings the id pattern passes by, and a missing image on reload', () => {
  let session;

  before(async () => {
    session = await newSession([fixture('headings.md')], await viewerEnvironment());
    await session.waitForRender(1);
  });

  after(async () => {
    await session?.close();
  });

  test('every heading gets an id in document order, raw attributes dropped', async () => {
    const headings = await session.execute(`return [...document.querySelectorAll('#content :is(h1,h2,h3,h4,h5,h6)')]
      .map((h) => [h.tagName, h.id, h.className, h.textContent.replace(/\\s+/g, ' ')]);`);
    assert.deepEqual(headings, [
      ['H1', 'heading-0', '', 'A heading written over two lines'],
      ['H2', 'heading-1', '', 'Quoted heading'],
      ['H2', 'heading-2', '', 'Raw heading'],
      ['H2', 'heading-3', '', 'Setext second level'],
    ]);
  });

  test('a document without code or diagrams leaves the highlighter and the diagram library unloaded', async () => {
    const library = await session.execute(`return { object: typeof window.mermaid,
      highlighter: typeof window.hljs,
      scripts: [...document.scripts].map((script) => script.getAttribute('src')) };`);
    assert.deepEqual(library, {
      object: 'undefined',
      highlighter: 'undefined',
      scripts: ['main.js'],
    });
  });

  test('a missing image logs one console line and the render completes', async () => {
    await session.execute(`window.__consoleErrors = [];
      const original = console.error;
      console.error = (...args) => { window.__consoleErrors.push(args.map(String).join(' ')); original(...args); };`);
    await session.press(Key.F5);
    await session.waitForRender(2);
    const lines = await session.execute('return window.__consoleErrors;');
    assert.equal(lines.length, 1, lines.join('\n'));
    assert.ok(lines[0].startsWith(`Obrázek nelze inline pro tisk: ${fixture('missing.png')}`), lines[0]);
    assert.match(lines[0], /No such file or directory \(os error 2\)/);
  });
});

describe('reloading a long document', () => {
  let session;
  let document;

  before(async () => {
    document = path.join(temporaryFolder(), 'long.md');
    const sections = Array.from({ length: 80 }, (_, i) => `## Section ${i}\n\nParagraph ${i} of the long document.\n`);
    writeFileSync(document, `# Long\n\n${sections.join('\n')}`);
    session = await newSession([document]);
    await session.waitForRender(1);
  });

  after(async () => {
    await session?.close();
  });

  test('F5 renders again and keeps the scroll offset', async () => {
    await session.execute('window.scrollTo(0, 1500); window.__samePage = true;');
    assert.equal(await session.execute('return window.scrollY;'), 1500);
    await session.press(Key.F5);
    await session.waitForRender(2);
    // Not a reload of the web page itself: the page's own state survives.
    assert.deepEqual(await session.execute('return { y: window.scrollY, same: window.__samePage === true };'), {
      y: 1500,
      same: true,
    });
  });

  test('a reload rebuilds the contents list and marks the query again on the new content; the search bar and query stay', async () => {
    await session.press(Key.Control, 'f');
    const before = await session.execute(`
      const input = document.getElementById('search-input');
      input.value = 'paragraph 7';
      input.dispatchEvent(new Event('input'));
      document.querySelector('#toc-list li').dataset.before = 'yes';
      document.querySelector('#content mark').dataset.before = 'yes';
      return { count: document.getElementById('search-count').textContent,
               entries: document.getElementById('toc-list').children.length };`);
    assert.deepEqual(before, { count: '1/11', entries: 81 });
    await session.press(Key.F5);
    await session.waitForRender(3);
    // The query runs again in a task of its own after the render.
    await session.waitFor(`return document.querySelectorAll('#content mark').length === 11;`, { what: 'the query marked again' });
    const after = await session.execute(`return {
      count: /^\\d+\\/11$/.test(document.getElementById('search-count').textContent),
      oldMarks: document.querySelectorAll('#content mark[data-before]').length,
      barOpen: !document.getElementById('search-bar').classList.contains('hidden'),
      query: document.getElementById('search-input').value,
      entries: [...document.getElementById('toc-list').children].map((entry) => entry.dataset.before ?? 'new'),
    };`);
    assert.deepEqual(after, {
      count: true,
      oldMarks: 0,
      barOpen: true,
      query: 'paragraph 7',
      entries: Array(81).fill('new'),
    });
  });

  test('a document gone from disk shows "Soubor nelze načíst" with the error on reload', async () => {
    unlinkSync(document);
    await session.press(Key.F5);
    const message = await session.waitFor(`
      const message = document.querySelector('#content .viewer-message');
      return message && { heading: message.querySelector('h1').textContent, text: message.querySelector('p').textContent };`);
    assert.deepEqual(message, {
      heading: 'Soubor nelze načíst',
      text: `${document}: No such file or directory (os error 2)`,
    });
    assert.equal(await session.title(), 'long.md — Markdown Viewer');
  });
});

test('a launch without a file shows the no-file message and an empty contents list', async () => {
  const session = await newSession([]);
  try {
    const message = await session.waitFor(`
      const message = document.querySelector('#content .viewer-message');
      return message && { heading: message.querySelector('h1').textContent, text: message.querySelector('p').textContent,
                          toc: document.getElementById('toc-list').children.length };`);
    assert.deepEqual(message, {
      heading: 'Markdown Viewer',
      text: 'Žádný soubor — otevřete .md soubor přes Soubor → Otevřít… (Ctrl+O), přetažením do okna, ze správce souborů (Otevřít pomocí) nebo jako argument příkazové řádky.',
      toc: 0,
    });
    assert.equal(await session.title(), 'Markdown Viewer');
  } finally {
    await session.close();
  }
});

test('Escape closes the window and the viewer exits with status 0', async () => {
  const viewer = launchViewer([fixture('notes.md')], await viewerEnvironment());
  try {
    const window = await viewer.mainWindow('^notes.md — Markdown Viewer$');
    await pressIn(window, 'Escape');
    assert.deepEqual(await viewer.exited(), { code: 0, signal: null });
  } finally {
    await viewer.stop();
  }
});
