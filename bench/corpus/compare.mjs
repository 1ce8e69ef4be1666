// The viewer's Markdown conversion against GitHub's cmark-gfm command on real documents: the
// READMEs and docs of the packages in node_modules and of the packages listed in
// packages.txt (their tarballs' README.md and docs/**/*.md, kept in .cache/).
//
//   node bench/corpus/compare.mjs [--fetch] [--verbose] [FILE...]
//
// --fetch     first fills .cache/ from the registry (`npm pack` of each listed package)
// --verbose   also names every document that differs, with the kinds of its differences
// FILE...     compare these documents only (default: the whole corpus)
//
// Both outputs are parsed as HTML and normalised the same way (white-space-only text
// dropped, runs of white space collapsed, attributes in order of name, `class` and the ids
// of headings left out). A document that differs is put down to the viewer's own passes
// where every difference lies in one of them: alerts, math, emoji shortcodes, front matter.
// Anything else is unexplained and printed with the first place it differs.
//
// OV_CONVERT: the viewer's converter (default build/ov-convert-markdown), a command and its
// arguments separated by spaces, given the document's path; the cmark-gfm command itself
// there must give 100 % identical documents.

import { spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gemoji } from 'gemoji';
import { parseFragment } from 'parse5';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const cacheFolder = path.join(here, '.cache');

export const CMARK = ['cmark-gfm', '--unsafe', '-e', 'table', '-e', 'strikethrough', '-e', 'autolink',
  '-e', 'tagfilter', '-e', 'tasklist', '-e', 'footnotes'];

// ---- the corpus ---------------------------------------------------------------------------

