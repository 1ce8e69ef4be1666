// Overlapping loads against a fake script bridge whose answers the test releases one by
// one: the load started last decides what is shown, however late an older one answers.
import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { cmark } from '../lib/cmark.mjs';

/** Host answers wait here, by command and path (or title), until the test settles them. */
const pending = new Map();

function hostAnswer(key) {
  let settle;
  const answer = new Promise((resolve, reject) => {
    settle = { resolve, reject };
  });
  pending.set(key, settle);
  return answer;
}

function answer(key, value) {
  assert.ok(pending.has(key), `nothing waits for ${key}`);
  pending.get(key).resolve(value);
  pending.delete(key);
}

function fail(key, error) {
  assert.ok(pending.has(key), `nothing waits for ${key}`);
  pending.get(key).reject(error);
  pending.delete(key);
}

const windowTitles = [];
// The host's answer to a window title; a test may make it never come.
let titleAnswer = () => Promise.resolve();
globalThis.window = {
  ovBridge: {
    // The host's conversion answers at once (these texts are shallow and short: one part).
    invoke: (name, args) =>
      name === 'convert_markdown' ? Promise.resolve([{ html: cmark(args.text), depth: 1 }]) : hostAnswer(`${name} ${args.path}`),
    fileUrl: (path) => `asset://localhost/${encodeURIComponent(path)}`,
    window: {
      current: () => ({
        setTitle: (title) => {
          windowTitles.push(title);
          return titleAnswer();
        },
      }),
    },
  },
};

/** Just enough of #content: what it shows, and the images of the inserted HTML. */
const content = {
  shown: '',
  images: [],
  set innerHTML(html) {
    this.shown = html;
    this.images = [...html.matchAll(/<img src="([^"]*)"/g)].map(([, src]) => ({ src, getAttribute: () => src }));
  },
  querySelectorAll(selector) {
    return selector === 'img' ? this.images : [];
  },
  querySelector: () => null,
  replaceChildren(message) {
    this.shown = message.children.map((child) => child.textContent).join(': ');
    this.images = [];
  },
};

const renders = [];
globalThis.document = {
  title: '',
  body: { dataset: {} },
  documentElement: {},
  getElementById: (id) => (id === 'content' ? content : null),
  createElement: () => ({ children: [], textContent: '', append(...children) { this.children.push(...children); } }),
  addEventListener: () => {},
  dispatchEvent: (event) => renders.push(event.type),
};

const { state } = await import('../../page/src/state.js');
const { loadFile, readDocument } = await import('../../page/src/loading.js');

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

const FIRST = '/d/first.md';
const SECOND = '/d/second.md';

beforeEach(() => {
  pending.clear();
  windowTitles.length = 0;
  renders.length = 0;
  content.innerHTML = '';
  Object.assign(state, { currentFile: null, currentMarkdown: null });
  document.title = '';
});

/**
 * Starts the first load and brings it to the wait that answers late: its read or the
 * reading of its image (its render is then under way).
 */
async function firstWaitingAt(wait) {
  // Wrapped: an async function would wait for a promise it returns.
  const first = { load: loadFile(FIRST) };
  if (wait === 'read') return first;
  answer(`read_md_file ${FIRST}`, '# First\n\n![](pic.png)\n');
  await flush();
  assert.match(content.shown, /First/);
  return first;
}

const lateAnswers = {
  read: () => answer(`read_md_file ${FIRST}`, '# First\n'),
  'read failure': () => fail(`read_md_file ${FIRST}`, `${FIRST}: gone`),
  image: () => answer('read_file_base64 /d/pic.png', 'AAAA'),
};

async function secondLoad(outcome) {
  const second = loadFile(SECOND);
  if (outcome === 'fails') {
    fail(`read_md_file ${SECOND}`, `${SECOND}: gone`);
  } else {
    answer(`read_md_file ${SECOND}`, '# Second\n');
  }
  await second;
}

const shownPage = () => ({
  shown: content.shown.replace(/<[^>]*>|\n/g, ''),
  title: document.title,
  windowTitle: windowTitles.at(-1) ?? null,
  currentFile: state.currentFile,
  renders: renders.length,
});

