// The search follows every render: marks made while a render went on are the search's own
// and go when the bar closes, a live reload with the bar open runs the query again on the new
// text, and marks never reach the diagram library as part of a diagram's source.

import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { viewerEnvironment } from './lib/environment.mjs';
import { temporaryFolder } from './lib/processes.mjs';
import { Key, newSession } from './lib/webdriver.mjs';
import { COUNT_MATCHES } from './lib/search-count.mjs';

// Types the query into the search bar, opening it, as the input field hears a key press.
const TYPE = `document.querySelector('[data-action="openSearch"]').click();
  const input = document.getElementById('search-input');
  input.value = arguments[0];
  input.dispatchEvent(new Event('input'));`;

const MARKS = `return document.querySelectorAll('#content mark.search-highlight').length;`;
const COUNTER = `return document.getElementById('search-count').textContent;`;

/** Waits until the counter reads "k/count" and every one of the count matches is marked. */
function allMarked(session, count) {
  return session.waitFor(
    `const counter = document.getElementById('search-count').textContent;
     return /^\\d+\\/${count}$/.test(counter) && document.querySelectorAll('#content mark.search-highlight').length === ${count};`,
    { what: `${count} matches marked and counted`, timeout: 20000 },
  );
}

function writeDocument(name, text) {
  const file = path.join(temporaryFolder('ov-docs-'), name);
  writeFileSync(file, text);
  return file;
}

/** About 700 KB: inserted a piece per frame, with code to highlight. */
function longText() {
  const sections = [];
  for (let i = 0; i < 1400; i++) {
    sections.push(`## Section ${i}\n\nA zebra ${i} grazes here among words that fill the line of this paragraph, ` +
      `${'so that the document is long enough to render for a while. '.repeat(6)}\n\n` +
      (i % 10 === 0 ? '```js\nconst zebra = ' + i + ';\nconsole.log(zebra);\n```\n' : ''));
  }
  return `# Herd\n\n${sections.join('\n')}`;
}

describe('a query typed while a long document renders', () => {
  let session;

  before(async () => {
    session = await newSession([writeDocument('herd.md', longText())], await viewerEnvironment());
  });

  after(async () => {
    await session?.close();
  });

  test('after the render every match is marked and counted, and Escape takes every mark away', async () => {
    await session.waitFor(`return document.querySelectorAll('#content h2').length > 0;`, { timeout: 30000, what: 'a first part shown' });
    await session.execute(TYPE, 'zebra');
    assert.equal(await session.renderCount(), 0, 'the render ended before the query was typed');
    await session.waitForRender(1, 60000);
    await allMarked(session, await session.execute(COUNT_MATCHES, 'zebra'));
    await session.press(Key.Escape);
    assert.equal(await session.execute(MARKS), 0);
  });
});

describe('a live reload with the search bar open', () => {
  let session;
  const zebras = (count) => `# Zebry\n\n${Array.from({ length: count }, (_, i) => `Zebra ${i}.`).join('\n\n')}\n`;
  const file = writeDocument('zebry.md', zebras(3));

  before(async () => {
    session = await newSession([file], await viewerEnvironment());
    await session.waitForRender(1);
  });

  after(async () => {
    await session?.close();
  });

  test('runs the query again on the new text', async () => {
    await session.execute(TYPE, 'zebra');
    assert.equal(await session.execute(COUNTER), '1/3');
    writeFileSync(file, zebras(5));
    await session.waitForRender(2);
    await allMarked(session, 5);
    await session.press(Key.Escape);
    assert.equal(await session.execute(MARKS), 0);
  });
});

describe('a query typed while diagrams wait to be drawn', () => {
  let session;
  const diagram = (i) => ['```mermaid', 'flowchart LR', `  A${i}[Start] --> B${i}[Stop]`, '```'].join('\n');
  const text = `# Diagramy\n\n${Array.from({ length: 30 }, (_, i) => `Diagram ${i}:\n\n${diagram(i)}\n`).join('\n')}`;

  before(async () => {
    session = await newSession([writeDocument('diagramy.md', text)], await viewerEnvironment());
  });

  after(async () => {
    await session?.close();
  });

  test('every diagram is drawn from its source text, and the marks stay outside the drawings', async () => {
    await session.waitFor(`return document.querySelectorAll('#content .mermaid:not([data-processed])').length > 20;`, {
      timeout: 30000,
      what: 'diagrams waiting to be drawn',
    });
    await session.execute(TYPE, 'flowchart');
    assert.equal(await session.renderCount(), 0, 'the render ended before the query was typed');
    await session.waitForRender(1, 60000);
    const drawn = await session.execute(`return [...document.querySelectorAll('#content .mermaid')].map((diagram) => {
      const svg = diagram.querySelector('svg');
      return Boolean(svg) && !/search-highlight|Syntax error/.test(svg.outerHTML) && svg.textContent.includes('Start');
    });`);
    assert.deepEqual(drawn, Array(30).fill(true));
    assert.equal(await session.execute(MARKS), 0, 'marks outside the drawings: only the diagrams hold the query');
    assert.equal(await session.execute(COUNTER), '0/0');
  });
});
