// Alerts, footnotes, math and emoji shortcodes convert as the large code hosts draw them;
// a document without any of them converts exactly as the converter alone does.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { anchorBlockRules } from '../../page/src/anchored-rules.js';
import { ALERT_TITLES, useGithubExtensions } from '../../page/src/github-extensions.js';
import { convertInParts } from '../../page/src/parts.js';
import { likelyHoldsMath } from '../../page/src/math-syntax.js';
import { makeDocument } from '../lib/make-docs.mjs';
import { loadMarked } from '../lib/marked-copies.mjs';

const root = new URL('../../', import.meta.url);

/** A fresh copy of the library, as the page loads it, with or without the extensions. */
function loadExtended(extended = true) {
  const marked = loadMarked();
  anchorBlockRules(marked);
  if (extended) useGithubExtensions(marked);
  return marked;
}

const marked = loadExtended();
const plain = loadExtended(false);
const withoutIcons = (html) => html.replace(/<svg\b[\s\S]*?<\/svg>/g, '<svg/>');

test('the five alerts get their class, icon and Czech title; other quotes stay quotes', () => {
  for (const [kind, title] of Object.entries(ALERT_TITLES)) {
    const html = marked.parse(`> [!${kind.toUpperCase()}]\n> Text *důležitý*.`);
    assert.match(html, new RegExp(`^<div class="markdown-alert markdown-alert-${kind}">`), kind);
    assert.match(html, new RegExp(`<p class="markdown-alert-title"><svg class="octicon [^"]*"[^>]*>[\\s\\S]*</svg>${title}</p>`), kind);
    assert.match(html, /<p>Text <em>důležitý<\/em>.<\/p>\n<\/div>/, kind);
  }
  assert.deepEqual(Object.values(ALERT_TITLES), ['Poznámka', 'Tip', 'Důležité', 'Varování', 'Pozor']);
  for (const quote of ['> [!FOO]\n> text', '> Text [!NOTE]', '> **[!NOTE]**']) {
    assert.equal(marked.parse(quote), plain.parse(quote), quote);
  }
});

test('markup after an alert marker is the alert\'s text, never its title', () => {
  const html = withoutIcons(marked.parse('> [!NOTE] <b title="x">tučně</b>\n> dál'));
  assert.match(html, /<p class="markdown-alert-title"><svg\/>Poznámka<\/p>/);
  assert.match(html, /<p> <b title="x">tučně<\/b>\ndál<\/p>/);
});

