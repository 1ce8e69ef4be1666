// The finished content of a document is a fixed outcome of its text: however the render
// spreads its work over frames, and after a search has marked and unmarked it, #content
// holds the same markup (its digest), and that markup is GitHub's parser's HTML of the
// text, with only what the page adds by design: heading ids, highlighted code, drawn
// diagrams, images at their local files.

import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { makeDocument } from '../lib/make-docs.mjs';
import { fixture } from './lib/config.mjs';
import { viewerEnvironment } from './lib/environment.mjs';
import { temporaryFolder } from './lib/processes.mjs';
import { newSession } from './lib/webdriver.mjs';
import { COUNT_MATCHES } from './lib/search-count.mjs';
import { cmark } from '../lib/cmark.mjs';

/**
 * The content's markup with each drawing reduced to its outer tag: a diagram's insides
 * hold the time it was drawn in its ids and text widths measured with the machine's fonts.
 * A local-file address keeps only its file name, since the folder is wherever the checkout is.
 */
const CONTENT = `return document.getElementById('content').innerHTML
  .replace(/asset:\\/\\/localhost\\/[^"]*%2F/g, 'asset://localhost/FOLDER%2F')
  .replace(/<svg\\b[^>]*>[\\s\\S]*?<\\/svg>/g, (svg) => svg.slice(0, svg.indexOf('>') + 1).replace(/mermaid-\\d+/g, 'mermaid-N'));`;

const digest = (html) => createHash('sha256').update(html).digest('hex');

/**
 * #content and the parser's HTML (arguments[0]) read back from the same engine, each less
 * what the page adds by design. Headings lose their attributes (the page numbers them, and
 * drops what raw HTML gave them); code keeps its text and the class it was written with,
 * without the highlighter's marks and classes ("hljs" and those after it); a diagram
 * compares with its source when every word its drawing shows stands in that source; an
 * image compares by its file's name, an inlined one found by its data among the document's
 * images (arguments[1], name by Base64).
 */
const NORMALISED_MARKUP = `const [html, images] = arguments;
  const shown = document.getElementById('content').cloneNode(true);
  const converted = document.createElement('template');
  converted.innerHTML = html;
  const sources = [];
  for (const code of converted.content.querySelectorAll('pre > code.language-mermaid')) {
    const diagram = document.createElement('div');
    diagram.className = 'mermaid';
    diagram.setAttribute('data-processed', 'true');
    diagram.textContent = code.textContent;
    sources.push(code.textContent);
    code.parentElement.replaceWith(diagram);
  }
  shown.querySelectorAll('.mermaid').forEach((diagram, i) => {
    const drawing = diagram.querySelector('svg');
    if (!drawing || i >= sources.length) return;
    const words = [];
    const walker = document.createTreeWalker(drawing, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (!node.parentElement.closest('style')) words.push(...node.nodeValue.split(/\\s+/).filter(Boolean));
    }
    if (words.length > 0 && words.every((word) => sources[i].includes(word))) diagram.textContent = sources[i];
  });
  const fileName = (src) => {
    if (src.startsWith('data:')) return images[src.slice(src.indexOf(',') + 1)] ?? src;
    const path = src.startsWith('asset://localhost/') ? decodeURIComponent(src.slice('asset://localhost/'.length)) : src;
    return /^[a-z][a-z0-9+.-]*:/i.test(path) ? path : path.slice(path.lastIndexOf('/') + 1);
  };
  for (const root of [shown, converted.content]) {
    for (const heading of root.querySelectorAll('h1, h2, h3, h4, h5, h6')) {
      for (const name of heading.getAttributeNames()) heading.removeAttribute(name);
    }
    for (const code of root.querySelectorAll('pre > code')) {
      code.textContent = code.textContent;
      code.removeAttribute('data-highlighted');
      const classes = code.className.split(' ');
      const written = classes.includes('hljs') ? classes.slice(0, classes.indexOf('hljs')) : classes;
      if (written.join('') === '') code.removeAttribute('class');
      else code.className = written.join(' ');
    }
    for (const image of root.querySelectorAll('img')) image.setAttribute('src', fileName(image.getAttribute('src')));
  }
  return { shown: shown.innerHTML, converted: converted.innerHTML };`;

/** The images beside a document, their names by their Base64 data. */
function imagesBeside(file) {
  const folder = path.dirname(file);
  const images = {};
  for (const name of readdirSync(folder).filter((entry) => /\.(png|jpe?g|gif|svg|webp)$/i.test(entry))) {
    images[readFileSync(path.join(folder, name)).toString('base64')] = name;
  }
  return images;
}

/** Where two texts first differ, with some of each around it, for a failure message. */
function firstDifference(actual, expected) {
  let at = 0;
  while (at < actual.length && actual[at] === expected[at]) at++;
  const around = (text) => JSON.stringify(text.slice(Math.max(0, at - 100), at + 100));
  return `at ${at}: ${around(actual)} where the parser has ${around(expected)}`;
}

function generatedDocument() {
  const file = path.join(temporaryFolder(), 'generated.md');
  writeFileSync(file, makeDocument(120 * 1000).markdown);
  return file;
}

