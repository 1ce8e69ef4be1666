// The converter the host runs on the launch document is the page's converter: bundled as
// the host embeds it and run in a bare script context (no window, no document, no worker),
// it answers exactly what the converter's worker answers for the same text, emoji table
// included, so that the launch document looks as it does once reloaded.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';
import * as esbuild from 'esbuild';
import { loadMarked, treeDocuments } from '../lib/marked-copies.mjs';
import { setUpMarked } from '../../page/src/marked-setup.js';
import { answerConversion } from '../../page/src/conversion-answers.js';
import { limitLineNesting } from '../../page/src/limits.js';
import { firstScreenPart } from '../../page/src/first-screen-part.js';
import { LONG_DOCUMENT_CHARS } from '../../page/src/budgets.js';
import { makeDocument } from '../lib/make-docs.mjs';

const source = (name) => fileURLToPath(new URL(`../../page/src/${name}`, import.meta.url));

async function bundled(entry, options = {}) {
  const result = await esbuild.build({
    entryPoints: [source(entry)],
    bundle: true,
    format: 'iife',
    target: 'es2020',
    minify: true,
    write: false,
    logLevel: 'silent',
    ...options,
  });
  return result.outputFiles[0].text;
}

// As the host's script context offers it: `self` and importScripts of the page's scripts.
async function hostContext() {
  const scripts = { 'lib/emoji-names.js': await bundled('emoji-names-table.js', { minify: false }) };
  const context = vm.createContext({});
  context.self = context;
  context.importScripts = (url) => vm.runInContext(scripts[url], context);
  vm.runInContext(await bundled('launch-conversion.js', { alias: { gemoji: source('emoji-names-on-demand.js') } }), context);
  return context;
}

function workerAnswers(text) {
  const marked = loadMarked();
  setUpMarked(marked);
  const answers = [];
  answerConversion(marked, limitLineNesting(text), (answer) => answers.push(answer));
  return answers;
}

test('the host converts as the worker does: the text, emoji, nesting cut, every fixture of the tree', async () => {
  const context = await hostContext();
  const texts = [
    '# Nadpis\n\nŽluťoučký kůň :rocket: a `kód`.\n',
    `${'> '.repeat(400)}hluboko\n`,
    '| a | b |\n|---|:-:|\n| 1 | 2 |\n\n- [x] hotovo\n\n[^1]: poznámka\n',
    ...treeDocuments(),
  ];
  for (const text of texts) {
    const made = JSON.parse(context.ovConvertLaunchText(text));
    assert.equal(made.text, text);
    assert.equal(made.firstScreen, false);
    assert.deepEqual(made.answers, workerAnswers(text), text.slice(0, 40));
  }
});

test('of a long text the host converts the start the page shows first, and nothing when it has none', async () => {
  const context = await hostContext();
  const long = makeDocument(2 * LONG_DOCUMENT_CHARS).markdown;
  const start = firstScreenPart(long);
  assert.ok(start !== null && start.length < long.length / 4);
  const made = JSON.parse(context.ovConvertLaunchText(long));
  assert.equal(made.text, start);
  assert.equal(made.firstScreen, true);
  assert.deepEqual(made.answers, workerAnswers(start));
  // One long paragraph has no blank line to end a first screen at: the worker converts it whole.
  assert.equal(context.ovConvertLaunchText('slovo '.repeat(LONG_DOCUMENT_CHARS / 3)), null);
});
