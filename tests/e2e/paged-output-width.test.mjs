// Nothing runs past the paper's edge in an exported PDF: a word longer than the line (an
// address, a hash) breaks where it must, and a table wider than the page narrows its columns.
// The PDF's text is read back with pdftotext, which leaves out what lies beyond the page.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import { temporaryFolder } from './lib/processes.mjs';
import { newSession } from './lib/webdriver.mjs';

const run = promisify(execFile);
const folder = temporaryFolder();
const address = `https://example.com/${Array.from({ length: 40 }, (_, i) => `segment${i}`).join('')}`;
const hash = `${'0123456789abcdef'.repeat(16)}end`;
const columns = Array.from({ length: 10 }, (_, i) => i);
const table = [
  `| ${columns.map((i) => `heading${i}ofacolumn`).join(' | ')} |`,
  `|${columns.map(() => '---').join('|')}|`,
  `| ${columns.map((i) => `z${i}`).join(' | ')} |`,
].join('\n');

let session;

before(async () => {
  const file = path.join(folder, 'wide.md');
  writeFileSync(file, `# Wide\n\nAn address: ${address}\n\nA hash: ${hash}\n\n${table}\n\nAfter the table.\n`);
  session = await newSession([file]);
  await session.waitForRender(1);
});

after(async () => {
  await session?.close();
});

test('an exported PDF holds the whole of a long address, a long hash and every column of a wide table', async () => {
  const target = path.join(folder, 'wide.pdf');
  assert.deepEqual(await session.invoke('export_pdf', { path: target }), { ok: null });
  const { stdout } = await run('pdftotext', [target, '-']);
  // Broken lines join again once the line ends are taken out.
  const text = stdout.replace(/\s+/g, '');
  for (const whole of [address, hash, 'After', 'z0', 'z9']) {
    assert.ok(text.includes(whole), `"${whole}" is not in the PDF text:\n${stdout}`);
  }
});
