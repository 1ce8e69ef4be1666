// Window title, PDF file name proposal and platform detection.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { documentTitle } from '../../page/src/loading.js';
import { pdfProposal } from '../../page/src/printing.js';
import { platformIsMac } from '../../page/src/state.js';

test('window title is the file name, an em dash and the application name', () => {
  const cases = [
    ['/home/u/notes.md', 'notes.md — Markdown Viewer'],
    ['C:\\docs\\a.md', 'a.md — Markdown Viewer'],
    ['notes.md', 'notes.md — Markdown Viewer'],
    ['/a/čtěte mě.md', 'čtěte mě.md — Markdown Viewer'],
  ];
  for (const [path, title] of cases) assert.equal(documentTitle(path), title);
});

test('the PDF proposal lies beside the document', () => {
  const cases = [
    ['/home/u/docs/notes.md', '/home/u/docs/notes.pdf'],
    ['/x/archive.tar.md', '/x/archive.tar.pdf'],
    ['/x/README', '/x/README.pdf'],
    ['/x/.md', '/x/.pdf'],
    ['C:\\docs\\a.md', 'C:\\docs/a.pdf'],
    ['/notes.md', '/notes.pdf'],
    ['notes.md', './notes.pdf'],
    ['docs/notes.md', 'docs/notes.pdf'],
  ];
  for (const [path, proposal] of cases) assert.equal(pdfProposal(path), proposal, path);
});

test('a Mac is recognised from the platform text', () => {
  const cases = [['MacIntel', true], ['macOS', true], ['Linux x86_64', false], ['Win32', false], ['', false], [undefined, false]];
  for (const [platform, isMac] of cases) assert.equal(platformIsMac(platform), isMac, String(platform));
});
