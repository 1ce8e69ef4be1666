// What the large code hosts draw beyond plain GitHub-flavoured Markdown: alerts
// ("> [!NOTE]"), footnotes ("[^1]"), math ("$…$", "$$…$$", ```math) and emoji shortcodes
// (":rocket:"). One function adds them to a converter, so that the page and the converter's
// worker give the same HTML. A document that uses none of them converts exactly as plain marked converts it.
//
// Every tokenizer here is tried at each position of the text, so each first looks at the
// characters in front of it and only then at more: the packages' own expressions, run on
// the whole rest of the document, would make a conversion cost the square of its length.

import markedAlert from 'marked-alert';
import markedFootnote from 'marked-footnote';
import { nameToEmoji } from 'gemoji';
import { blockMathAt, escapeHtml, inlineMathAt, mathHtml } from './math-syntax.js';

// The alert titles, in the interface's language.
export const ALERT_TITLES = {
  note: 'Poznámka',
  tip: 'Tip',
  important: 'Důležité',
  warning: 'Varování',
  caution: 'Pozor',
};

const FOOTNOTES_TITLE = 'Poznámky pod čarou';
// No label in it: the label is the document's text, and the package puts this into an attribute.
const FOOTNOTE_BACK_LABEL = 'Zpět k odkazu';
// A footnote label longer than this is no label (the longest link label a reference may have).
const MAX_LABEL = 999;
// The longest shortcode name of the table, and a little more.
const MAX_SHORTCODE = 64;

/** The alert package with the titles above; it writes the icon, the title is ours. */
function alerts() {
  const extension = markedAlert();
  const [block] = extension.extensions;
  block.renderer = function renderAlert({ meta, tokens = [] }) {
    const title = ALERT_TITLES[meta.variant] ?? meta.variant;
    return `<div class="${meta.className} ${meta.className}-${meta.variant}">\n`
      + `<p class="${meta.titleClassName}">${meta.icon}${escapeHtml(title)}</p>\n`
      + `${this.parser.parse(tokens)}</div>\n`;
  };
  return extension;
}

/**
 * The footnote package, its tokenizers called only where a footnote can start. Its
 * definition tokenizer also starts the footnote list of each conversion: it is called
 * at every block, with an empty text where no definition starts. A conversion that
 * failed half-way left the package's state behind; a new one starts it afresh.
 */
function footnotes() {
  const extension = markedFootnote({
    description: FOOTNOTES_TITLE,
    backRefLabel: FOOTNOTE_BACK_LABEL,
  });
  const { walkTokens } = extension;
  const [definition, reference] = extension.extensions;
  const defineAt = definition.tokenizer;
  let lexer = null;
  definition.tokenizer = function defineFootnote(src, tokens) {
    if (this.lexer !== lexer) {
      lexer = this.lexer;
      walkTokens({ type: 'space' });
    }
    return defineAt.call(this, src.startsWith('[^') ? src : '', tokens);
  };
  const referTo = reference.tokenizer;
  reference.tokenizer = function referToFootnote(src, tokens) {
    if (!src.startsWith('[^')) return undefined;
    return referTo.call(this, src.slice(0, MAX_LABEL + 3), tokens);
  };
  return extension;
}

const math = {
  extensions: [
    {
      name: 'blockMath',
      level: 'block',
      tokenizer(src) {
        const found = blockMathAt(src);
        return found && { type: 'blockMath', raw: found.raw, text: found.text };
      },
      renderer: ({ text }) => `${mathHtml(text, true, true)}\n`,
    },
    {
      name: 'inlineMath',
      level: 'inline',
      tokenizer(src) {
        const found = inlineMathAt(src);
        return found && { type: 'inlineMath', raw: found.raw, text: found.text, display: found.display };
      },
      renderer: ({ text, display }) => mathHtml(text, display),
    },
  ],
  renderer: {
    code({ text, lang }) {
      return (lang ?? '').trim().split(/\s/)[0] === 'math' ? `${mathHtml(text, true, true)}\n` : false;
    },
  },
};

const isNameChar = (c) =>
  (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c === '_' || c === '+' || c === '-';

/** The shortcode at the start of `src` that names an emoji: { raw, emoji } or null. */
export function shortcodeAt(src) {
  if (src[0] !== ':') return null;
  const end = Math.min(src.length, MAX_SHORTCODE + 2);
  for (let i = 1; i < end; i++) {
    const c = src[i];
    if (c === ':') {
      const name = src.slice(1, i);
      return i > 1 && Object.hasOwn(nameToEmoji, name) ? { raw: src.slice(0, i + 1), emoji: nameToEmoji[name] } : null;
    }
    if (!isNameChar(c)) return null;
  }
  return null;
}

const emoji = {
  extensions: [
    {
      name: 'emoji',
      level: 'inline',
      tokenizer(src) {
        const found = shortcodeAt(src);
        return found && { type: 'emoji', raw: found.raw, emoji: found.emoji };
      },
      renderer: ({ emoji: character }) => character,
    },
  ],
};

/**
 * Where the plain text of a paragraph stops so that the tokenizers above get their turn:
 * at every "$" and ":". Equivalent to start functions on the extensions, which would
 * search the whole rest of the paragraph at every piece of text.
 */
function stopTextAtMarkers(marked) {
  const rules = marked.Lexer?.rules?.inline;
  for (const set of [rules?.normal, rules?.gfm, rules?.breaks]) {
    const text = set?.text;
    if (!text || text.source.includes('(?=[$:')) continue;
    set.text = new RegExp(text.source.replace('(?=[\\\\<!\\[`*', '(?=[$:\\\\<!\\[`*'), text.flags);
  }
}

/** Adds alerts, footnotes, math and emoji shortcodes to the converter `marked`. */
export function useGithubExtensions(marked) {
  if (typeof marked?.use !== 'function') return;
  // marked tries the block tokenizers of the extension used last first. The footnote
  // package looks for its list in the first token of a conversion, which its definition
  // tokenizer puts there at the first block: before a formula block can come first.
  marked.use(alerts(), math, emoji, footnotes());
  stopTextAtMarkers(marked);
}
