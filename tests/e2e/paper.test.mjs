// Paper as a reader expects it, exported the way a user does (Ctrl+E, the save dialog, the
// closing message): A4 with margins on every page, no heading left alone at a page's foot,
// light paper from a dark screen, and a PDF that navigates like the document (outline,
// web links, links to headings, title). The PDF is read back with poppler's and qpdf's tools.

import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import { findWindows, pressIn, xdotool } from './lib/desktop.mjs';
import { viewerEnvironment } from './lib/environment.mjs';
import { pollUntil, temporaryFolder } from './lib/processes.mjs';
import { Key, newSession } from './lib/webdriver.mjs';
import { exportThroughDialog } from './lib/pdf-export.mjs';
import { SECTIONS, sectionedDocument } from '../lib/sectioned-document.mjs';

const run = promisify(execFile);
const MM = 72 / 25.4;
const folder = temporaryFolder('ov-paper-');
const documentPath = path.join(folder, 'příručka.md');
writeFileSync(documentPath, sectionedDocument());

async function openViewer(settings, extra = {}) {
  const configHome = temporaryFolder('ov-config-');
  mkdirSync(path.join(configHome, 'cz.ovmdviewer.Viewer'));
  writeFileSync(path.join(configHome, 'cz.ovmdviewer.Viewer', 'settings.json'), JSON.stringify(settings));
  const session = await newSession([documentPath], await viewerEnvironment({ configHome, extra }));
  await session.waitForRender(1);
  await session.waitFor('return document.querySelector(".mermaid svg") !== null;');
  return session;
}

/**
 * Exports as a user does; answers what the page showed while the closing message was open.
 */
async function exportWithKeys(session, target) {
  const { message } = await exportThroughDialog(session, target);
  const whileShown = await session.execute(`return {
    exporting: document.body.classList.contains('exporting-pdf'),
    toolbar: getComputedStyle(document.getElementById('toolbar')).display,
    background: getComputedStyle(document.body).backgroundColor,
  };`);
  await pressIn(message, 'Return');
  assert.ok(existsSync(target), 'no PDF was written');
  return whileShown;
}

/** Every word of the PDF with its page and box (points from the top-left corner). */
async function wordsOf(file) {
  const { stdout } = await run('pdftotext', ['-bbox', file, '-'], { maxBuffer: 64 << 20 });
  const pages = [];
  for (const page of stdout.split('<page ').slice(1)) {
    const [, width, height] = page.match(/width="([\d.]+)" height="([\d.]+)"/);
    const words = [...page.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)].map(
      ([, x0, y0, x1, y1, text]) => ({ x0: +x0, y0: +y0, x1: +x1, y1: +y1, text }),
    );
    pages.push({ width: +width, height: +height, words });
  }
  return pages;
}

/** The last line of a page: the words whose box overlaps the lowest word's. */
function lastLine(page) {
  const lowest = Math.max(...page.words.map((word) => word.y1));
  const bottom = page.words.filter((word) => word.y1 > lowest - 4);
  return bottom.sort((a, b) => a.x0 - b.x0).map((word) => word.text).join(' ');
}

/** Mean grey of page 1 rendered small, 0 black to 1 white. */
async function pageOneLightness(file) {
  const { stdout } = await run('pdftoppm', ['-gray', '-r', '24', '-f', '1', '-l', '1', file], {
    encoding: 'buffer',
    maxBuffer: 16 << 20,
  });
  // Binary PGM: "P5", width, height, maximum, then one byte per pixel.
  const header = stdout.subarray(0, 64).toString('latin1').match(/^P5\s+(\d+)\s+(\d+)\s+(\d+)\s/);
  const pixels = stdout.subarray(header[0].length);
  let sum = 0;
  for (const value of pixels) sum += value;
  return sum / pixels.length / Number(header[3]);
}

async function qpdfJson(file, key) {
  const { stdout } = await run('qpdf', ['--json=2', `--json-key=${key}`, file], { maxBuffer: 64 << 20 });
  return JSON.parse(stdout);
}

let light;
let dark;
const lightPdf = path.join(folder, 'světlý.pdf');
const darkPdf = path.join(folder, 'tmavý.pdf');
let shownWhileLight;
let shownWhileDark;