/** The package specifications of packages.txt (name@version), comments and blanks left out. */
export function listedPackages() {
  return readFileSync(path.join(here, 'packages.txt'), 'utf8').split('\n')
    .map((line) => line.replace(/#.*/, '').trim()).filter(Boolean);
}

const packageFolder = (entry) => path.join(cacheFolder, entry.replaceAll('/', '+'));

// What is taken from a package: its README and the Markdown under docs/ (or doc/).
const wanted = (relative) => /^readme\.(md|markdown)$/i.test(relative) || /^docs?\/.*\.md$/i.test(relative);

function markdownFiles(folder, relative = '', found = []) {
  for (const entry of readdirSync(path.join(folder, relative), { withFileTypes: true })) {
    const name = relative ? `${relative}/${entry.name}` : entry.name;
    if (entry.isDirectory()) markdownFiles(folder, name, found);
    else if (entry.isFile() && /\.(md|markdown)$/i.test(entry.name)) found.push(name);
  }
  return found;
}

/** `npm pack` of every listed package not in the cache yet; keeps its README and docs. */
function fetchPackages(entries) {
  mkdirSync(cacheFolder, { recursive: true });
  for (const entry of entries) {
    const folder = packageFolder(entry);
    if (existsSync(path.join(folder, '.complete'))) continue;
    const work = mkdtempSync(path.join(tmpdir(), 'ov-corpus-'));
    try {
      const pack = spawnSync('npm', ['pack', entry, '--json', '--ignore-scripts', '--pack-destination', work],
        { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
      if (pack.status !== 0) throw new Error(pack.stderr.trim().split('\n').pop());
      const [{ filename }] = JSON.parse(pack.stdout);
      const unpacked = path.join(work, 'unpacked');
      mkdirSync(unpacked);
      const tar = spawnSync('tar', ['-xzf', path.join(work, filename), '-C', unpacked], { encoding: 'utf8' });
      if (tar.status !== 0) throw new Error(tar.stderr.trim());
      // A tarball holds one folder, usually "package".
      const [top] = readdirSync(unpacked);
      const files = markdownFiles(path.join(unpacked, top)).filter(wanted);
      rmSync(folder, { recursive: true, force: true });
      for (const file of files) {
        mkdirSync(path.dirname(path.join(folder, file)), { recursive: true });
        copyFileSync(path.join(unpacked, top, file), path.join(folder, file));
      }
      mkdirSync(folder, { recursive: true });
      writeFileSync(path.join(folder, '.complete'), `${files.length} documents\n`);
      console.error(`${entry}: ${files.length} documents`);
    } catch (error) {
      console.error(`${entry}: not fetched (${error.message})`);
    } finally {
      rmSync(work, { recursive: true, force: true });
    }
  }
}

/** Every document of the corpus, sorted by name: { name, file }. */
export function corpus() {
  const documents = [];
  const modules = path.join(root, 'node_modules');
  if (existsSync(modules)) {
    for (const file of markdownFiles(modules)) {
      documents.push({ name: `node_modules/${file}`, file: path.join(modules, file) });
    }
  }
  for (const entry of listedPackages()) {
    const folder = packageFolder(entry);
    if (!existsSync(path.join(folder, '.complete'))) continue;
    for (const file of markdownFiles(folder)) {
      documents.push({ name: `npm/${entry}/${file}`, file: path.join(folder, file) });
    }
  }
  return documents.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
}

// ---- conversion ---------------------------------------------------------------------------

function run(command, file, input) {
  const [program, ...args] = command;
  const result = spawnSync(program, file ? [...args, file] : args,
    { input, encoding: 'utf8', maxBuffer: 256 * 1024 * 1024 });
  if (result.error) throw result.error;
  if (result.status !== 0) throw new Error(`${program} failed on ${file ?? 'its input'}: ${result.stderr.trim()}`);
  return result.stdout;
}

// ---- normalised tokens --------------------------------------------------------------------

const HEADINGS = new Set(['h1', 'h2', 'h3', 'h4', 'h5', 'h6']);
const ALERT_MARK = /^\s*\[!(note|tip|important|warning|caution)\]/i;
const collapse = (text) => text.replace(/[ \t\n\r\f]+/g, ' ');
const classesOf = (node) => (node.attrs.find((attr) => attr.name === 'class')?.value ?? '').split(/\s+/).filter(Boolean);
const firstText = (node) => {
  for (const child of node.childNodes ?? []) {
    if (child.nodeName === '#text') {
      if (child.value.trim()) return child.value;
    } else if (child.childNodes) {
      const text = firstText(child);
      if (text !== null) return text;
    }
  }
  return null;
};

/**
 * The HTML as a flat list of tokens: { key, kind, tag, text, where, flags }. `key` is what
 * is compared; `flags` say which of the viewer's passes the token belongs to (on the
 * viewer's side) or may come from (on cmark's side); `where` is its ancestors' names.
 */
export function tokens(html) {
  const list = [];
  const walk = (node, ancestors, flags) => {
    for (const child of node.childNodes ?? []) {
      if (child.nodeName === '#text') {
        const text = collapse(child.value);
        if (text.trim()) list.push({ key: `t:${text}`, kind: 'text', text, where: ancestors, flags });
      } else if (child.nodeName === '#comment') {
        list.push({ key: `c:${collapse(child.data)}`, kind: 'comment', text: '', where: ancestors, flags });
      } else if (child.tagName) {
        const tag = child.tagName;
        const classes = classesOf(child);
        const own = { ...flags };
        if (tag === 'div' && classes.includes('markdown-alert')) own.alert = true;
        if (classes.includes('math')) own.math = true;
        if (tag === 'g-emoji' || classes.includes('emoji')) own.emoji = true;
        if (tag === 'blockquote' && ALERT_MARK.test(firstText(child) ?? '')) own.alertSource = true;
        if (classes.includes('language-math') || (tag === 'pre' && child.childNodes.some(
          (code) => code.tagName === 'code' && classesOf(code).includes('language-math')))) own.mathSource = true;
        const attrs = child.attrs
          .filter((attr) => attr.name !== 'class' && !(attr.name === 'id' && HEADINGS.has(tag)))
          .map((attr) => `${attr.name}="${collapse(attr.value)}"`).sort();
        const open = `<${[tag, ...attrs].join(' ')}>`;
        const shown = classes.length ? `<${[tag, `class="${classes.join(' ')}"`, ...attrs].join(' ')}>` : open;
        const where = ancestors ? `${ancestors} > ${tag}` : tag;
        list.push({ key: open, kind: 'open', tag, text: '', shown, where: ancestors, flags: own });
        walk(child.content ?? child, where, own);
        list.push({ key: `</${tag}>`, kind: 'close', tag, text: '', where: ancestors, flags: own });
      }
    }
  };
  walk(parseFragment(html), '', {});
  return list;
}

// ---- differences --------------------------------------------------------------------------

const MAX_EDITS = 2000;

/**
 * The places where two lists of keys differ, as hunks { a: [start, end), b: [start, end) }
 * (Myers' difference); past MAX_EDITS edits, one hunk from the first difference to the last.
 */
export function hunks(a, b) {
  let start = 0;
  while (start < a.length && start < b.length && a[start] === b[start]) start++;
  let endA = a.length;
  let endB = b.length;
  while (endA > start && endB > start && a[endA - 1] === b[endB - 1]) { endA--; endB--; }
  if (start === endA && start === endB) return [];
  const n = endA - start;
  const m = endB - start;
  const whole = [{ a: [start, endA], b: [start, endB] }];
  const offset = n + m + 1;
  const v = new Int32Array(2 * offset + 1);
  const trace = [];
  let found = -1;
  for (let d = 0; d <= Math.min(n + m, MAX_EDITS) && found < 0; d++) {
    trace.push(v.slice(offset - d, offset + d + 1));
    for (let k = -d; k <= d; k += 2) {
      let x = k === -d || (k !== d && v[offset + k - 1] < v[offset + k + 1]) ? v[offset + k + 1] : v[offset + k - 1] + 1;
      let y = x - k;
      while (x < n && y < m && a[start + x] === b[start + y]) { x++; y++; }
      v[offset + k] = x;
      if (x >= n && y >= m) { found = d; break; }
    }
  }
  if (found < 0) return whole;
  // Back through the trace: each step leaves one token of a out or puts one of b in, from
  // the point (x, y) it starts at.
  const edits = [];
  let x = n;
  let y = m;
  for (let d = found; d > 0; d--) {
    const at = (k) => trace[d][k + d];
    const k = x - y;
    const insert = k === -d || (k !== d && at(k - 1) < at(k + 1));
    const previousK = insert ? k + 1 : k - 1;
    const previousX = at(previousK);
    const previousY = previousX - previousK;
    edits.push({ insert, x: previousX, y: previousY });
    x = previousX;
    y = previousY;
  }
  edits.reverse();
  // Edits with no equal token between them are one hunk.
  const result = [];
  let endX = -1;
  let endY = -1;
  for (const edit of edits) {
    if (edit.x !== endX || edit.y !== endY) {
      result.push({ a: [start + edit.x, start + edit.x], b: [start + edit.y, start + edit.y] });
    }
    const hunk = result[result.length - 1];
    if (edit.insert) hunk.b[1]++; else hunk.a[1]++;
    endX = edit.x + (edit.insert ? 0 : 1);
    endY = edit.y + (edit.insert ? 1 : 0);
  }
  return result;
}

// Shortcodes as GitHub writes them, and their emoji.
const SHORTCODE = /:[a-z0-9_+-]+:/g;
const EMOJI = new Map(gemoji.flatMap((entry) => entry.names.map((name) => [name, entry.emoji])));
const escapeRegExp = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

/** Whether `viewer` is `source` with some ":name:" shortcodes turned into emoji. */
function onlyEmoji(source, viewer) {
  if (source.search(SHORTCODE) < 0) return false;
  let pattern = '';
  let last = 0;
  for (const match of source.matchAll(SHORTCODE)) {
    pattern += escapeRegExp(source.slice(last, match.index));
    const emoji = EMOJI.get(match[0].slice(1, -1));
    // A shortcode GitHub draws as an image (a custom emoji) leaves no text.
    pattern += emoji ? `(?:${escapeRegExp(match[0])}|${escapeRegExp(emoji.replace(/\uFE0F/g, ''))}\\uFE0F?)` : `(?:${escapeRegExp(match[0])}|)`;
    last = match.index + match[0].length;
  }
  pattern += escapeRegExp(source.slice(last));
  return new RegExp(`^${pattern}$`, 'u').test(viewer);
}

// What cmark may make of a formula's text: emphasis, strike-through, line breaks, paragraphs.
const MATH_INSIDE = new Set(['p', 'em', 'strong', 'del', 'br']);

/** The viewer's pass a hunk belongs to, or null. */
function kindOf(cmark, viewer) {
  const all = (list, test) => list.every(test);
  const some = (list, test) => list.some(test);
  if (some([...cmark, ...viewer], (t) => t.flags.alert || t.flags.alertSource)
      && all(cmark, (t) => t.flags.alertSource) && all(viewer, (t) => t.flags.alert)) {
    return 'alert';
  }
  // Math in place of dollars and what cmark read between them as emphasis; not a formula
  // that takes a link, a code span or raw HTML apart, nor one inside code.
  const inCode = (t) => t.where.split(' > ').some((tag) => tag === 'code' || tag === 'pre');
  if (some(viewer, (t) => t.flags.math)
      && all(viewer, (t) => (t.flags.math || t.kind === 'text' || t.tag === 'p') && !inCode(t))
      && all(cmark, (t) => t.kind === 'text' || t.flags.mathSource || MATH_INSIDE.has(t.tag))
      && some(cmark, (t) => t.flags.mathSource || t.text.includes('$'))) {
    return 'math';
  }
  const text = (list) => list.map((t) => t.text).join('');
  if (all(cmark, (t) => t.kind === 'text') && all(viewer, (t) => t.kind === 'text' || t.flags.emoji)
      && onlyEmoji(text(cmark), text(viewer))) {
    return 'emoji';
  }
  return null;
}

// A document that opens with YAML front matter: the lines up to the closing "---" or "...".
const FRONT_MATTER = /^(?:\uFEFF)?---[ \t]*\r?\n(?:[^]*?\r?\n)?(?:---|\.\.\.)[ \t]*(?:\r?\n|$)/;

const excerpt = (list, [start, end]) => {
  const text = list.slice(start, Math.min(end, start + 12)).map((t) => (t.kind === 'text' ? t.text : t.shown ?? t.key)).join('');
  return text.length > 160 ? `${text.slice(0, 160)}…` : text || '(nothing)';
};

/**
 * Compares one document: { identical, kinds: Set, unexplained: [{ where, cmark, viewer }] }.
 * `cmarkOf(text)` converts a text with cmark-gfm (for the text after a front matter).
 */
export function compare(source, cmarkHtml, viewerHtml, cmarkOf) {
  let cmark = tokens(cmarkHtml);
  let viewer = tokens(viewerHtml);
  let found = hunks(cmark.map((t) => t.key), viewer.map((t) => t.key));
  if (found.length === 0) return { identical: true, kinds: new Set(), unexplained: [] };
  const kinds = new Set();
  const frontMatter = FRONT_MATTER.exec(source);
  if (frontMatter && (found[0].a[0] === 0 || found[0].b[0] === 0)) {
    // Shown as a table or code in place of cmark's rule and heading: compare what follows,
    // cmark's conversion of the text after it and the viewer's after its first element.
    kinds.add('front matter');
    cmark = tokens(cmarkOf(source.slice(frontMatter[0].length)));
    if (viewer[0]?.kind === 'open' && ['table', 'pre', 'div'].includes(viewer[0].tag)) {
      let depth = 0;
      let end = 0;
      do {
        if (viewer[end].kind === 'open') depth++;
        else if (viewer[end].kind === 'close') depth--;
        end++;
      } while (depth > 0 && end < viewer.length);
      viewer = viewer.slice(end);
    }
    found = hunks(cmark.map((t) => t.key), viewer.map((t) => t.key));
  }
  const unexplained = [];
  for (const hunk of found) {
    const kind = kindOf(cmark.slice(...hunk.a), viewer.slice(...hunk.b));
    if (kind) {
      kinds.add(kind);
    } else {
      const first = cmark[hunk.a[0]] ?? viewer[hunk.b[0]] ?? cmark[cmark.length - 1];
      unexplained.push({ where: first?.where || '(top)', cmark: excerpt(cmark, hunk.a), viewer: excerpt(viewer, hunk.b) });
    }
  }
  return { identical: false, kinds, unexplained };
}

// ---- the bench ----------------------------------------------------------------------------

function main(argv) {
  const fetch = argv.includes('--fetch');
  const verbose = argv.includes('--verbose');
  const files = argv.filter((arg) => arg !== '--fetch' && arg !== '--verbose');
  if (fetch) fetchPackages(listedPackages());
  const converter = (process.env.OV_CONVERT ?? path.join(root, 'build', 'ov-convert-markdown')).split(/\s+/).filter(Boolean);
  if (!existsSync(converter[0]) && spawnSync('sh', ['-c', `command -v "${converter[0]}"`]).status !== 0) {
    console.error(`${converter[0]} not found: build the target ov-convert-markdown, or name a converter in OV_CONVERT`);
    process.exit(1);
  }
  const documents = files.length > 0
    ? files.map((file) => ({ name: path.relative(root, path.resolve(file)), file: path.resolve(file) }))
    : corpus();
  const counts = { identical: 0, explained: 0, unexplained: 0 };
  const byKind = new Map();
  const listed = [];
  let bytes = 0;
  for (const { name, file } of documents) {
    const source = readFileSync(file, 'utf8');
    bytes += statSync(file).size;
    const result = compare(source, run(CMARK, file), run(converter, file), (text) => run(CMARK, null, text));
    if (result.identical) {
      counts.identical++;
      continue;
    }
    for (const kind of result.kinds) byKind.set(kind, (byKind.get(kind) ?? 0) + 1);
    if (verbose) console.log(`${name}: ${[...result.kinds].join(', ') || '-'}${result.unexplained.length ? ', unexplained' : ''}`);
    if (result.unexplained.length === 0) {
      counts.explained++;
    } else {
      counts.unexplained++;
      listed.push({ name, ...result.unexplained[0], more: result.unexplained.length - 1 });
    }
  }
  const total = documents.length;
  const percent = (count) => (total ? ((100 * count) / total).toFixed(1) : '0.0');
  console.log(`documents: ${total} (${(bytes / 1024 / 1024).toFixed(1)} MiB; ${converter.join(' ')} against ${CMARK[0]})`);
  console.log(`identical: ${counts.identical} (${percent(counts.identical)} %)`);
  console.log(`differing by the viewer's own passes only: ${counts.explained} (${percent(counts.explained)} %)`);
  console.log(`unexplained: ${counts.unexplained} (${percent(counts.unexplained)} %)`);
  console.log('documents with differences of each kind (a document may have several):');
  for (const [kind, count] of [...byKind].sort()) console.log(`  ${kind}: ${count}`);
  console.log(`  unexplained: ${counts.unexplained}`);
  for (const item of listed) {
    console.log(`\n${item.name}${item.more ? ` (and ${item.more} more places)` : ''}\n  at ${item.where}`);
    console.log(`  cmark-gfm: ${item.cmark}\n  viewer:    ${item.viewer}`);
  }
  process.exitCode = counts.unexplained ? 1 : 0;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) main(process.argv.slice(2));
