// Math in the Markdown text, found the way the large code hosts find it: inline `$…$`,
// display `$$…$$` (inside a paragraph or as a block of its own lines) and fenced blocks
// with the info string "math". The converter writes each formula as an element holding
// its TeX source as text; the page typesets those elements later (math.js), so the
// conversion never needs the typesetter and a document without math never loads it.
//
// What counts as inline math: an opening "$" not followed by white space, up to the next
// "$", which closes it when it is not preceded by white space nor followed by a digit
// ("$5 and $6" stays text); an escaped "\$" never opens or closes. The tokenizers scan by
// hand from the first character: they are tried at every position of the text, and a
// regular expression there could cost the length of the rest of the document at each.

// Longer inline formulas are not looked for: an unclosed "$" costs at most this much.
export const MAX_INLINE_MATH = 4096;

const isSpace = (c) => c === ' ' || c === '\t' || c === '\n' || c === '\r';
const isDigit = (c) => c >= '0' && c <= '9';

export function escapeHtml(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

/** The element for one formula: its source as text, typeset later. */
export function mathHtml(tex, display, block = false) {
  const tag = block ? 'div' : 'span';
  return `<${tag} class="math ${display ? 'math-display' : 'math-inline'}">${escapeHtml(tex)}</${tag}>`;
}

/**
 * The inline formula at the start of `src`: { raw, text, display } or null. `$$…$$`
 * inside a paragraph is display math; its source may begin and end with white space.
 */
export function inlineMathAt(src) {
  if (src[0] !== '$') return null;
  const display = src[1] === '$';
  const open = display ? 2 : 1;
  const first = src[open];
  if (first === undefined || first === '$' || (!display && isSpace(first))) return null;
  const end = Math.min(src.length, open + MAX_INLINE_MATH);
  for (let i = open; i < end; i++) {
    const c = src[i];
    if (c === '\\') {
      i++;
    } else if (c === '$') {
      if (display) {
        if (src[i + 1] !== '$') continue;
        const text = src.slice(2, i).trim();
        return text === '' ? null : { raw: src.slice(0, i + 2), text, display };
      }
      // The first "$" closes the formula or, where it cannot, ends the attempt.
      if (src[i + 1] === '$' || isSpace(src[i - 1]) || isDigit(src[i + 1])) return null;
      return { raw: src.slice(0, i + 1), text: src.slice(1, i), display };
    } else if (c === '\n' && src[i + 1] === '\n') {
      return null;
    }
  }
  return null;
}

/** The end of the line that starts at `start` in `src` (its newline, or the end). */
function lineEnd(src, start) {
  const newline = src.indexOf('\n', start);
  return newline < 0 ? src.length : newline;
}

/**
 * A display formula on lines of its own at the start of `src`: a line that begins with
 * "$$" (after at most three spaces) up to the line that ends with "$$", no blank line in
 * between; or one line "$$ … $$". Answers { raw, text } or null.
 */
export function blockMathAt(src) {
  let indent = 0;
  while (indent < 4 && src[indent] === ' ') indent++;
  if (indent > 3 || src[indent] !== '$' || src[indent + 1] !== '$') return null;
  const lines = [];
  for (let at = indent + 2; ; ) {
    const end = lineEnd(src, at);
    const line = src.slice(at, end).trimEnd();
    const first = lines.length === 0;
    if (!first && line.trim() === '') return null;
    // On the opening line "$$" alone opens; text before a closing "$$" makes a whole formula.
    if (line.endsWith('$$') && (!first || line.slice(0, -2).trim() !== '')) {
      lines.push(line.slice(0, -2));
      const text = lines.join('\n').trim();
      if (text === '') return null;
      return { raw: src.slice(0, end < src.length ? end + 1 : end), text };
    }
    lines.push(line);
    if (end >= src.length) return null;
    at = end + 1;
  }
}

const FENCE = /^ {0,3}(`{3,}|~{3,})(.*)$/;
// What likelyHoldsMath looks at, so that the guess stays cheap on any text: lines up to
// this long, with this many backtick runs at most, this much of such lines in all.
const LONGEST_LINE = 4096;
const MOST_TICK_RUNS = 16;
const MOST_EXAMINED = 256 * 1024;

/** The line without its code spans (runs of backticks up to the same run); '' for too many runs. */
function withoutCodeSpans(line) {
  let out = '';
  let at = 0;
  for (let runs = 0; at < line.length; runs++) {
    if (runs === MOST_TICK_RUNS) return '';
    const tick = line.indexOf('`', at);
    if (tick < 0) break;
    let end = tick;
    while (line[end] === '`') end++;
    const run = line.slice(tick, end);
    let close = line.indexOf(run, end);
    while (close >= 0 && line[close + run.length] === '`') {
      let next = close;
      while (line[next] === '`') next++;
      close = line.indexOf(run, next);
    }
    out += line.slice(at, tick);
    at = close < 0 ? end : close + run.length;
  }
  return out + line.slice(at);
}

/**
 * Whether the text seems to hold a formula outside code: a math fence, a line that opens
 * a display formula, or an inline formula within one line. A guess made before the
 * conversion, so that the typesetter loads meanwhile; the converted HTML decides.
 */
export function likelyHoldsMath(text) {
  if (!text.includes('$') && !text.includes('math')) return false;
  let fence = null;
  let examined = 0;
  for (let start = 0; start < text.length; ) {
    let end = text.indexOf('\n', start);
    if (end < 0) end = text.length;
    const line = text.slice(start, end);
    start = end + 1;
    const opener = FENCE.exec(line);
    if (fence !== null) {
      if (opener && opener[1][0] === fence[0] && opener[1].length >= fence.length && opener[2].trim() === '') fence = null;
      continue;
    }
    if (opener) {
      if (/^\s*math\s*$/.test(opener[2])) return true;
      fence = opener[1];
      continue;
    }
    if (line.length > LONGEST_LINE || line.startsWith('    ') || line.startsWith('\t') || !line.includes('$')) continue;
    examined += line.length;
    if (examined > MOST_EXAMINED) return false;
    if (blockMathAt(line) !== null || /^ {0,3}\$\$\s*$/.test(line)) return true;
    const prose = withoutCodeSpans(line);
    for (let at = prose.indexOf('$'); at >= 0; at = prose.indexOf('$', at + 1)) {
      if (prose[at - 1] !== '\\' && inlineMathAt(prose.slice(at)) !== null) return true;
    }
  }
  return false;
}