/** Diagrams inside a block quote and a list item, far below the first screen. */
function nestedDiagramsDocument() {
  const file = path.join(temporaryFolder(), 'nested-diagrams.md');
  const { markdown } = makeDocument(60 * 1000, 7);
  const diagram = ['```mermaid', 'flowchart LR', '  A[Start] --> B{Choice}', '  B -->|yes| C[Done]', '```'];
  const quoted = diagram.map((line) => `> ${line}`).join('\n');
  const listed = diagram.map((line) => `  ${line}`).join('\n');
  writeFileSync(file, `${markdown}\n> A quoted diagram:\n>\n${quoted}\n\n- An item with a diagram:\n\n${listed}\n\n${markdown}`);
  return file;
}

/** Long enough to be inserted a piece per frame, with blocks far below the view hidden until the end. */
function longDocument() {
  const file = path.join(temporaryFolder(), 'long.md');
  writeFileSync(file, makeDocument(700 * 1000).markdown);
  return file;
}
const LONG_DIGEST = 'ab90ed984ab3750e83fd8669c00196b9731ef2806b03e3228b10d7468d0e6dcd';

// Each document's digest was taken once its content matched the parser's HTML (the test below).
const DOCUMENTS = [
  ['a document with a table, code, a diagram and images', () => fixture('notes.md'), '340380051ca6b479c03f4539dc53bf8b8c4f1ee41fe73a65d6af37444815b245'],
  ['a document of headings', () => fixture('headings.md'), 'b2e5349f19871ca872548501927abb9a0c9397423bde6873553800af19ab090c'],
  ['a generated document of 120 KB with 35 code blocks and 4 diagrams', generatedDocument, '60861e33f975f6627fbc2ae7c44981b303a9bb5fe20e2f736ba236d8907e7751'],
  ['a generated document with diagrams in a quote and a list far down', nestedDiagramsDocument, '0e6903aeae144493237f42228c4e2e71853e826930b9bf6462d0944b2c72bc4a'],
  ['a generated document of 700 KB, inserted in pieces', longDocument, LONG_DIGEST],
];

for (const [name, document, expected] of DOCUMENTS) {
  describe(name, () => {
    let session;
    let file;

    before(async () => {
      file = document();
      session = await newSession([file], await viewerEnvironment());
      await session.waitForRender(1, 60000);
    });

    after(async () => {
      await session?.close();
    });

    test('the finished content is the document\'s fixed markup', async () => {
      assert.equal(digest(await session.execute(CONTENT)), expected);
    });

    test('the finished content is GitHub\'s parser\'s HTML of the text, with what the page adds by design', async () => {
      const { shown, converted } = await session.execute(NORMALISED_MARKUP, cmark(readFileSync(file, 'utf8')), imagesBeside(file));
      assert.ok(shown === converted, `the content differs from the parser's HTML ${firstDifference(shown, converted)}`);
    });

    test('every match is marked, and closing the search leaves the content as it was', async () => {
      const expectedMarks = await session.execute(COUNT_MATCHES, 'e');
      await session.execute(`
        document.querySelector('[data-action="openSearch"]').click();
        const input = document.getElementById('search-input');
        input.value = 'E';
        input.dispatchEvent(new Event('input'));`);
      await session.waitFor(`return document.querySelectorAll('#content mark.search-highlight').length === ${expectedMarks};`, {
        what: `${expectedMarks} marks`,
      });
      assert.equal(await session.execute(`return document.getElementById('search-count').textContent;`), `1/${expectedMarks}`);
      await session.execute(`document.getElementById('search-close').click();`);
      assert.equal(digest(await session.execute(CONTENT)), expected);
    });
  });
}

// How many of the content's blocks a render keeps hidden for now.
const HIDDEN_BLOCKS = `[...document.getElementById('content').children]
  .filter((block) => (block.getAttribute('style') ?? '').includes('display: none')).length`;

describe('a long document scrolled while it renders', () => {
  let session;

  before(async () => {
    session = await newSession([longDocument()], await viewerEnvironment());
  });

  after(async () => {
    await session?.close();
  });

  test('the blocks hidden below the view come back at once, and the finished content is the same', async () => {
    await session.waitFor(`return 0 < ${HIDDEN_BLOCKS};`, { timeout: 30000, what: 'blocks hidden while the render goes on' });
    // To the end of what is shown, where the hidden blocks start.
    await session.execute('window.scrollTo(0, document.documentElement.scrollHeight);');
    await session.waitFor(`return 0 === ${HIDDEN_BLOCKS};`, { timeout: 2000, what: 'the hidden blocks back' });
    // Back because of the scroll, not because the render ended.
    assert.equal(await session.renderCount(), 0);
    await session.waitForRender(1, 60000);
    assert.equal(digest(await session.execute(CONTENT)), LONG_DIGEST);
  });
});

describe('a long document searched while it renders', () => {
  let session;

  before(async () => {
    session = await newSession([longDocument()], await viewerEnvironment());
  });

  after(async () => {
    await session?.close();
  });

  test('a search brings the hidden blocks back at once, so that every match has a place', async () => {
    await session.waitFor(`return 0 < ${HIDDEN_BLOCKS};`, { timeout: 30000, what: 'blocks hidden while the render goes on' });
    const after = await session.execute(`
      document.querySelector('[data-action="openSearch"]').click();
      const input = document.getElementById('search-input');
      input.value = 'the';
      input.dispatchEvent(new Event('input'));
      return { hidden: ${HIDDEN_BLOCKS}, renders: Number(document.body.dataset.renderCount || 0) };`);
    assert.deepEqual(after, { hidden: 0, renders: 0 });
    await session.waitForRender(1, 60000);
  });
});