before(async () => {
  light = await openViewer({ darkMode: false, zoomLevel: 1.5, tocVisible: true });
  shownWhileLight = await exportWithKeys(light, lightPdf);
  dark = await openViewer({ darkMode: true });
  shownWhileDark = await exportWithKeys(dark, darkPdf);
});

after(async () => {
  await light?.close();
  await dark?.close();
});

test('every page of an export is A4 with at least 17 mm of margin on each side', async () => {
  for (const file of [lightPdf, darkPdf]) {
    const pages = await wordsOf(file);
    assert.ok(pages.length >= 8, `${file}: only ${pages.length} pages`);
    for (const [i, page] of pages.entries()) {
      assert.ok(Math.abs(page.width - 595.28) < 1 && Math.abs(page.height - 841.89) < 1, `page ${i + 1} is not A4`);
      const left = Math.min(...page.words.map((w) => w.x0));
      const right = page.width - Math.max(...page.words.map((w) => w.x1));
      const top = Math.min(...page.words.map((w) => w.y0));
      const bottom = page.height - Math.max(...page.words.map((w) => w.y1));
      for (const [side, margin] of Object.entries({ left, right, top, bottom })) {
        assert.ok(margin >= 17 * MM, `${path.basename(file)} page ${i + 1}: ${side} margin ${(margin / MM).toFixed(1)} mm`);
      }
    }
  }
});

test('no page ends with a heading', async () => {
  for (const file of [lightPdf, darkPdf]) {
    const pages = await wordsOf(file);
    // The last page may end anywhere.
    const endings = pages.slice(0, -1).map(lastLine);
    const alone = endings.map((line, i) => [i + 1, line]).filter(([, line]) => /^(?:Kapitola|Podkapitola) [\d.]+$/.test(line));
    assert.deepEqual(alone, [], `${path.basename(file)}: headings left at a page's foot`);
  }
});

test('paper is light whatever the screen shows, and the screen keeps its theme', async () => {
  const fromLight = await pageOneLightness(lightPdf);
  const fromDark = await pageOneLightness(darkPdf);
  assert.ok(fromLight > 0.85, `the light export's first page has a mean grey of ${fromLight}`);
  assert.ok(Math.abs(fromDark - fromLight) < 0.02, `dark screen: ${fromDark}, light screen: ${fromLight}`);
  assert.equal(shownWhileDark.background, 'rgb(13, 17, 23)', 'the dark screen changed its colours');
  // The diagram went on paper in its light colours: drawn again, for paper only.
  assert.equal(await dark.execute('return document.querySelectorAll(".mermaid > .paper-drawing svg").length;'), 1);
  assert.equal(await dark.execute('return getComputedStyle(document.querySelector(".paper-drawing")).display;'), 'none');
});

test('the window is back in its screen layout while the closing message is shown', async () => {
  for (const shown of [shownWhileLight, shownWhileDark]) {
    assert.deepEqual({ exporting: shown.exporting, toolbar: shown.toolbar }, { exporting: false, toolbar: 'flex' });
  }
});

