// The injected bridge script, run in a bare script context with a fake WebKit channel.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import vm from 'node:vm';

const source = readFileSync(new URL('../../host/bridge/bridge.js', import.meta.url), 'utf8');

// Values made in the script's realm carry its prototypes; compare them as plain data.
const plain = (value) => JSON.parse(JSON.stringify(value));

// A page with the bridge injected; `answer(message)` decides the host's reply.
function page(answer = () => ({ ok: null })) {
  const sent = [];
  const clickListeners = [];
  const errors = [];
  const context = {
    console: { error: (...args) => errors.push(args) },
    URL,
    document: { baseURI: 'app://localhost/index.html' },
    addEventListener: (type, listener) => type === 'click' && clickListeners.push(listener),
    webkit: {
      messageHandlers: {
        ov: {
          postMessage(text) {
            const message = JSON.parse(text);
            sent.push(message);
            return Promise.resolve().then(() => answer(message));
          },
        },
      },
    },
  };
  context.window = context;
  vm.createContext(context);
  vm.runInContext(source, context);
  return { bridge: context.ovBridge, context, sent, clickListeners, errors };
}

test('invoke sends op and args and unwraps the answer', async () => {
  const { bridge, sent } = page((m) => (m.op === 'read_md_file' ? { ok: '# Hi' } : { err: 'nope' }));
  assert.equal(await bridge.invoke('read_md_file', { path: '/a.md' }), '# Hi');
  await assert.rejects(bridge.invoke('print_page'), (e) => e === 'nope');
  assert.deepEqual(plain(sent), [
    { op: 'read_md_file', args: { path: '/a.md' } },
    { op: 'print_page', args: {} },
  ]);
});

test('answers may come as JSON text, and a failed channel rejects with a string', async () => {
  const text = page(() => '{"ok":[1,2]}');
  assert.deepEqual(plain(await text.bridge.invoke('get_cli_file')), [1, 2]);
  const broken = page(() => {
    throw new Error('message handler gone');
  });
  await assert.rejects(broken.bridge.invoke('get_cli_file'), (e) => e === 'message handler gone');
});

test('injecting twice keeps one bridge', () => {
  const { bridge, context, clickListeners } = page();
  vm.runInContext(source, context);
  assert.equal(context.ovBridge, bridge);
  assert.equal(clickListeners.length, 1);
  assert.equal(Object.keys(bridge).includes('_deliver'), false);
});

test('listen registers with the host; _deliver reaches every handler despite a throwing one', async () => {
  const { bridge, sent, errors } = page();
  const got = [];
  const stopFirst = await bridge.event.listen('open-file', () => {
    throw new Error('broken handler');
  });
  await bridge.event.listen('open-file', (payload) => got.push(payload));
  bridge._deliver('open-file', '"/docs/a b.md"');
  bridge._deliver('menu-action', '"print"'); // nobody listens
  assert.deepEqual(got, ['/docs/a b.md']);
  assert.equal(errors.length, 1);

  await stopFirst();
  bridge._deliver('open-file', '"/c.md"');
  assert.deepEqual(got, ['/docs/a b.md', '/c.md']);
  assert.equal(errors.length, 1);
  assert.deepEqual(
    plain(sent.map((m) => [m.op, m.args.event])),
    [['event.listen', 'open-file'], ['event.listen', 'open-file'], ['event.unlisten', 'open-file']],
  );
  assert.equal(sent[0].args.id, sent[2].args.id);
  assert.notEqual(sent[0].args.id, sent[1].args.id);
});

test('a refused listen leaves no handler behind', async () => {
  const { bridge } = page(() => ({ err: 'event.listen not allowed' }));
  let called = false;
  await assert.rejects(bridge.event.listen('open-file', () => (called = true)));
  bridge._deliver('open-file', '"/a.md"');
  assert.equal(called, false);
});

