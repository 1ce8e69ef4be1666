// Structure of the page document and the colour variables of the style sheet.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

const html = readFileSync(new URL('../../page/index.html', import.meta.url), 'utf8');
const css = readFileSync(new URL('../../page/styles.css', import.meta.url), 'utf8');

const head = html.slice(html.indexOf('<head>'), html.indexOf('</head>'));
const body = html.slice(html.indexOf('<body>'), html.indexOf('</body>'));

test('the head loads sheets and scripts in their order', () => {
  assert.match(html, /^<!DOCTYPE html>\s*<html lang="cs">/);
  const tags = [...head.matchAll(/<(meta|title|link|script)\b[^>]*>/g)].map((m) => m[0]);
  assert.deepEqual(tags, [
    '<meta charset="UTF-8">',
    '<meta name="viewport" content="width=device-width, initial-scale=1.0">',
    '<title>',
    '<link rel="stylesheet" href="styles.css">',
    '<link rel="stylesheet" id="hljs-theme" href="lib/github.min.css">',
    '<script src="main.js" defer>',
  ]);
  assert.match(head, /<title>Markdown Viewer<\/title>/);
});

test('every id the script addresses exists exactly once', () => {
  const ids = [...html.matchAll(/\bid="([^"]+)"/g)].map((m) => m[1]);
  const expected = [
    'hljs-theme', 'toolbar', 'toc-panel', 'toc-title', 'toc-list', 'toc-resizer', 'search-bar',
    'search-input', 'search-count', 'search-prev', 'search-next', 'search-close', 'content',
  ];
  assert.deepEqual([...ids].sort(), [...expected].sort());
});

test('the body holds toolbar, hidden panel, hidden search bar and content in order', () => {
  const order = [...body.matchAll(/<(header|nav|div|ul|input|span|button)\b([^>]*)>/g)]
    .map(([, tag, attributes]) => `${tag}${/id="([^"]+)"/.exec(attributes)?.[1] ? '#' + /id="([^"]+)"/.exec(attributes)[1] : ''}`)
    .filter((entry) => entry.includes('#'));
  assert.deepEqual(order, [
    'header#toolbar', 'nav#toc-panel', 'div#toc-title', 'ul#toc-list', 'div#toc-resizer', 'div#search-bar',
    'input#search-input', 'span#search-count', 'button#search-prev', 'button#search-next', 'button#search-close',
    'div#content',
  ]);
  // Named landmarks for screen readers: the toolbar, the contents panel and the search bar.
  assert.match(body, /<header id="toolbar" aria-label="Nástroje">/);
  assert.match(body, /<nav id="toc-panel" class="hidden" aria-labelledby="toc-title">/);
  assert.match(body, /<div id="search-bar" class="hidden" role="search" aria-label="Hledání v dokumentu">/);
  assert.match(body, /<div id="toc-title">Obsah<\/div>/);
  assert.match(body, /<input type="text" id="search-input" placeholder="Hledat\u2026" aria-label="Hledat v dokumentu">/);
  assert.match(body, /id="search-prev" title="Předchozí výskyt \(Shift\+F3\)">\u2039</);
  assert.match(body, /id="search-next" title="Další výskyt \(F3\)">\u203A</);
  assert.match(body, /id="search-close" title="Zavřít \(Esc\)">\u00D7</);
  assert.match(body, /<ul id="toc-list"><\/ul>/);
  assert.match(body, /<div id="toc-resizer"><\/div>/);
  assert.match(body, /<span id="search-count"><\/span>/);
  assert.match(body, /<div id="content"><\/div>/);
});

