// Markup in a document that tries to change how the page's own code behaves: elements whose
// id or name would shadow members of the document, of a form or of the window, and a style
// sheet that would restyle the toolbar. Every document must still render whole, and the
// page's objects and its toolbar's look must stay its own.

import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { temporaryFolder } from './lib/processes.mjs';
import { Key, newSession } from './lib/webdriver.mjs';

/**
 * One row per vector: `markup` stands as an HTML block between two headings; `name` is the
 * id or name it tries to take, if any. `searchHits`: matches of "zebra" when the markup adds
 * some. `shows`: text of the markup that must show as written.
 */
const VECTORS = [
  { name: 'getElementById', markup: '<img name="getElementById">' },
  { name: 'createElement', markup: '<img name="createElement">' },
  { name: 'querySelectorAll', markup: '<form name="querySelectorAll"></form>' },
  { name: 'querySelector', markup: '<embed name="querySelector">' },
  { name: 'dispatchEvent', markup: '<img name="dispatchEvent">' },
  { name: 'addEventListener', markup: '<img name="addEventListener">' },
  { name: 'body', markup: '<img name="body">' },
  { name: 'documentElement', markup: '<img name="documentElement">' },
  { name: 'title', markup: '<img name="title">' },
  { name: 'createTextNode', markup: '<img name="createTextNode">' },
  { name: 'createTreeWalker', markup: '<object id="createTreeWalker"></object>' },
  { name: 'createDocumentFragment', markup: '<iframe name="createDocumentFragment"></iframe>' },
  { name: 'baseURI', markup: '<img id="link" name="baseURI">' },
  { name: 'removeEventListener', markup: '<div id="removeEventListener"></div>' },
  { name: 'mermaid', markup: '<div id="mermaid"></div>' },
  { name: 'hljs', markup: '<img name="hljs">' },
  { name: 'normalize', markup: '<form><input name="normalize">zebra inside a form</form>', searchHits: 2 },
  { name: 'toolbar', markup: '<div id="toolbar">A second toolbar</div>' },
  { name: 'toc-list', markup: '<ul id="toc-list"><li>A second contents list</li></ul>' },
  // Text about a style element: GitHub's tag filter keeps "<style>" as text, so what follows
  // up to "</style>" is no style sheet.
  {
    markup: 'Put CSS in a <style> element.\n\n#toolbar { display: none !important; } #toolbar * { color: red !important; }\n\nThe sheet would end at </style>',
    shows: ['Put CSS in a <style> element.', '#toolbar { display: none !important; }', 'The sheet would end at </style>'],
  },
];

const documentFor = (markup) => `# Before\n\n${markup}\n\n## After\n\nThe text after the markup: zebra.\n`;

// Test scripts reach the document through the prototypes, so that a vector that does take
// over a member cannot mislead the check itself.
const PAGE = `
  const byId = (id) => Document.prototype.getElementById.call(document, id);
  const body = Object.getOwnPropertyDescriptor(Document.prototype, 'body').get.call(document);
  const root = Object.getOwnPropertyDescriptor(Document.prototype, 'documentElement').get.call(document);
  const renders = () => Number(body.dataset.renderCount || 0);`;

const SHELL_IDS = [
  'hljs-theme', 'toolbar', 'toc-panel', 'toc-title', 'toc-list', 'toc-resizer', 'search-bar',
  'search-input', 'search-count', 'search-prev', 'search-next', 'search-close', 'content',
];

/** How the toolbar and its controls look, as a text: what a style sheet of the document could change. */
const TOOLBAR_LOOK = `[byId('toolbar'), ...byId('toolbar').querySelectorAll('*')].map((element) => {
    const style = getComputedStyle(element);
    return ['display', 'visibility', 'opacity', 'position', 'z-index', 'height', 'color', 'background-color',
      'font-family', 'font-size', 'transform'].map((property) => style.getPropertyValue(property)).join(';');
  }).join('\\n')`;