test('window, dialog, opener and store calls use their operation names', async () => {
  const { bridge, sent } = page((m) => {
    if (m.op === 'store.load') return { ok: 7 };
    if (m.op === 'store.get') return { ok: m.args.key === 'darkMode' ? { found: true, value: true } : { found: false } };
    if (m.op === 'window.is_maximized') return { ok: false };
    return { ok: null };
  });
  const win = bridge.window.current();
  assert.equal(win.label, 'main');
  assert.equal(await win.setTitle('a.md — Markdown Viewer'), undefined);
  await win.setTheme(null);
  assert.equal(await win.isMaximized(), false);
  await win.maximize();
  await bridge.dialog.message('Hotovo', { title: 'Export', kind: 'info' });
  await bridge.opener.openUrl('https://example.com');
  const store = await bridge.store.load('settings.json', { autoSave: true });
  assert.equal(await store.get('darkMode'), true);
  assert.equal(await store.get('zoomLevel'), undefined);
  await store.set('zoomLevel', 1.2);
  assert.deepEqual(plain(sent), [
    { op: 'window.set_title', args: { title: 'a.md — Markdown Viewer' } },
    { op: 'window.set_theme', args: { theme: null } },
    { op: 'window.is_maximized', args: {} },
    { op: 'window.maximize', args: {} },
    { op: 'dialog.message', args: { message: 'Hotovo', title: 'Export', kind: 'info' } },
    { op: 'opener.open_url', args: { url: 'https://example.com' } },
    { op: 'store.load', args: { path: 'settings.json', options: { autoSave: true } } },
    { op: 'store.get', args: { rid: 7, key: 'darkMode' } },
    { op: 'store.get', args: { rid: 7, key: 'zoomLevel' } },
    { op: 'store.set', args: { rid: 7, key: 'zoomLevel', value: 1.2 } },
  ]);
});

test('fileUrl encodes the whole path as one segment', () => {
  const { bridge } = page();
  assert.equal(bridge.fileUrl('/home/eva/my pic č.png'), 'asset://localhost/%2Fhome%2Feva%2Fmy%20pic%20%C4%8D.png');
});

// ---- link clicks ----------------------------------------------------------------------

const link = (href, target) => ({
  nodeType: 1,
  localName: 'a',
  getAttribute: (name) => ({ href, target })[name] ?? null,
});
const span = { nodeType: 1, localName: 'span', getAttribute: () => null };

function click(path, modifiers = {}) {
  return {
    button: 0,
    defaultPrevented: false,
    metaKey: false,
    altKey: false,
    ctrlKey: false,
    shiftKey: false,
    ...modifiers,
    composedPath: () => path,
    preventDefault() {
      this.prevented = true;
    },
  };
}

test('link clicks: which ones the host opens', async () => {
  const cases = [
    { name: 'target _blank https', path: [span, link('https://example.com', '_blank')], opens: 'https://example.com/' },
    { name: 'ctrl on mailto', path: [link('mailto:a@b.cz')], mods: { ctrlKey: true }, opens: 'mailto:a@b.cz' },
    { name: 'shift on tel', path: [link('tel:+420123')], mods: { shiftKey: true }, opens: 'tel:+420123' },
    { name: 'plain click', path: [link('https://example.com')] },
    { name: 'meta held', path: [link('https://example.com', '_blank')], mods: { metaKey: true } },
    { name: 'alt held', path: [link('https://example.com', '_blank')], mods: { altKey: true } },
    { name: 'middle button', path: [link('https://example.com', '_blank')], mods: { button: 1 } },
    { name: 'already handled', path: [link('https://example.com', '_blank')], mods: { defaultPrevented: true } },
    { name: 'file link', path: [link('file:///etc/passwd', '_blank')] },
    { name: 'relative link', path: [link('other.md', '_blank')] },
    { name: 'javascript link', path: [link('javascript:alert(1)', '_blank')] },
    { name: 'no href', path: [link(null, '_blank')] },
    { name: 'no link', path: [span] },
    { name: 'nearest link wins', path: [link('#top', '_blank'), link('https://outer.example', '_blank')] },
  ];
  for (const c of cases) {
    const { sent, clickListeners } = page();
    const event = click(c.path, c.mods);
    clickListeners[0](event);
    await Promise.resolve();
    const opened = sent.filter((m) => m.op === 'opener.open_url').map((m) => m.args.url);
    assert.deepEqual(opened, c.opens ? [c.opens] : [], c.name);
    assert.equal(Boolean(event.prevented), Boolean(c.opens), c.name);
  }
});