test('the toolbar has eight icon buttons in four groups', () => {
  const toolbar = body.slice(body.indexOf('<header'), body.indexOf('</header>'));
  const items = [...toolbar.matchAll(/<button type="button" data-action="([^"]+)" title="([^"]+)"><svg viewBox="0 0 16 16"[^>]*><path d="([^"]+)"([^>]*)\/><\/svg><\/button>|<span class="toolbar-sep"><\/span>/g)]
    .map((m) => (m[1] ? [m[1], m[2], m[3], m[4].trim()] : '|'));
  assert.deepEqual(items, [
    ['toggleToc', 'Panel obsahu (Cmd/Ctrl+T)', 'M2 3h2v2H2zM6 3h8v2H6zM2 7h2v2H2zM6 7h8v2H6zM2 11h2v2H2zM6 11h8v2H6z', ''],
    ['openSearch', 'Hledat (Cmd/Ctrl+F)', 'M11.7 10.3a6 6 0 1 0-1.4 1.4l3 3 1.4-1.4zM7 11a4 4 0 1 1 0-8 4 4 0 0 1 0 8z', ''],
    '|',
    ['toggleDarkMode', 'Tmavý/světlý režim (Cmd/Ctrl+D)', 'M8 1a7 7 0 1 0 7 7 5.5 5.5 0 0 1-7-7z', ''],
    '|',
    ['zoomOut', 'Zmenšit (Cmd/Ctrl+\u2212)', 'M3 7h10v2H3z', ''],
    ['zoomIn', 'Zvětšit (Cmd/Ctrl++)', 'M7 3h2v4h4v2H9v4H7V9H3V7h4z', ''],
    '|',
    ['reload', 'Znovu načíst (F5, Cmd/Ctrl+R)', 'M8 3a5 5 0 1 0 5 5h-2a3 3 0 1 1-3-3v2l4-3-4-3z', ''],
    '|',
    ['print', 'Tisk (Cmd/Ctrl+P)', 'M4 1h8v3H4zM2 5h12a1 1 0 0 1 1 1v5h-3v4H4v-4H1V6a1 1 0 0 1 1-1zm4 7v2h4v-2z', ''],
    ['exportPdf', 'Export do PDF (Cmd/Ctrl+E)', 'M4 1h5l4 4v10H4zM9 1v4h4M6 8h4M6 11h4', 'fill="none" stroke="currentColor" stroke-width="1.5"'],
  ]);
  // Nothing in the toolbar besides buttons and separators.
  assert.equal((toolbar.match(/<button\b/g) ?? []).length, 8);
  assert.equal((toolbar.match(/<span\b/g) ?? []).length, 4);
});

test('no inline script or event handler (the policy allows only the page\'s own scripts)', () => {
  for (const [, attributes, content] of html.matchAll(/<script\b([^>]*)>([\s\S]*?)<\/script>/g)) {
    assert.match(attributes, /\ssrc="/);
    assert.equal(content.trim(), '');
  }
  assert.doesNotMatch(html, /\son[a-z]+\s*=/i);
  assert.doesNotMatch(html, /javascript:/i);
  assert.doesNotMatch(html, /\sstyle=/i);
});

test('both themes define every colour variable', () => {
  const block = (selector) => {
    const start = css.indexOf(`${selector} {`);
    assert.notEqual(start, -1, selector);
    return css.slice(start, css.indexOf('}', start));
  };
  const light = block(':root');
  const dark = block(':root.dark');
  const colours = {
    '--text-color': ['#24292e', '#c9d1d9'],
    '--bg-color': ['#ffffff', '#0d1117'],
    '--border-color': ['#eaecef', '#30363d'],
    '--code-bg': ['#f6f8fa', '#161b22'],
    '--quote-color': ['#6a737d', '#8b949e'],
    '--link-color': ['#0366d6', '#58a6ff'],
    '--table-header-bg': ['#f6f8fa', '#161b22'],
  };
  for (const [name, [lightValue, darkValue]] of Object.entries(colours)) {
    assert.ok(light.includes(`${name}: ${lightValue};`), `${name} light`);
    assert.ok(dark.includes(`${name}: ${darkValue};`), `${name} dark`);
  }
  assert.ok(light.includes('--toolbar-h: 42px;'));
  assert.match(css, /\.hidden\s*\{\s*display: none !important;/);
});
