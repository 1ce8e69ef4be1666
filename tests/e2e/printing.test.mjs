// Printing and PDF export under calls that overlap or outlive the window: one print operation
// runs at a time, the rest are refused with an error, and nothing takes the viewer down.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import { fixture } from './lib/config.mjs';
import { findWindows, pressIn } from './lib/desktop.mjs';
import { isAlive, pollUntil, temporaryFolder } from './lib/processes.mjs';
import { newSession } from './lib/webdriver.mjs';

const run = promisify(execFile);
const EXPORT_RUNNING = 'a PDF export is already running';
const DIALOG_OPEN = 'the print dialog is already open';
// What a crash or a broken promise of ownership would leave in the viewer's output.
const FAULT_OUTPUT = /AddressSanitizer|runtime error|LeakSanitizer|CRITICAL|Segmentation|Aborted/;

let session;
let pid;

before(async () => {
  session = await newSession([fixture('notes.md')]);
  await session.waitForRender(1);
  pid = session.appPid;
});

after(async () => {
  await session?.close();
});

/** Starts every call in the page in the same turn, so each is sent before any is answered. */
function invokeAtOnce(calls) {
  return session.settle(
    `Promise.all(args.calls.map(([name, a]) =>
       ovBridge.invoke(name, a).then((v) => ({ ok: v }), (e) => ({ err: String(e) }))))`,
    { calls },
  );
}

function temporaryFiles(folder) {
  return readdirSync(folder).filter((name) => name.startsWith('.'));
}

async function assertWholePdf(file) {
  const { stdout: text } = await run('pdftotext', [file, '-']);
  assert.ok(text.includes('A short document for the viewer'), `the PDF lacks the document:\n${text}`);
}

test('two overlapping exports: the first writes its PDF whole, the second is refused, the viewer lives', async () => {
  const folder = temporaryFolder();
  const first = path.join(folder, 'first.pdf');
  const second = path.join(folder, 'second.pdf');
  const answer = await invokeAtOnce([
    ['export_pdf', { path: first }],
    ['export_pdf', { path: second }],
  ]);
  assert.deepEqual(answer, { ok: [{ ok: null }, { err: EXPORT_RUNNING }] });
  await assertWholePdf(first);
  assert.equal(existsSync(second), false, 'the refused export wrote a file');
  assert.deepEqual(temporaryFiles(folder), [], 'a temporary file was left');

  assert.equal(session.appPid, pid, 'the viewer process changed');
  // Once the first export is over, the next one runs.
  assert.deepEqual(await session.invoke('export_pdf', { path: second }), { ok: null });
  await assertWholePdf(second);
  assert.doesNotMatch(session.output, FAULT_OUTPUT);
});

test('print_page twice at once opens one dialog; while it is open, exports and prints are refused', async () => {
  const folder = temporaryFolder();
  const target = path.join(folder, 'during dialog.pdf');
  const answer = await invokeAtOnce([
    ['print_page', {}],
    ['print_page', {}],
  ]);
  assert.deepEqual(answer, { ok: [{ ok: null }, { err: DIALOG_OPEN }] });
  const dialog = await pollUntil(async () => (await findWindows('^Print$', pid))[0], {
    timeout: 10000,
    what: 'the print dialog',
  });
  assert.deepEqual(await session.invoke('export_pdf', { path: target }), { err: DIALOG_OPEN });
  assert.deepEqual(await session.invoke('print_page'), { err: DIALOG_OPEN });
  assert.equal((await findWindows('^Print$', pid)).length, 1, 'more than one print dialog');

  await pressIn(dialog, 'Escape');
  await pollUntil(async () => (await findWindows('^Print$', pid)).length === 0, {
    timeout: 10000,
    what: 'the print dialog to close',
  });
  // Dismissed, the dialog no longer blocks anything.
  assert.deepEqual(await session.invoke('export_pdf', { path: target }), { ok: null });
  await assertWholePdf(target);
  assert.equal(session.appPid, pid, 'the viewer process changed');
  assert.doesNotMatch(session.output, FAULT_OUTPUT);
});

test('closing the window while an export runs ends the viewer cleanly and leaves no temporary file', async () => {
  const own = await newSession([fixture('notes.md')]);
  try {
    await own.waitForRender(1);
    const viewer = own.appPid;
    const folder = temporaryFolder();
    const target = path.join(folder, 'closed.pdf');
    // Both messages leave the page in one turn: the close arrives while the export runs.
    await own.execute(
      `ovBridge.invoke('export_pdf', { path: arguments[0] }).catch(() => {});
       ovBridge.window.current().close();`,
      target,
    );
    await pollUntil(() => !isAlive(viewer), { timeout: 15000, what: 'the viewer to end' });
    assert.deepEqual(temporaryFiles(folder), [], 'a temporary file was left');
    // Either the export finished before the window went, whole, or nothing was written.
    if (existsSync(target)) await assertWholePdf(target);
    assert.doesNotMatch(own.output, FAULT_OUTPUT);
  } finally {
    await own.close();
  }
});
