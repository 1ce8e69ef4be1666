// A document written for GitHub shows its alerts, footnotes, formulas and emoji shortcodes
// the way GitHub draws them, in both themes and in an exported PDF; a document without
// formulas never loads the typesetter.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { promisify } from 'node:util';
import { fixture } from './lib/config.mjs';
import { temporaryFolder } from './lib/processes.mjs';
import { Key, newSession } from './lib/webdriver.mjs';

const run = promisify(execFile);

// The toolbar's height and the gap below it, where a footnote scrolled to stands.
const TARGET_TOP = 42 + 8;

const ALERTS = [
  ['note', 'Poznámka'],
  ['tip', 'Tip'],
  ['important', 'Důležité'],
  ['warning', 'Varování'],
  ['caution', 'Pozor'],
];

const DRAWN = `const content = document.getElementById('content');
  return {
    alerts: [...content.querySelectorAll('.markdown-alert')].map((alert) => {
      const title = alert.querySelector('.markdown-alert-title');
      const style = getComputedStyle(alert);
      return {
        kind: alert.className.replace('markdown-alert markdown-alert-', ''),
        title: title.textContent,
        icon: title.querySelector('svg.octicon') !== null,
        bar: style.borderLeftWidth + ' ' + style.borderLeftStyle,
        barColor: style.borderLeftColor,
        titleColor: getComputedStyle(title).color,
      };
    }),
    inline: [...content.querySelectorAll('.math-inline')].map((math) => ({
      typeset: math.querySelector('.katex') !== null,
      error: math.classList.contains('math-error') ? math.title : null,
      text: math.classList.contains('math-error') ? math.textContent : math.querySelector('annotation')?.textContent,
      links: math.querySelectorAll('a, [href]').length,
    })),
    display: [...content.querySelectorAll('.math-display')].map((math) => math.querySelector('.katex-display') !== null),
    katexFonts: [...document.fonts].filter((font) => font.family.includes('KaTeX') && font.status === 'loaded').length,
    paragraph: content.querySelector('p').textContent,
    prices: [...content.querySelectorAll('p')].find((p) => p.textContent.includes('cena')).textContent,
    refs: [...content.querySelectorAll('sup > a[data-footnote-ref]')].map((a) => [a.textContent, a.getAttribute('href')]),
    notes: [...content.querySelectorAll('section.footnotes li')].map((li) => li.id),
  };`;

