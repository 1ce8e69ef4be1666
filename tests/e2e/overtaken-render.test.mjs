// A render overtaken by a newer one never changes the newer one's content: while the newer
// render keeps the blocks below the view hidden, the content keeps the height it gave it,
// whatever the older render does when it wakes up and finds itself overtaken.

import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { viewerEnvironment } from './lib/environment.mjs';
import { sleep, temporaryFolder } from './lib/processes.mjs';
import { Key, newSession } from './lib/webdriver.mjs';

const filler = Array.from({ length: 120 }, (_, i) => `Odstavec ${i}, který zabírá místo na stránce.`).join('\n\n');
const diagrams = Array.from({ length: 6 }, (_, i) => `Diagram ${i}:\n\n\`\`\`mermaid\nflowchart LR\n  A${i}[Začátek] --> B${i}[Konec]\n\`\`\`\n`).join('\n');
const DOCUMENT = `# Dokument\n\n${filler}\n\n${diagrams}\n\n${filler}\n`;

// Drawings wait at a gate the test opens: each call of the diagram library waits for the gate
// set when it was called.
const GATED_LIBRARY = `const frame = [...document.querySelectorAll('body > iframe')].find((f) => f.contentWindow?.mermaid);
  const mermaid = frame.contentWindow.mermaid;
  const run = mermaid.run.bind(mermaid);
  window.__gates = [];
  window.__calls = 0;
  window.closeGate = () => { let open; window.__gate = new Promise((resolve) => { open = resolve; }); window.__gates.push(open); };
  mermaid.run = async (options) => { window.__calls++; await window.__gate; return run(options); };`;

const HIDDEN = `[...document.getElementById('content').children].filter((block) => (block.getAttribute('style') ?? '').includes('display: none')).length`;
const HELD = `return { hidden: ${HIDDEN}, minHeight: document.getElementById('content').style.minHeight !== '' };`;

describe('a render overtaken while it draws diagrams', () => {
  let session;

  before(async () => {
    const file = path.join(temporaryFolder('ov-docs-'), 'diagramy.md');
    writeFileSync(file, DOCUMENT);
    session = await newSession([file], await viewerEnvironment());
    await session.waitForRender(1, 30000);
  });

  after(async () => {
    await session?.close();
  });

  test("leaves the newer render's kept height alone when it wakes up", async () => {
    await session.execute(GATED_LIBRARY);
    // The older render stops at its first drawing, with the blocks below the view hidden.
    await session.execute('window.closeGate();');
    await session.press(Key.F5);
    await session.waitFor(`return window.__calls === 1 && ${HIDDEN} > 0;`, { timeout: 15000, what: 'the older render drawing' });
    // The newer render stops at its first drawing too, behind a gate of its own.
    await session.execute('window.closeGate();');
    await session.press(Key.F5);
    await session.waitFor('return window.__calls === 2;', { timeout: 15000, what: 'the newer render drawing' });
    const newer = await session.execute(HELD);
    assert.ok(newer.hidden > 0 && newer.minHeight, 'the newer render keeps no blocks hidden below the view');
    // The older render wakes up, overtaken.
    await session.execute('window.__gates[0]();');
    await sleep(500);
    const held = await session.execute(HELD);
    assert.ok(held.hidden > 0, 'the newer render shows its blocks already');
    assert.equal(held.minHeight, true, "the older render took away the newer render's kept height");
    await session.execute('window.__gates[1]();');
    // The overtaken render announces nothing: this is the second finished render.
    await session.waitForRender(2, 30000);
    assert.deepEqual(await session.execute(HELD), { hidden: 0, minHeight: false });
  });
});
