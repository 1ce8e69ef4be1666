// Settings loading and PDF export against a fake script bridge: what the page
// asks of the host, in which order, and what it does with failures.
import { test, beforeEach } from 'node:test';
import assert from 'node:assert/strict';

const calls = [];
const host = {
  commands: {},
  store: null, // null: the store cannot be opened
  saveAnswer: null,
  messageFails: false,
};

globalThis.window = {
  ovBridge: {
    invoke: async (name, args = {}) => {
      calls.push([name, args, [...bodyClasses]]);
      const command = host.commands[name];
      if (!command) throw `unknown command ${name}`;
      return command(args);
    },
    fileUrl: (path) => `asset://localhost/${encodeURIComponent(path)}`,
    event: { listen: async () => () => {} },
    window: { current: () => ({ label: 'main', setTitle: async () => {}, setTheme: async () => {}, close: async () => {} }) },
    dialog: {
      save: async (options) => {
        calls.push(['dialog.save', options, [...bodyClasses]]);
        return host.saveAnswer;
      },
      message: async (message, options) => {
        calls.push(['dialog.message', { message, ...options }, [...bodyClasses]]);
        if (host.messageFails) throw 'cannot show';
      },
    },
    store: {
      load: async (path, options) => {
        calls.push(['store.load', { path, ...options }]);
        if (!host.store) throw 'store unavailable';
        return host.store;
      },
    },
  },
};

const bodyClasses = new Set();
// The shown document: a content without blocks.
const content = { style: { zoom: '' }, children: [], querySelectorAll: () => [], querySelector: () => null };
globalThis.document = {
  getElementById: (id) => (id === 'content' ? content : null),
  body: {
    querySelectorAll: () => [],
    classList: {
      add: (name) => bodyClasses.add(name),
      remove: (name) => bodyClasses.delete(name),
    },
  },
};
globalThis.requestAnimationFrame = (callback) => setTimeout(callback, 0);

const { state } = await import('../../page/src/state.js');
const { initSettings, saveSetting } = await import('../../page/src/settings.js');
const { exportPdf, print } = await import('../../page/src/printing.js');

const consoleLines = [];
console.error = (...parts) => consoleLines.push(parts);

function fakeStore(values, { failGetAt = null, failSet = false } = {}) {
  return {
    written: [],
    async get(key) {
      if (key === failGetAt) throw `cannot read ${key}`;
      return values[key];
    },
    async set(key, value) {
      if (failSet) throw 'disk full';
      this.written.push([key, value]);
    },
  };
}

beforeEach(() => {
  calls.length = 0;
  consoleLines.length = 0;
  bodyClasses.clear();
  Object.assign(state, {
    darkMode: false, tocVisible: false, tocWidth: 200, zoomLevel: 1.0,
    currentFile: null, isMac: false,
  });
  Object.assign(host, { commands: {}, store: null, saveAnswer: null, messageFails: false });
});

const settingsOf = () => ({
  darkMode: state.darkMode, tocVisible: state.tocVisible, tocWidth: state.tocWidth, zoomLevel: state.zoomLevel,
});

test('settings: stored values replace the defaults; zoom is bounded, width is not', async () => {
  const cases = [
    [{}, { darkMode: false, tocVisible: false, tocWidth: 200, zoomLevel: 1.0 }],
    [{ darkMode: null, zoomLevel: null }, { darkMode: false, tocVisible: false, tocWidth: 200, zoomLevel: 1.0 }],
    [{ darkMode: true, tocVisible: true, tocWidth: 1000, zoomLevel: 5 }, { darkMode: true, tocVisible: true, tocWidth: 1000, zoomLevel: 3.0 }],
    [{ tocWidth: 80, zoomLevel: 0.2 }, { darkMode: false, tocVisible: false, tocWidth: 80, zoomLevel: 0.5 }],
    [{ zoomLevel: 1.25 }, { darkMode: false, tocVisible: false, tocWidth: 200, zoomLevel: 1.25 }],
  ];
  for (const [stored, expected] of cases) {
    Object.assign(state, { darkMode: false, tocVisible: false, tocWidth: 200, zoomLevel: 1.0 });
    host.store = fakeStore(stored);
    await initSettings();
    assert.deepEqual(settingsOf(), expected, JSON.stringify(stored));
  }
  assert.deepEqual(calls[0], ['store.load', { path: 'settings.json', autoSave: true }]);
  assert.equal(consoleLines.length, 0);
});

