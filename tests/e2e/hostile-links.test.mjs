// Links of a hostile document to local targets: a link can only show a Markdown document in
// the window or select a file in the file manager. Devices, FIFOs, encoded slashes and NUL,
// very long names and ../ chains are refused or only revealed, a desktop entry and a script
// never run, and a loop of links between two documents only walks between them.

import assert from 'node:assert/strict';
import { chmodSync, existsSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { startRecordingFileManager } from './lib/file-manager.mjs';
import { pollUntil, sleep, temporaryFolder } from './lib/processes.mjs';
import { environmentWithRecordingBrowser } from './lib/recording-browser.mjs';
import { newSession } from './lib/webdriver.mjs';

const folder = temporaryFolder('ov-hostile-links-');
const marker = path.join(folder, 'RAN');
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

/** [link text, address, what follows: a notice text, "reveal <path>", or "show <name>"] */
const TARGETS = [
  ['device', 'file:///dev/zero', 'Odkaz nelze otevřít: zero'],
  ['device by path', '/dev/null', 'Odkaz nelze otevřít: null'],
  ['FIFO named like a document', 'roura.md', 'Odkaz nelze otevřít: roura.md'],
  ['desktop entry', 'spustit.desktop', `reveal ${path.join(folder, 'spustit.desktop')}`],
  ['script', 'skript.sh', `reveal ${path.join(folder, 'skript.sh')}`],
  ['../ chain', '../../../../../../../../etc/passwd', 'reveal /etc/passwd'],
  ['encoded slashes', '..%2F..%2F..%2Fetc%2Fpasswd', 'Odkaz nelze otevřít: ..%2F..%2F..%2Fetc%2Fpasswd'],
  ['encoded NUL', 'b.md%00.pdf', 'Odkaz nelze otevřít: b.md%00.pdf'],
  ['very long name', `${'dlouhé'.repeat(60)}.md`, `Odkazovaný soubor neexistuje: ${'dlouhé'.repeat(60)}.md`],
  ['remote file address', 'file://example.com/etc/passwd', 'Odkaz nelze otevřít: file://example.com/etc/passwd'],
  ['document that is not UTF-8', 'latin.md', 'Odkazovaný soubor nelze přečíst: latin.md'],
];

const linkLine = TARGETS.map(([text, href]) => `<a href="${href}">${text}</a>`).join(' · ');

describe('hostile link targets', () => {
  let session;
  let browser;
  let fileManager;

  before(async () => {
    writeFileSync(path.join(folder, 'a.md'), `# Dokument A\n\n${linkLine}\n\n[Na B](b.md)\n`);
    writeFileSync(path.join(folder, 'b.md'), '# Dokument B\n\n[Na A](a.md#dokument-a)\n');
    execFileSync('mkfifo', [path.join(folder, 'roura.md')]);
    writeFileSync(path.join(folder, 'latin.md'), Buffer.from([0x23, 0x20, 0xe9, 0x0a]));
    writeFileSync(path.join(folder, 'spustit.desktop'),
      `[Desktop Entry]\nType=Application\nName=Run\nExec=touch ${marker}\n`);
    writeFileSync(path.join(folder, 'skript.sh'), `#!/bin/sh\ntouch '${marker}'\n`);
    chmodSync(path.join(folder, 'skript.sh'), 0o755);
    browser = await environmentWithRecordingBrowser();
    fileManager = await startRecordingFileManager(browser.env);
    session = await newSession([path.join(folder, 'a.md')], browser.env);
    await session.waitFor(`return document.title === 'a.md — Markdown Viewer' && Number(document.body.dataset.renderCount) >= 1;`);
  });

  after(async () => {
    await session?.close();
    fileManager?.stop();
  });

  const click = async (text) => {
    const link = await session.execute(`return [...document.querySelectorAll('#content a')].find((a) => a.textContent === ${JSON.stringify(text)});`);
    await session.click(link[ELEMENT]);
  };

  for (const [text, , outcome] of TARGETS) {
    test(`${text}: ${outcome}`, async () => {
      const revealedBefore = fileManager.shown().length;
      await session.execute(`const n = document.getElementById('notice'); if (n) n.textContent = '';`);
      await click(text);
      if (outcome.startsWith('reveal ')) {
        await pollUntil(() => fileManager.shown().length > revealedBefore, { what: 'the file manager' });
        assert.equal(fileManager.shown().at(-1), `ShowItems file://${encodeURI(outcome.slice('reveal '.length))}`);
      } else {
        await session.waitFor(`return document.getElementById('notice')?.textContent === ${JSON.stringify(outcome)};`, {
          what: `the notice "${outcome}"`,
        });
        assert.equal(fileManager.shown().length, revealedBefore);
      }
      assert.equal(await session.execute('return document.title;'), 'a.md — Markdown Viewer');
      assert.equal(await session.execute(`return location.href;`), 'app://localhost/index.html');
    });
  }

  test('a loop of links between two documents only walks between them', async () => {
    for (let round = 0; round < 5; round += 1) {
      await click('Na B');
      await session.waitFor(`return document.title === 'b.md — Markdown Viewer' && document.querySelector('#content h1')?.textContent === 'Dokument B';`);
      await click('Na A');
      await session.waitFor(`return document.title === 'a.md — Markdown Viewer' && document.querySelector('#content h1')?.textContent === 'Dokument A';`);
    }
    assert.equal(await session.execute(`return location.href;`), 'app://localhost/index.html');
  });

  test('nothing ran and nothing reached the desktop but the file manager', async () => {
    await sleep(500);
    assert.equal(existsSync(marker), false, 'the desktop entry or the script ran');
    assert.equal(browser.recorded(), '');
  });
});