/** What of the page a vector could have taken: each entry must be true. The toolbar's look before is arguments[1]. */
const pageIntact = `${PAGE}
  const name = arguments[0];
  const content = byId('content');
  const documentMethods = ['getElementById', 'createElement', 'createTextNode', 'createDocumentFragment',
    'createTreeWalker', 'querySelector', 'querySelectorAll', 'addEventListener', 'removeEventListener',
    'dispatchEvent'];
  const shownElement = (value) => value instanceof Element && content.contains(value);
  return {
    documentMethods: documentMethods.every((method) => document[method] === Document.prototype[method]),
    body: document.body === body && body.localName === 'body',
    root: document.documentElement === root && root.localName === 'html',
    title: document.title === 'hostile.md — Markdown Viewer',
    windowMethods: ['addEventListener', 'removeEventListener', 'dispatchEvent']
      .every((method) => window[method] === EventTarget.prototype[method]),
    libraries: typeof ovBridge.invoke === 'function'
      // The highlighter loads only for a document with code, the diagram library only for one
      // with a diagram; an element must not stand in for either.
      && (typeof hljs === 'undefined' || typeof hljs.highlightElement === 'function')
      && (typeof mermaid === 'undefined' || typeof mermaid.run === 'function'),
    nameTakesNothing: name === null || (!shownElement(document[name]) && !shownElement(window[name])),
    toolbarLook: ${TOOLBAR_LOOK} === arguments[1],
    shellIdsUnique: ${JSON.stringify(SHELL_IDS)}.every((id) => root.querySelectorAll('#' + id).length === 1),
  };`;

const everyTrue = (checks) => Object.fromEntries(Object.keys(checks).map((key) => [key, true]));

describe('markup that would shadow the page\'s objects or restyle it', () => {
  let session;
  let broken = false;
  let toolbarLook;
  const file = path.join(temporaryFolder(), 'hostile.md');

  async function start() {
    writeFileSync(file, documentFor('Nothing hostile yet.'));
    session = await newSession([file]);
    await session.waitFor(`${PAGE} return renders() >= 1;`, { what: 'the first render' });
    toolbarLook = await session.execute(`${PAGE} return ${TOOLBAR_LOOK};`);
  }

  /** Shows the document by reloading; a page that a row has broken starts afresh first. */
  async function show(markdown) {
    if (broken) {
      await session.close();
      await start();
    }
    broken = true;
    writeFileSync(file, markdown);
    const before = await session.execute(`${PAGE} return renders();`);
    await session.press(Key.F5);
    await session.waitFor(`${PAGE} return renders() > ${before};`, { what: 'the document to render' });
  }

  before(start);

  after(async () => {
    await session?.close();
  });

  for (const { name = null, markup, searchHits = 1, shows = [] } of VECTORS) {
    test(`${markup.replaceAll('\n', '\\n')}: renders whole, the page's objects stay its own`, async () => {
      await show(documentFor(markup));
      const shown = await session.execute(`${PAGE}
        const text = byId('content').innerText;
        return {
          contents: [...byId('toc-list').children].map((entry) => entry.textContent),
          text: text.includes('The text after the markup: zebra.'),
          missing: arguments[0].filter((written) => !text.includes(written)),
          message: byId('content').querySelector('.viewer-message') !== null,
        };`, shows);
      assert.deepEqual(shown, { contents: ['Before', 'After'], text: true, missing: [], message: false });

      const intact = await session.execute(pageIntact, name, toolbarLook);
      assert.deepEqual(intact, everyTrue(intact));

      // The search walks, marks and restores the shown text.
      const search = await session.execute(`${PAGE}
        const input = byId('search-input');
        const run = (query) => { input.value = query; input.dispatchEvent(new Event('input')); };
        run('zebra');
        const found = byId('search-count').textContent;
        run('');
        return { found, marks: byId('content').querySelectorAll('mark').length,
                 count: byId('search-count').textContent };`);
      assert.deepEqual(search, { found: `1/${searchHits}`, marks: 0, count: '' });
      broken = false;
    });
  }

  test('ids and names that shadow nothing stay, and so do the heading ids', async () => {
    await show(documentFor('<a id="top"></a><a name="usage"></a>\n<div id="summary" name="notes">Kept.</div>'));
    const kept = await session.execute(`${PAGE}
      return [...byId('content').querySelectorAll('[id], [name]')]
        .map((element) => [element.localName, element.getAttribute('id'), element.getAttribute('name')]);`);
    assert.deepEqual(kept, [
      ['h1', 'heading-0', null],
      ['a', 'top', null],
      ['a', null, 'usage'],
      ['div', 'summary', 'notes'],
      ['h2', 'heading-1', null],
    ]);
    broken = false;
  });
});