test('settings: without a store the defaults apply and nothing is stored', async () => {
  const earlier = fakeStore({});
  host.store = earlier;
  await initSettings();
  host.store = null;
  await initSettings();
  assert.deepEqual(settingsOf(), { darkMode: false, tocVisible: false, tocWidth: 200, zoomLevel: 1.0 });
  assert.deepEqual(consoleLines, [['Nelze načíst nastavení:', 'store unavailable']]);
  saveSetting('darkMode', true); // must not throw
  await new Promise((resolve) => setTimeout(resolve, 0));
  assert.deepEqual(earlier.written, [], 'a store opened before is not written to');
});

test('settings: a failed read keeps what was read before it and still stores later changes', async () => {
  const store = fakeStore({ darkMode: true, tocVisible: true, tocWidth: 300, zoomLevel: 2 }, { failGetAt: 'tocWidth' });
  host.store = store;
  await initSettings();
  assert.deepEqual(settingsOf(), { darkMode: true, tocVisible: true, tocWidth: 200, zoomLevel: 1.0 });
  assert.deepEqual(consoleLines, [['Nelze načíst nastavení:', 'cannot read tocWidth']]);
  saveSetting('zoomLevel', 1.1);
  await new Promise((resolve) => setTimeout(resolve, 0));
  assert.deepEqual(store.written, [['zoomLevel', 1.1]]);
});

test('settings: a failed write is logged only', async () => {
  host.store = fakeStore({}, { failSet: true });
  await initSettings();
  saveSetting('darkMode', true);
  await new Promise((resolve) => setTimeout(resolve, 0));
  assert.deepEqual(consoleLines, [['Ukládání nastavení selhalo:', 'disk full']]);
});

test('print: a failure is logged, not shown', async () => {
  host.commands.print_page = () => { throw 'no printer'; };
  await print();
  assert.deepEqual(consoleLines, [['Tisk selhal:', 'no printer']]);
  assert.equal(calls.filter(([name]) => name === 'dialog.message').length, 0);
});

test('export: nothing at all without a document', async () => {
  await exportPdf();
  assert.deepEqual(calls, []);
});

test('export on a Mac opens the print dialog', async () => {
  state.isMac = true;
  state.currentFile = '/d/notes.md';
  host.commands.print_page = () => null;
  await exportPdf();
  assert.deepEqual(calls.map(([name]) => name), ['print_page']);
});

test('export: cancelling the save dialog changes nothing', async () => {
  state.currentFile = '/d/notes.md';
  await exportPdf();
  assert.deepEqual(calls, [[
    'dialog.save',
    { title: 'Export do PDF', defaultPath: '/d/notes.pdf', filters: [{ name: 'PDF soubory', extensions: ['pdf'] }] },
    [],
  ]]);
  assert.equal(bodyClasses.size, 0);
});

test('export: the chrome is hidden while the PDF is written and back before the closing message', async () => {
  const cases = [
    {
      name: 'success',
      exportPdf: () => null,
      messageFails: false,
      messages: [{ message: 'PDF bylo úspěšně vyexportováno do:\n/out/x.pdf', title: 'Export do PDF' }],
    },
    {
      name: 'export fails',
      exportPdf: () => { throw '/out/x.pdf: Permission denied'; },
      messageFails: false,
      messages: [{ message: 'Chyba při exportu do PDF:\n/out/x.pdf: Permission denied', title: 'Export do PDF', kind: 'error' }],
    },
    {
      name: 'success box fails',
      exportPdf: () => null,
      messageFails: true,
      messages: [
        { message: 'PDF bylo úspěšně vyexportováno do:\n/out/x.pdf', title: 'Export do PDF' },
        { message: 'Chyba při exportu do PDF:\ncannot show', title: 'Export do PDF', kind: 'error' },
      ],
    },
  ];
  for (const testCase of cases) {
    calls.length = 0;
    state.currentFile = '/d/notes.md';
    host.saveAnswer = '/out/x.pdf';
    host.messageFails = testCase.messageFails;
    host.commands.export_pdf = testCase.exportPdf;
    await exportPdf();
    const exportCall = calls.find(([name]) => name === 'export_pdf');
    const navigation = { title: 'notes.md', marks: [] };
    assert.deepEqual(exportCall, ['export_pdf', { path: '/out/x.pdf', navigation }, ['exporting-pdf']], testCase.name);
    const messages = calls.filter(([name]) => name === 'dialog.message');
    assert.deepEqual(messages.map(([, options]) => options), testCase.messages, testCase.name);
    for (const [, , classes] of messages) assert.deepEqual(classes, [], testCase.name);
    assert.equal(bodyClasses.size, 0, `${testCase.name}: class removed at the end`);
  }
});
