// Markdown that makes a parser work far more than its length: the constructs that are
// known to cost cmark the square of their count or more where it is not careful (runs of
// emphasis and link openers, deep nesting, unclosed raw HTML, tables, references), and
// the same for the viewer's own passes (math, emoji shortcodes, alerts, front matter).
// Every case is a pure function of the wanted size: the same bytes on every run.

const KB = 1024;

/** `unit` repeated to about `size` bytes (at least once). */
const repeatTo = (unit, size) => unit.repeat(Math.max(1, Math.floor(size / unit.length)));

/** Lines made by `line(i)` for i = 0, 1, … until they hold about `size` bytes. */
function linesTo(line, size) {
  const lines = [];
  let length = 0;
  for (let i = 0; length < size; i++) {
    const text = line(i);
    lines.push(text);
    length += text.length;
  }
  return lines.join('');
}

/** A YAML front matter whose aliases expand to 9^depth strings (a "billion laughs"). */
function aliasBomb(depth) {
  const names = 'abcdefghijklmnop';
  let yaml = `${names[0]}: &${names[0]} [${Array(9).fill('"lol"').join(', ')}]\n`;
  for (let level = 1; level < depth; level++) {
    yaml += `${names[level]}: &${names[level]} [${Array(9).fill(`*${names[level - 1]}`).join(', ')}]\n`;
  }
  return `---\n${yaml}---\n`;
}

/** A table of `columns` × `rows` short cells. */
function table(columns, rows) {
  const row = (cell) => `|${Array.from({ length: columns }, (_, c) => cell(c)).join('|')}|\n`;
  let text = row((c) => `h${c}`) + row(() => '-');
  for (let r = 0; r < rows; r++) text += row((c) => `${(r + c) % 10}`);
  return text;
}

/**
 * The cases: { name, what, make(size) }; `size` (when given) is the only size a case is
 * made at, else it takes any size in bytes.
 */