test('footnotes: raised links numbered by first reference, notes at the end with back-links', () => {
  const html = marked.parse('A[^z] B[^a] C[^z] D[^chybí].\n\n[^a]: Druhá.\n[^z]: První.\n\nKonec.');
  const refs = [...html.matchAll(/<sup><a id="([^"]+)" href="#([^"]+)" data-footnote-ref[^>]*>(\d+)<\/a><\/sup>/g)]
    .map(([, id, href, number]) => [id, href, number]);
  assert.deepEqual(refs, [
    ['footnote-ref-z', 'footnote-z', '1'],
    ['footnote-ref-a', 'footnote-a', '2'],
    ['footnote-ref-z-2', 'footnote-z', '1'],
  ]);
  assert.match(html, /D\[\^chybí\]\./, 'a reference without a note stays text');
  assert.ok(html.indexOf('<p>Konec.</p>') < html.indexOf('<section class="footnotes"'), 'the notes stand at the end');
  const notes = [...html.matchAll(/<li id="([^"]+)">\n<p>([^<]*) ((?:<a [^>]*>[^<]*(?:<sup>\d<\/sup>)?<\/a> ?)+)<\/p>/g)];
  assert.deepEqual(notes.map(([, id, text]) => [id, text]), [['footnote-z', 'První.'], ['footnote-a', 'Druhá.']]);
  assert.deepEqual([...notes[0][3].matchAll(/href="#([^"]+)"/g)].map(([, href]) => href), ['footnote-ref-z', 'footnote-ref-z-2']);
  assert.match(html, /<h2 id="footnote-label" class="sr-only">Poznámky pod čarou<\/h2>/);
});

test('footnote labels with markup or quotes stay inside their attributes', () => {
  for (const label of ['<img src=x onerror=alert(1)>', 'a" onmouseover="alert(1)', "a' style='x"]) {
    const html = marked.parse(`Text[^${label}].\n\n[^${label}]: Poznámka.`);
    assert.doesNotMatch(html, /<img|onmouseover="|style='/, label);
    assert.match(html, /<sup><a id="footnote-ref-[^" <>]+" href="#footnote-[^" <>]+"/, label);
    assert.match(html, /aria-label="Zpět k odkazu"/, label);
  }
});

test('a second conversion numbers its footnotes afresh', () => {
  const text = 'A[^x].\n\n[^x]: X.';
  assert.equal(marked.parse(text), marked.parse(text));
  assert.equal(marked.parse('Bez poznámek.'), '<p>Bez poznámek.</p>\n');
});

test('footnotes after a first block of another extension: a formula, an alert', () => {
  for (const first of ['$$\nx^2\n$$', '$$x$$', '> [!NOTE]\n> Pozor.']) {
    const html = marked.parse(`${first}\n\nText[^1].\n\n[^1]: Poznámka.`);
    assert.match(html, /<sup><a id="footnote-ref-1" href="#footnote-1"/, first);
    assert.match(html, /<li id="footnote-1">\n<p>Poznámka\./, first);
  }
});

const inline = (tex) => `<span class="math math-inline">${tex}</span>`;
const display = (tex) => `<span class="math math-display">${tex}</span>`;

test('dollars: what is math and what stays text', () => {
  const cases = [
    ['$E = mc^2$', `<p>${inline('E = mc^2')}</p>\n`],
    ['Vzorec $a<b$ a $\\$x$.', `<p>Vzorec ${inline('a&lt;b')} a ${inline('\\$x')}.</p>\n`],
    ['$$\\sum_i x_i$$ uprostřed', `<p>${display('\\sum_i x_i')} uprostřed</p>\n`],
    ['Text\n$$\nx^2\n$$', `<p>Text\n${display('x^2')}</p>\n`],
    // Prices, spaces inside the dollars, a digit after the closing one, escapes, code.
    ['Stojí $5 a $6.', '<p>Stojí $5 a $6.</p>\n'],
    ['$ x$ a $x $', '<p>$ x$ a $x $</p>\n'],
    ['$x$5', '<p>$x$5</p>\n'],
    ['\\$x\\$', '<p>$x$</p>\n'],
    ['`$x$`', '<p><code>$x$</code></p>\n'],
    ['$neuzavřený', '<p>$neuzavřený</p>\n'],
    ['$$', '<p>$$</p>\n'],
    ['$a\n\nb$', '<p>$a</p>\n<p>b$</p>\n'],
  ];
  for (const [text, html] of cases) assert.equal(marked.parse(text), html, text);
});

test('display blocks and math fences become display formulas; other fences stay code', () => {
  const block = (tex) => `<div class="math math-display">${tex}</div>\n`;
  const cases = [
    ['$$\n\\frac{a}{b}\n$$', block('\\frac{a}{b}')],
    ['$$\na\\\\\nb\n$$\n\nDál.', `${block('a\\\\\nb')}<p>Dál.</p>\n`],
    ['$$ x + y $$', block('x + y')],
    ['```math\nx < y\n```', block('x &lt; y')],
    ['> $$\n> q\n> $$', `<blockquote>\n${block('q')}</blockquote>\n`],
    ['```js\nconst a = "$x$";\n```', '<pre><code class="language-js">const a = &quot;$x$&quot;;\n</code></pre>\n'],
    ['$$\nneuzavřený\n\nodstavec', '<p>$$\nneuzavřený</p>\n<p>odstavec</p>\n'],
  ];
  for (const [text, html] of cases) assert.equal(marked.parse(text), html, text);
});

test('shortcodes of the table become emoji; unknown ones and those in code stay', () => {
  const cases = [
    [':rocket: :+1: :tada:', '<p>🚀 👍 🎉</p>\n'],
    [':neznamy: :Rocket: : rocket: ::', '<p>:neznamy: :Rocket: : rocket: ::</p>\n'],
    ['`:rocket:`', '<p><code>:rocket:</code></p>\n'],
    ['    :rocket:', '<pre><code>:rocket:\n</code></pre>\n'],
    ['[odkaz](https://example.com/:rocket:)', '<p><a href="https://example.com/:rocket:">odkaz</a></p>\n'],
    ['čas 10:30:rocket:', '<p>čas 10:30🚀</p>\n'],
  ];
  for (const [text, html] of cases) assert.equal(marked.parse(text), html, text);
});

test('a document without the four converts exactly as the converter alone does', () => {
  const texts = [
    makeDocument(40 * 1000).markdown,
    readFileSync(new URL('tests/fixtures/e2e/notes.md', root), 'utf8'),
    readFileSync(new URL('tests/fixtures/e2e/headings.md', root), 'utf8'),
    'Čas 10:30, poměr 1:2, adresa mailto:a@b.cz a http://x.cz/a:b a www.x.cz: konec.',
    'Text **tučně**:kurzíva_ a [^ nic] a [!NOTE] mimo citaci, a_b_c: `kód`.',
  ];
  for (const text of texts) assert.equal(marked.parse(text), plain.parse(text), text.slice(0, 60));
});

test('a long text converted in parts gives what one conversion gives', () => {
  const text = `${'> [!TIP]\n> Rada[^1] :rocket: $x^2$\n\n'.repeat(40)}[^1]: Poznámka.\n`;
  assert.equal(convertInParts(marked, text, 300, 100).join(''), marked.parse(text));
});

test('the guess before conversion: formulas outside code start the typesetter\'s load, prices and code do not', () => {
  const cases = [
    ['Vzorec $E = mc^2$.', true],
    ['$$\nx^2\n$$', true],
    ['$$ x $$', true],
    ['```math\nx\n```', true],
    ['Stojí $5 a $6.', false],
    ['Cesta `$HOME/$USER` v kódu.', false],
    ['```sh\necho $HOME$PATH\n```\n\nText.', false],
    ['~~~\n$a$\n~~~', false],
    ['    $a$ odsazený kód', false],
    ['\\$a$ b', false],
    ['Bez dolarů a bez matematiky.', false],
  ];
  for (const [text, expected] of cases) assert.equal(likelyHoldsMath(text), expected, text);
});