describe('a document written for GitHub', () => {
  let session;
  const lightColors = new Map();

  before(async () => {
    session = await newSession([fixture('github.md')]);
    await session.waitForRender(1, 30000);
  });

  after(async () => {
    await session?.close();
  });

  async function checkDrawn(theme) {
    const drawn = await session.execute(DRAWN);
    assert.deepEqual(drawn.alerts.map(({ kind, title, icon, bar }) => [kind, title, icon, bar]),
      ALERTS.map(([kind, title]) => [kind, title, true, '4px solid']), theme);
    for (const { kind, barColor, titleColor } of drawn.alerts) {
      assert.equal(titleColor, barColor, `${kind}: the title takes the bar's colour (${theme})`);
      if (theme === 'light') lightColors.set(kind, barColor);
      else assert.notEqual(barColor, lightColors.get(kind), `${kind}: the dark theme has its own colour`);
    }
    assert.equal(new Set(drawn.alerts.map(({ barColor }) => barColor)).size, 5, 'each alert has its colour');

    assert.deepEqual(drawn.inline, [
      { typeset: true, error: null, text: 'E = mc^2', links: 0 },
      { typeset: false, error: drawn.inline[1].error, text: '\\frac{1}{', links: 0 },
      { typeset: true, error: null, text: '\\href{javascript:alert(1)}{klikni}', links: 0 },
    ], theme);
    assert.match(drawn.inline[1].error, /^KaTeX parse error/);
    assert.deepEqual(drawn.display, [true, true], 'the $$ block and the math fence are typeset');
    assert.ok(drawn.katexFonts > 0, 'the typesetter\'s fonts came from the page\'s files');
    assert.match(drawn.prices, /cena \$5 a \$6 zůstane/);

    assert.match(drawn.paragraph, /GitHub 🚀 s poznámkou/);
    assert.match(drawn.paragraph, /:neznamy_kod: zůstane a :tada: v kódu/);
    assert.deepEqual(drawn.refs, [['1', '#fn-první'], ['2', '#fn-druhá']].map(([n, href]) => [n, encodeURI(href)]));
    assert.deepEqual(drawn.notes, ['fn-první', 'fn-druhá'].map(encodeURIComponent));
  }

  /**
   * Waits until the element stands just below the toolbar (the scroll is smooth). Inside the
   * zoomed content this engine gives rects in the content's own pixels, less the page's
   * scroll in the page's pixels.
   */
  function scrolledTo(selector) {
    return session.waitFor(`const rect = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
      const zoom = Number(document.getElementById('content').style.zoom) || 1;
      const top = (rect.top + window.scrollY) * zoom - window.scrollY;
      return Math.abs(top - ${TARGET_TOP}) <= 1;`, {
      what: `${selector} below the toolbar`,
    });
  }

  test('in the light theme: alerts, formulas, emoji and footnotes as GitHub draws them', async () => {
    await checkDrawn('light');
  });

  test('a footnote reference and its back-link scroll below the toolbar, also when zoomed', async () => {
    // The first note: the long second one below it lets it scroll up to the toolbar.
    const note = `li[id="${encodeURIComponent('fn-první')}"]`;
    const ref = `a[id="${encodeURIComponent('fnref-první')}"]`;
    await session.execute(`document.querySelector('${ref}').click();`);
    await scrolledTo(note);
    await session.execute(`document.querySelector('${note} a[data-footnote-backref]').click();`);
    await scrolledTo(ref);
    await session.press(Key.Control, '+');
    await session.press(Key.Control, '+');
    await session.execute('window.scrollTo(0, 0);');
    await session.execute(`document.querySelector('${ref}').click();`);
    await scrolledTo(note);
    // The same link again, from the top, scrolls again.
    await session.execute('window.scrollTo(0, 0);');
    await session.execute(`document.querySelector('${ref}').click();`);
    await scrolledTo(note);
    await session.press(Key.Control, '0');
    await session.execute('window.scrollTo(0, 0);');
  });

  test('the search finds what the formulas show, not their hidden copies', async () => {
    const count = (query) => session.execute(`
      const input = document.getElementById('search-input');
      input.value = arguments[0];
      input.dispatchEvent(new Event('input'));
      return document.getElementById('search-count').textContent;`, query);
    await session.press(Key.Control, 'f');
    // "mc^2" stands only in the typeset formula's source; the error formula shows its own.
    assert.equal(await count('mc^2'), '0/0');
    assert.equal(await count('\\frac{1}{'), '1/1');
    await session.press(Key.Escape);
  });

  test('in the dark theme the same, in the dark colours', async () => {
    await session.press(Key.Control, 'd');
    await session.waitFor(`return document.documentElement.classList.contains('dark');`, { what: 'the dark theme' });
    await checkDrawn('dark');
    await session.press(Key.Control, 'd');
  });

  test('an exported PDF holds the formulas and the alert titles', async () => {
    const target = path.join(temporaryFolder(), 'github.pdf');
    assert.deepEqual(await session.invoke('export_pdf', { path: target }), { ok: null });
    const { stdout: text } = await run('pdftotext', [target, '-']);
    assert.match(text, /E\s*=\s*mc\s*2/, `the PDF lacks the inline formula:\n${text}`);
    assert.match(text, /n\s*\(\s*n\s*\+\s*1\s*\)/, 'the PDF lacks the fenced formula');
    for (const [, title] of ALERTS) assert.ok(text.includes(title), `the PDF lacks the alert "${title}"`);
  });
});

test('a document without formulas does not load the typesetter', async () => {
  const session = await newSession([fixture('notes.md')]);
  try {
    await session.waitForRender(1);
    const loaded = await session.execute(`return {
      script: typeof window.katex,
      sheets: [...document.querySelectorAll('link, script')].filter((e) => /katex/.test(e.href || e.src)).length,
    };`);
    assert.deepEqual(loaded, { script: 'undefined', sheets: 0 });
  } finally {
    await session.close();
  }
});
