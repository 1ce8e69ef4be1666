// The converter library as the page loads it, a fresh copy in a realm of its own for each
// call (rule changes made to one copy never reach another), and the documents of the tree
// that conversions are compared on.

import { readFileSync, readdirSync } from 'node:fs';
import vm from 'node:vm';

const root = new URL('../../', import.meta.url);
const markedSource = readFileSync(new URL('node_modules/marked/marked.min.js', root), 'utf8');

/** A fresh copy of the library. */
export function loadMarked() {
  const context = vm.createContext({});
  vm.runInContext(markedSource, context);
  return context.marked;
}

/** docs/sample.md and every Markdown fixture of the end-to-end tests, as texts. */
export function treeDocuments() {
  const fixtures = new URL('tests/fixtures/e2e/', root);
  return [
    readFileSync(new URL('docs/sample.md', root), 'utf8'),
    ...readdirSync(fixtures)
      .filter((name) => name.endsWith('.md'))
      .map((name) => readFileSync(new URL(name, fixtures), 'utf8')),
  ];
}
