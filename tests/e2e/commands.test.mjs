// The host's commands and window operations, called through the page's real bridge.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, readdirSync, statSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import { fixture } from './lib/config.mjs';
import { findWindows, pressIn } from './lib/desktop.mjs';
import { pollUntil, temporaryFolder } from './lib/processes.mjs';
import { newSession } from './lib/webdriver.mjs';

const run = promisify(execFile);
let session;
const scratch = temporaryFolder();

before(async () => {
  session = await newSession([fixture('notes.md')]);
  await session.waitForRender(1);
});

after(async () => {
  await session?.close();
});

test('read_md_file of a missing file rejects with the path and the system error', async () => {
  const missing = path.join(scratch, 'x.md');
  assert.deepEqual(await session.invoke('read_md_file', { path: missing }), {
    err: `${missing}: No such file or directory (os error 2)`,
  });
});

test('read_file_base64 answers the file bytes in Base64', async () => {
  assert.deepEqual(await session.invoke('read_file_base64', { path: fixture('abc.txt') }), { ok: 'YWJj' });
});

test('a window operation outside the grant is refused, naming the operation', async () => {
  const answer = await session.settle('ovBridge.window.current().maximize()');
  assert.ok(answer.err, `maximize was not refused: ${JSON.stringify(answer)}`);
  assert.match(answer.err, /maximize/i);
  assert.match(answer.err, /not allowed/i);
  assert.deepEqual(await session.settle('ovBridge.window.current().isMaximized()'), { ok: false });
});

test('export_pdf writes an A4 PDF of the shown document', async () => {
  const target = path.join(scratch, 'notes export.pdf');
  assert.deepEqual(await session.invoke('export_pdf', { path: target }), { ok: null });
  assert.ok(existsSync(target), 'no PDF at the target path');
  const mask = process.umask();
  assert.equal(statSync(target).mode & 0o777, 0o666 & ~mask, 'the PDF has the permissions of a new file');
  assert.deepEqual(readdirSync(scratch).filter((name) => name.startsWith('.')), [], 'a temporary file was left');

  const { stdout: text } = await run('pdftotext', [target, '-']);
  for (const words of ['Notes', 'A short document for the viewer', 'alpha', 'Hello']) {
    assert.ok(text.includes(words), `"${words}" is not in the PDF text:\n${text}`);
  }
  const { stdout: info } = await run('pdfinfo', [target]);
  const [, width, height] = info.match(/Page size:\s+([\d.]+) x ([\d.]+) pts/) ?? [];
  assert.ok(Math.abs(width - 595.28) < 1 && Math.abs(height - 841.89) < 1, `not A4:\n${info}`);
});

test('export_pdf into a folder that does not exist fails with the system error and writes nothing', async () => {
  const target = path.join(scratch, 'no such folder', 'notes.pdf');
  assert.deepEqual(await session.invoke('export_pdf', { path: target }), {
    err: `${target}: No such file or directory (os error 2)`,
  });
  assert.equal(existsSync(path.dirname(target)), false);
});

test('export_pdf without a string path is refused before anything runs', async () => {
  const answer = await session.invoke('export_pdf', { path: 7 });
  assert.ok(answer.err, JSON.stringify(answer));
  assert.match(answer.err, /path/);
  assert.match(answer.err, /export_pdf/);
});

test('print_page answers null while the print dialog is still open', async () => {
  const [app] = session.driver.appProcesses();
  assert.deepEqual(await session.invoke('print_page'), { ok: null });
  const dialog = await pollUntil(async () => (await findWindows('^Print$', app))[0], {
    timeout: 10000,
    what: 'the print dialog',
  });
  await pressIn(dialog, 'Escape');
  await pollUntil(async () => (await findWindows('^Print$', app)).length === 0, {
    timeout: 10000,
    what: 'the print dialog to close',
  });
  // The page is still served after the dialog.
  assert.deepEqual(await session.invoke('read_file_base64', { path: fixture('abc.txt') }), { ok: 'YWJj' });
});
