// The history of shown documents, the rule for which links the page follows itself, and the
// notices' texts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { DocumentHistory } from '../../page/src/history.js';
import { isLocalLink } from '../../page/src/links.js';
import { noticeText } from '../../page/src/notice.js';

test('Back and Forward walk the history like a browser, each entry with its place', () => {
  const history = new DocumentHistory();
  assert.equal(history.current, null);
  assert.equal(history.step(-1), null);
  history.visit('/d/README.md');
  history.remember(120);
  history.visit('/d/install.md');
  history.remember(40);
  history.visit('/d/api.md');
  assert.deepEqual(history.step(-1), { path: '/d/install.md', scroll: 40 });
  assert.deepEqual(history.step(-1), { path: '/d/README.md', scroll: 120 });
  assert.equal(history.canGoBack(), false);
  assert.equal(history.step(-1), null);
  assert.equal(history.current.path, '/d/README.md', 'a step past the end changes nothing');
  assert.deepEqual(history.step(1), { path: '/d/install.md', scroll: 40 });
  // A new document from the middle forgets what lay ahead.
  history.remember(7);
  history.visit('/d/other.md');
  assert.equal(history.canGoForward(), false);
  assert.deepEqual(history.entries.map((entry) => entry.path), ['/d/README.md', '/d/install.md', '/d/other.md']);
  assert.deepEqual(history.step(-1), { path: '/d/install.md', scroll: 7 });
});

test('the history keeps the newest entries up to its limit', () => {
  const history = new DocumentHistory(100);
  for (let i = 0; i < 250; i += 1) history.visit(`/d/${i}.md`);
  assert.equal(history.entries.length, 100);
  assert.equal(history.entries[0].path, '/d/150.md');
  assert.equal(history.current.path, '/d/249.md');
  let steps = 0;
  while (history.step(-1)) steps += 1;
  assert.equal(steps, 99);
});

test('the page follows relative, absolute and file: links; anchors and other schemes stay', () => {
  const cases = [
    ['docs/install.md', true],
    ['./CONTRIBUTING.md', true],
    ['../README.md#úvod', true],
    ['n%C3%A1vod.md#errors', true],
    ['/home/u/notes.md', true],
    ['file:///home/u/notes.md', true],
    ['FILE:///x.md', true],
    ['manual.pdf', true],
    ['  docs/a.md ', true],
    ['?plain=1', true],
    ['java\tscript:x', true],
    ['#errors', false],
    ['', false],
    ['   ', false],
    [null, false],
    ['//example.com/a.md', false],
    ['https://example.com/a.md', false],
    ['HTTP://example.com/', false],
    ['mailto:a@example.com', false],
    ['tel:+420123', false],
    ['javascript:alert(1)', false],
    ['data:text/html,x', false],
    ['app://localhost/main.js', false],
    ['asset://localhost/%2Fetc%2Fpasswd', false],
  ];
  for (const [href, local] of cases) assert.equal(isLocalLink(href), local, String(href));
});

test('notices name the target in Czech', () => {
  assert.equal(noticeText('missing', 'install.md'), 'Odkazovaný soubor neexistuje: install.md');
  assert.equal(noticeText('unreadable', 'a.md'), 'Odkazovaný soubor nelze přečíst: a.md');
  assert.equal(noticeText('not-markdown', 'a.pdf'), 'Nejde o dokument Markdown: a.pdf');
  assert.equal(noticeText('refused', 'pipe.md'), 'Odkaz nelze otevřít: pipe.md');
  assert.equal(noticeText('something new', 'x'), 'Odkaz nelze otevřít: x');
});