export const CASES = [
  // Inline: emphasis.
  { name: 'emphasis-nested', what: '"*a **a " runs, then their closers',
    make: (size) => { const n = Math.max(1, Math.floor(size / 14)); return `${'*a **a '.repeat(n)}b${' a** a*'.repeat(n)}\n`; } },
  { name: 'emphasis-unclosed', what: '"*a " repeated: openers without a closer', make: (size) => `${repeatTo('*a ', size)}\n` },
  { name: 'emphasis-unclosed-48k', what: '"*a " × 16 384 (48 KiB)', size: 48 * KB, make: () => `${'*a '.repeat(16 * KB)}\n` },
  { name: 'emphasis-closers', what: '"a_ " repeated: closers without an opener', make: (size) => `${repeatTo('a_ ', size)}\n` },
  { name: 'emphasis-mismatched', what: '"*a_ " repeated', make: (size) => `${repeatTo('*a_ ', size)}\n` },
  { name: 'emphasis-multiple-of-3', what: '"a**b" then "c* " repeated', make: (size) => `a**b${repeatTo('c* ', size)}\n` },
  { name: 'emphasis-intraword', what: '"a***b" repeated', make: (size) => `${repeatTo('a***b', size)}\n` },
  // Inline: links and images.
  { name: 'brackets-open', what: '"[" repeated: unclosed links', make: (size) => `${repeatTo('[', size)}\n` },
  { name: 'links-open', what: '"[a" repeated', make: (size) => `${repeatTo('[a', size)}\n` },
  { name: 'links-closers', what: '"a]" repeated', make: (size) => `${repeatTo('a]', size)}\n` },
  { name: 'brackets-nested', what: '"[" × n, "a", "]" × n',
    make: (size) => { const n = Math.max(1, Math.floor(size / 2)); return `${'['.repeat(n)}a${']'.repeat(n)}\n`; } },
  { name: 'links-unclosed-destination', what: '"[a](" repeated', make: (size) => `${repeatTo('[a](', size)}\n` },
  { name: 'links-unclosed-destination-closed-late', what: '"[a](" repeated, then " x)"', make: (size) => `${repeatTo('[a](', size)} x)\n` },
  { name: 'links-unclosed-angle', what: '"[a](<b" repeated', make: (size) => `${repeatTo('[a](<b', size)}\n` },
  { name: 'links-unclosed-plain', what: '"[a](b" repeated', make: (size) => `${repeatTo('[a](b', size)}\n` },
  { name: 'links-and-emphasis', what: '"[ a_" repeated', make: (size) => `${repeatTo('[ a_', size)}\n` },
  { name: 'images-empty', what: '"![[]()" repeated', make: (size) => `${repeatTo('![[]()', size)}\n` },
  { name: 'link-references', what: 'many reference definitions, then as many uses',
    make: (size) => linesTo((i) => `[ref${i}]: /url${i} "title ${i}"\n`, size / 2) + linesTo((i) => `[x][ref${i}] `, size / 2) + '\n' },
  // Inline: raw HTML, code, escapes, entities.
  { name: 'angle-unclosed', what: '"<a " repeated: tags never closed', make: (size) => `${repeatTo('<a ', size)}\n` },
  { name: 'comments-unclosed', what: '"</", then "<!--" repeated', make: (size) => `a </${repeatTo('<!--', size)}\n` },
  { name: 'processing-unclosed', what: '"a <?" repeated', make: (size) => `${repeatTo('a <?', size)}\n` },
  { name: 'cdata-unclosed', what: '"a <![CDATA[" repeated', make: (size) => `${repeatTo('a <![CDATA[', size)}\n` },
  { name: 'declarations-unclosed', what: '"a <!A " repeated', make: (size) => `${repeatTo('a <!A ', size)}\n` },
  { name: 'backticks-growing', what: '"e" then backtick runs of lengths 1, 2, 3, …',
    make: (size) => `${linesTo((i) => `e${'`'.repeat(i + 1)}`, size)}\n` },
  { name: 'escapes', what: 'backslash escapes repeated', make: (size) => `${repeatTo('\\*\\[\\\\\\`', size)}\n` },
  { name: 'entities-unclosed', what: '"&#" repeated', make: (size) => `${repeatTo('&#', size)}\n` },
  { name: 'entities', what: 'numeric and named entities repeated', make: (size) => `${repeatTo('&#123;&#x1F600;&amp;&frac12;', size)}\n` },
  { name: 'nul-bytes', what: '"a\\0" repeated', make: (size) => `${repeatTo('a\0', size)}\n` },
  // Blocks.
  { name: 'quotes-nested', what: '"> " × n on one line',
    make: (size) => `${'> '.repeat(Math.max(1, Math.floor(size / 2)))}a\n` },
  { name: 'lists-nested', what: 'list items each indented two more spaces',
    make: (size) => linesTo((i) => `${'  '.repeat(i)}* a\n`, size) },
  { name: 'table-wide', what: 'a table of many columns',
    make: (size) => table(Math.max(1, Math.floor(size / 15)), 3) },
  { name: 'table-long', what: 'a table of many rows of eight columns',
    make: (size) => table(8, Math.max(1, Math.floor(size / 18))) },
  // The viewer's own passes.
  { name: 'math-unclosed', what: '"$a $b $c …": dollars never closed',
    make: (size) => `${linesTo((i) => `$${String.fromCharCode(97 + (i % 26))} `, size)}\n` },
  { name: 'math-dollars', what: '"$" repeated', make: (size) => `${repeatTo('$', size)}\n` },
  { name: 'math-display-lines', what: '"$$" lines with text between', make: (size) => repeatTo('$$\na\n', size) },
  { name: 'emoji-colons', what: '":a:b:c:…"', make: (size) => `${linesTo((i) => `:${String.fromCharCode(97 + (i % 26))}`, size)}:\n` },
  { name: 'emoji-colon-runs', what: '"::::…"', make: (size) => `${repeatTo(':', size)}\n` },
  { name: 'emoji-shortcodes', what: '":smile:" repeated', make: (size) => `${repeatTo(':smile:', size)}\n` },
  { name: 'alerts', what: '"> [!NOTE]" quotes one after another', make: (size) => repeatTo('> [!NOTE]\n> a\n\n', size) },
  { name: 'alert-markers', what: 'one quote of "[!NOTE]" lines', make: (size) => repeatTo('> [!NOTE]\n', size) },
  { name: 'front-matter-large', what: 'a YAML front matter of the whole size',
    make: (size) => `---\n${linesTo((i) => `key${i}: value ${i}\n`, size - 40)}---\n\nThe text.\n` },
  { name: 'front-matter-unclosed', what: '"---" then YAML lines never closed',
    make: (size) => `---\n${linesTo((i) => `key${i}: value ${i}\n`, size - 4)}` },
  { name: 'front-matter-alias-bomb', what: 'front matter aliases expanding to 9^9 strings, then text',
    make: (size) => { const head = aliasBomb(9); return `${head}\n${repeatTo('The text after it. ', Math.max(0, size - head.length))}\n`; } },
];

/** The document of the case named `name`, of about `size` bytes (its own size if it has one). */
export function pathologicalDocument(name, size) {
  const found = CASES.find((entry) => entry.name === name);
  if (!found) throw new Error(`no case ${name}`);
  return found.make(found.size ?? size);
}