const SECOND_SHOWN = {
  shown: 'Second',
  title: 'second.md — Markdown Viewer',
  windowTitle: 'second.md — Markdown Viewer',
  currentFile: SECOND,
  renders: 1,
};

test('an older load that answers after a newer one never replaces what the newer one showed', async () => {
  const cases = [
    ['read', 'shown', SECOND_SHOWN],
    ['read failure', 'shown', SECOND_SHOWN],
    ['image', 'shown', SECOND_SHOWN],
    ['read', 'fails', {
      shown: `Soubor nelze načíst: ${SECOND}: gone`, title: '', windowTitle: null, currentFile: null, renders: 0,
    }],
    ['image', 'fails', {
      shown: `Soubor nelze načíst: ${SECOND}: gone`,
      title: 'first.md — Markdown Viewer',
      windowTitle: 'first.md — Markdown Viewer',
      currentFile: FIRST,
      renders: 0,
    }],
  ];
  for (const [lateWait, secondOutcome, expected] of cases) {
    const name = `first late at its ${lateWait}, second ${secondOutcome}`;
    const first = await firstWaitingAt(lateWait === 'read failure' ? 'read' : lateWait);
    await secondLoad(secondOutcome);
    assert.deepEqual(shownPage(), expected, `${name}: before the late answer`);
    lateAnswers[lateWait]();
    await flush();
    assert.deepEqual([...pending.keys()], [], `${name}: the older load asks the host for nothing more`);
    await first.load;
    assert.deepEqual(shownPage(), expected, name);
    windowTitles.length = 0;
    renders.length = 0;
    Object.assign(state, { currentFile: null, currentMarkdown: null });
    document.title = '';
  }
});

test('loads one after another each show their document', async () => {
  for (const path of [FIRST, SECOND]) {
    const load = loadFile(path);
    answer(`read_md_file ${path}`, `# ${path === FIRST ? 'First' : 'Second'}\n`);
    await load;
  }
  assert.deepEqual(shownPage(), { ...SECOND_SHOWN, renders: 2 });
});

test('a text asked for before the load is shown, or its failure, without reading again', async () => {
  for (const outcome of ['read', 'fails']) {
    const reading = readDocument(FIRST);
    // Answered before anyone waits for it: a failure must not count as unhandled meanwhile.
    if (outcome === 'read') answer(`read_md_file ${FIRST}`, '# First\n');
    else fail(`read_md_file ${FIRST}`, `${FIRST}: gone`);
    await flush();
    const load = loadFile(FIRST, reading);
    assert.equal(await load, outcome === 'read');
    assert.deepEqual([...pending.keys()], [], `${outcome}: nothing more asked`);
    assert.equal(shownPage().shown, outcome === 'read' ? 'First' : `Soubor nelze načíst: ${FIRST}: gone`);
  }
});

test('the render does not wait for the host to title the window', async () => {
  titleAnswer = () => new Promise(() => {});
  try {
    const load = loadFile(FIRST);
    answer(`read_md_file ${FIRST}`, '# First\n');
    assert.equal(await load, true);
    assert.deepEqual(shownPage(), { ...SECOND_SHOWN, shown: 'First', title: 'first.md — Markdown Viewer',
      windowTitle: 'first.md — Markdown Viewer', currentFile: FIRST });
  } finally {
    titleAnswer = () => Promise.resolve();
  }
});

test('overlapping reloads scroll back once, to where the reader was before the first', async () => {
  const { actions } = await import('../../page/src/actions.js');
  const scrolls = [];
  Object.assign(window, { scrollY: 0, scrollTo: (x, y) => scrolls.push([x, y]) });
  const load = loadFile(FIRST);
  answer(`read_md_file ${FIRST}`, '# First\n');
  await load;

  window.scrollY = 700;
  const first = actions.reload();
  answer(`read_md_file ${FIRST}`, '# First again\n\n![](pic.png)\n');
  await flush();
  // The file changed again while the first reload waits for its image, and the page stands elsewhere.
  window.scrollY = 0;
  const second = actions.reload();
  answer(`read_md_file ${FIRST}`, '# First, third text\n');
  await flush();
  answer('read_file_base64 /d/pic.png', 'AAAA');
  await first;
  await second;
  assert.equal(shownPage().shown, 'First, third text');
  assert.deepEqual(scrolls, [[0, 700]]);
});