test('the PDF has the title, an outline of the headings nested by level, and working links', async () => {
  const { stdout: info } = await run('pdfinfo', [lightPdf]);
  assert.match(info, /^Title:\s+Terénní příručka$/m);

  const { outlines } = await qpdfJson(lightPdf, 'outlines');
  assert.equal(outlines.length, 1, 'one top-level entry: the document heading');
  const [top] = outlines;
  assert.equal(top.title, 'Terénní příručka');
  assert.equal(top.destpageposfrom1, 1);
  const chapters = top.kids.map((kid) => kid.title);
  assert.deepEqual(chapters, Array.from({ length: SECTIONS }, (_, i) => `Kapitola ${i + 1}`));
  const fourth = top.kids[3];
  assert.deepEqual(fourth.kids.map((kid) => kid.title), ['Podkapitola 4.1']);

  // Each chapter opens the page its heading is on.
  const pages = await wordsOf(lightPdf);
  const pageOf = (text) => 1 + pages.findIndex((page) => page.words.some((w, k) => w.text === 'Kapitola' && page.words[k + 1]?.text === text));
  for (const kid of [top.kids[0], top.kids[17], top.kids[SECTIONS - 1]]) {
    assert.equal(kid.destpageposfrom1, pageOf(kid.title.split(' ')[1]), kid.title);
  }

  const { qpdf: [, objects] } = await qpdfJson(lightPdf, 'qpdf');
  const annotations = Object.values(objects).map((object) => object.value).filter((value) => value?.['/Subtype'] === '/Link');
  const web = annotations.filter((value) => value['/A']?.['/URI'] === 'u:https://example.com/project');
  assert.equal(web.length, 1, 'the web link');
  const toChapter = annotations.filter((value) => Array.isArray(value['/Dest']));
  assert.equal(toChapter.length, 1, 'the link to a heading');
  const { pages: pageList } = await qpdfJson(lightPdf, 'pages');
  const destinationPage = pageList.findIndex((page) => page.object === toChapter[0]['/Dest'][0]) + 1;
  assert.equal(destinationPage, pageOf('3'), 'the link to "Kapitola 3" opens its page');
  assert.equal(toChapter[0]['/Dest'][3], top.kids[2].dest[3], 'and the place of its heading');
});

test('printing to a file from the print dialog gives paper the same margins and light colours', async () => {
  // GTK's file printer writes "output.pdf" in the working folder, which the viewer has from
  // the driver and the driver from this test.
  const printed = path.join(process.cwd(), 'output.pdf');
  rmSync(printed, { force: true });
  const printer = await openViewer({ darkMode: true });
  try {
    const pid = printer.appPid;
    await printer.press(Key.Control, 'p');
    const dialog = await pollUntil(async () => (await findWindows('^Print$', pid))[0], { timeout: 10000, what: 'the print dialog' });
    // No printer is chosen at first: click the only one, "Print to File", the first row of
    // the list, and print.
    await xdotool('mousemove', '--window', dialog, '90', '88', 'click', '1');
    await pollUntil(async () => {
      await pressIn(dialog, 'Return');
      return (await findWindows('^Print$', pid)).length === 0;
    }, { timeout: 10000, what: 'the dialog to print' });
    await pollUntil(() => existsSync(printed) && readFileSync(printed).includes('%%EOF'), { timeout: 60000, what: printed });
    const pages = await wordsOf(printed);
    assert.ok(pages.length >= 8, `only ${pages.length} pages`);
    for (const [i, page] of pages.entries()) {
      const left = Math.min(...page.words.map((w) => w.x0));
      const top = Math.min(...page.words.map((w) => w.y0));
      const right = page.width - Math.max(...page.words.map((w) => w.x1));
      assert.ok(Math.min(left, top, right) >= 17 * MM, `printed page ${i + 1}: margins ${[left, top, right].map((m) => (m / MM).toFixed(1))} mm`);
    }
    assert.ok(Math.abs((await pageOneLightness(printed)) - (await pageOneLightness(lightPdf))) < 0.02, 'printed paper is not light');
  } finally {
    await printer.close();
    rmSync(printed, { force: true });
  }
});

test('markup that shadows the page\'s members does not stop the export or its outline', async () => {
  const hostile = path.join(folder, 'zastíněný.md');
  writeFileSync(hostile, [
    '# Zastíněný dokument', '',
    '<form><input name="getBoundingClientRect"><input name="matches"><input name="tagName"><input name="children"><input name="textContent"></form>', '',
    '<img name="createRange"> <img name="getElementById">', '',
    '## Kapitola za formulářem', '',
    'Odkaz na [začátek](#zastíněný-dokument) a na [web](https://example.com/shadow).', '',
  ].join('\n'));
  const session = await newSession([hostile], await viewerEnvironment());
  try {
    await session.waitForRender(1);
    const target = path.join(folder, 'zastíněný.pdf');
    await exportWithKeys(session, target);
    const { outlines } = await qpdfJson(target, 'outlines');
    assert.deepEqual(outlines.map((entry) => [entry.title, entry.kids.map((kid) => kid.title)]),
      [['Zastíněný dokument', ['Kapitola za formulářem']]]);
  } finally {
    await session.close();
  }
});
