// Where a search key press spends its time on a long document, part by part. The probes
// run in the page in five rounds, each round through all of them, median; a frame is
// waited for as requestAnimationFrame and then a zero timeout (the rendering of the
// frame, paint included, lies between; so may a slice of marks the search started).
//
//   frame          a frame with nothing changed
//   text           one character added to the first paragraph with text, then a forced layout and a frame
//   line           five hundred characters added there (the paragraph grows, all below it moves)
//   textContained  one character as in text, with layout containment on the content's top-level blocks
//   markOne        one word there wrapped in a mark: the style update, the layout, the frame
//   marks          the query typed with scrolling switched off: the input handler (the
//                  marks it wraps at once), the style update and the forced layout of
//                  those marks, the rest of the time to the first frame
//   scroll         then the current match scrolled to the centre as the search does
//                  (smooth): the call, a forced layout after it, the next frame
//   scrollInstant  the same scroll without the smooth behaviour (back at the top first)
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" node bench/search-costs.mjs [DOC] [QUERY...]

import { loadavg } from 'node:os';
import path from 'node:path';
import { median } from './lib/procfs.mjs';
import { evaluate, launchWithSearchOpen, round, saveResults } from './lib/viewer.mjs';
import { harnessLarge } from './lib/harness-large.mjs';

const TIMES = 5;

// Shared by the probes: a frame as requestAnimationFrame then a zero timeout, and the query typed.
const HELPERS = `
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const input = document.getElementById('search-input');
  const type = (text) => { input.value = text; input.dispatchEvent(new Event('input')); };
  const layout = () => document.body.offsetHeight;
  const timed = (work) => { const start = performance.now(); work(); return performance.now() - start; };
  // The first text of some length straight inside a paragraph.
  const firstText = () => {
    const walker = document.createTreeWalker(document.getElementById('content'), NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (node.parentElement.localName === 'p' && node.nodeValue.length > 10) return node;
    }
    throw new Error('no text in the first paragraph');
  };
  const timedFrame = async () => { const start = performance.now(); await frame(); return performance.now() - start; };
`;

// Every probe starts from the same place: no query, at the top, the page settled.
const probeScript = (body) => `(async () => { ${HELPERS}
    type(''); window.scrollTo(0, 0); layout(); await pause(200);
    ${body}
  })()`;

// Layout containment on the content's top-level blocks, for the probes that try it.
const CONTAIN = `const contained = document.createElement('style');
  contained.textContent = '#content > * { contain: layout; }';
  document.head.append(contained); layout(); await frame();`;

/** The first paragraph's text changed by `edit` (an expression of `before`), timed, and put back. */
const textEdit = (edit, { contain = false } = {}) => probeScript(`
    ${contain ? CONTAIN : ''}
    const node = firstText();
    const before = node.nodeValue;
    const changeMs = timed(() => { node.nodeValue = ${edit}; });
    const layoutMs = timed(layout);
    const frameMs = await timedFrame();
    node.nodeValue = before; layout(); await frame();
    ${contain ? 'contained.remove(); layout(); await frame();' : ''}
    return { changeMs, layoutMs, frameMs };`);

// The query typed with scrolling switched off (the search's own scroll does nothing).
const TYPED_UNSCROLLED = `const scroll = Element.prototype.scrollIntoView;
    Element.prototype.scrollIntoView = () => {};`;

/** The current match scrolled to the centre with these options, timed. */
const scrollProbe = (options) => probeScript(`
    ${TYPED_UNSCROLLED}
    try { type(args.query); } finally { Element.prototype.scrollIntoView = scroll; }
    layout(); await frame(); await pause(100);
    const match = document.querySelector('#content mark.current');
    const callMs = timed(() => match.scrollIntoView(${options}));
    const layoutMs = timed(layout);
    const frameMs = await timedFrame();
    return { callMs, layoutMs, frameMs, scrollY: window.scrollY };`);

const PROBES = {
  frame: probeScript('return { frameMs: await timedFrame() };'),
  text: textEdit(`before + 'x'`),
  line: textEdit(`before + ' more'.repeat(100)`),
  markOne: probeScript(`
    const node = firstText();
    const mark = document.createElement('mark');
    const changeMs = timed(() => { const word = node.splitText(3); word.splitText(4); word.before(mark); mark.append(word); });
    const styleMs = timed(() => getComputedStyle(mark).color);
    const layoutMs = timed(layout);
    const frameMs = await timedFrame();
    mark.replaceWith(...mark.childNodes); node.parentNode.normalize(); layout(); await frame();
    return { changeMs, styleMs, layoutMs, frameMs };`),
  textContained: textEdit(`before + 'x'`, { contain: true }),
  marks: probeScript(`
    ${TYPED_UNSCROLLED}
    try {
      // The frame asked for first, so that a slice the search starts from it comes after.
      const start = performance.now();
      const framed = frame();
      const handlerMs = timed(() => type(args.query));
      const styleMs = timed(() => getComputedStyle(document.body).color);
      const layoutMs = timed(layout);
      await framed;
      const frameMs = performance.now() - start - handlerMs - styleMs - layoutMs;
      return { handlerMs, styleMs, layoutMs, frameMs, marks: document.querySelectorAll('#content mark').length };
    } finally { Element.prototype.scrollIntoView = scroll; }`),
  scroll: scrollProbe(`{ block: 'center', behavior: 'smooth' }`),
  scrollInstant: scrollProbe(`{ block: 'center' }`),
};

const file = path.resolve(process.argv[2] ?? harnessLarge());
const queries = process.argv.length > 3 ? process.argv.slice(3) : ['th', 'function'];
const session = await launchWithSearchOpen(file);
const results = [];
try {
  for (const query of queries) {
    // Round by round through the probes, so that a change of load touches them all alike.
    const probes = Object.entries(PROBES).filter(
      ([probe]) => query === queries[0] || !['frame', 'text', 'textContained', 'line', 'markOne'].includes(probe),
    );
    const runsOf = new Map(probes.map(([probe]) => [probe, []]));
    for (let i = 0; i < TIMES; i++) {
      for (const [probe, script] of probes) runsOf.get(probe).push(await evaluate(session, script, { query }));
    }
    for (const [probe, runs] of runsOf) {
      const summary = { probe, query, load1: Number(loadavg()[0].toFixed(1)) };
      for (const key of Object.keys(runs[0])) summary[key] = round(median(runs.map((run) => run[key])), 1);
      results.push(summary);
      console.log(JSON.stringify(summary));
    }
  }
} finally {
  await session.close();
}
saveResults('search-costs', results);
