// The script bridge: the page's only way out of its document. The host injects this script
// into the top frame at document start, before any page script runs. API and wire format:
// host/bridge/PROTOCOL.md.
(function () {
  'use strict';
  if (window.ovBridge) return; // injected twice: keep the first bridge and its listeners

  const none = () => undefined;

  // Every rejection reaching the page is one plain string.
  function errorText(error) {
    if (typeof error === 'string') return error;
    if (error && typeof error.message === 'string') return error.message;
    return String(error);
  }

  function unwrap(answer) {
    const parsed = typeof answer === 'string' ? JSON.parse(answer) : answer;
    if (parsed && typeof parsed === 'object' && 'err' in parsed) throw errorText(parsed.err);
    return parsed && typeof parsed === 'object' ? parsed.ok : undefined;
  }

  // Sends one operation to the host; resolves with its value, rejects with its error text.
  function call(op, args) {
    return new Promise((resolve) => {
      const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.ov;
      if (!channel) throw 'the host bridge is not available';
      resolve(channel.postMessage(JSON.stringify({ op, args: args || {} })));
    })
      .then(unwrap)
      .catch((error) => {
        throw errorText(error);
      });
  }

  // ---- events ---------------------------------------------------------------------------
  const handlers = new Map(); // event name -> Map(listener id -> handler)
  let nextListenerId = 1;

  function forget(event, id) {
    const registered = handlers.get(event);
    if (!registered) return;
    registered.delete(id);
    if (registered.size === 0) handlers.delete(event);
  }

  function listen(event, handler) {
    if (typeof handler !== 'function') return Promise.reject('the event handler must be a function');
    const id = nextListenerId++;
    if (!handlers.has(event)) handlers.set(event, new Map());
    handlers.get(event).set(id, handler);
    const unlisten = () => {
      forget(event, id);
      return call('event.unlisten', { event, id }).then(none);
    };
    return call('event.listen', { event, id }).then(
      () => unlisten,
      (error) => {
        forget(event, id);
        throw error;
      },
    );
  }

  function report(error) {
    console.error('ovBridge: event handler failed:', error);
  }

  // Called by the host with the event's name and its payload as JSON text.
  function deliver(event, payloadJson) {
    const registered = handlers.get(event);
    if (!registered) return;
    let payload;
    try {
      payload = JSON.parse(payloadJson);
    } catch (error) {
      report(error);
      return;
    }
    for (const handler of [...registered.values()]) {
      try {
        const result = handler(payload);
        if (result && typeof result.catch === 'function') result.catch(report);
      } catch (error) {
        report(error); // one failing handler must not keep the others from the event
      }
    }
  }

  // ---- the window -----------------------------------------------------------------------
  const snakeCase = (name) => name.replace(/[A-Z]/g, (letter) => '_' + letter.toLowerCase());

  const windowQueries = [
    'title', 'theme', 'innerSize', 'outerSize', 'innerPosition', 'outerPosition',
    'isMaximized', 'isMinimized', 'isFullscreen', 'isDecorated', 'isVisible', 'isFocused',
    'isResizable', 'isMaximizable', 'isMinimizable', 'isClosable', 'scaleFactor',
    'currentMonitor', 'primaryMonitor', 'availableMonitors',
  ];

  // Changes the host does not grant to the page: offered for completeness, refused there.
  const refusedWindowChanges = {
    maximize: [], unmaximize: [], toggleMaximize: [], minimize: [], unminimize: [],
    show: [], hide: [], center: [], startDragging: [],
    setSize: ['width', 'height'], setPosition: ['x', 'y'], setFullscreen: ['fullscreen'],
    setDecorations: ['decorations'], setAlwaysOnTop: ['alwaysOnTop'], setResizable: ['resizable'],
  };

  const currentWindow = { label: 'main' };
  for (const query of windowQueries) {
    currentWindow[query] = () => call('window.' + snakeCase(query));
  }
  for (const [change, params] of Object.entries(refusedWindowChanges)) {
    currentWindow[change] = (...values) =>
      call('window.' + snakeCase(change), Object.fromEntries(params.map((p, i) => [p, values[i]]))).then(none);
  }
  currentWindow.setTitle = (title) => call('window.set_title', { title }).then(none);
  currentWindow.setTheme = (theme) => call('window.set_theme', { theme: theme ?? null }).then(none);
  currentWindow.close = () => call('window.close').then(none);
  Object.freeze(currentWindow);

  // ---- the settings store ---------------------------------------------------------------
  function storeHandle(rid) {
    const op = (name, args) => call('store.' + name, Object.assign({ rid }, args));
    return Object.freeze({
      rid,
      get: (key) => op('get', { key }).then((found) => (found && found.found ? found.value : undefined)),
      set: (key, value) => op('set', { key, value: value === undefined ? null : value }).then(none),
      has: (key) => op('has', { key }),
      delete: (key) => op('delete', { key }),
      clear: () => op('clear').then(none),
      reset: () => op('reset').then(none),
      keys: () => op('keys'),
      values: () => op('values'),
      entries: () => op('entries'),
      length: () => op('length'),
      reload: () => op('reload').then(none),
      save: () => op('save').then(none),
    });
  }

  // ---- the bridge -----------------------------------------------------------------------
  const bridge = {
    invoke: (name, args = {}) => call(name, args),
    fileUrl: (path) => 'asset://localhost/' + encodeURIComponent(path),
    event: Object.freeze({
      listen,
      emit: (event, payload) =>
        call('event.emit', { event, payload: payload === undefined ? null : payload }).then(none),
    }),
    window: Object.freeze({ current: () => currentWindow }),
    dialog: Object.freeze({
      save: (options = {}) => call('dialog.save', options),
      open: (options = {}) => call('dialog.open', options),
      message: (message, options = {}) => {
        const { title, kind } = typeof options === 'string' ? { title: options } : options || {};
        return call('dialog.message', { message: String(message), title, kind }).then(none);
      },
    }),
    opener: Object.freeze({
      openUrl: (url) => call('opener.open_url', { url: String(url) }).then(none),
      revealItemInDir: (path) => call('opener.reveal_item_in_dir', { path }).then(none),
    }),
    store: Object.freeze({
      load: (path, options = {}) => call('store.load', { path, options }).then(storeHandle),
      get: (path) => call('store.get_store', { path }).then((rid) => (rid == null ? null : storeHandle(rid))),
    }),
  };
  Object.defineProperty(bridge, '_deliver', { value: deliver }); // non-enumerable, read-only
  Object.defineProperty(window, 'ovBridge', { value: Object.freeze(bridge), enumerable: true });

  // ---- link clicks ----------------------------------------------------------------------
  // Web, mail and telephone links meant for a new window (target _blank, or Ctrl/Shift
  // held) open in the system's handler instead of the webview.
  const externalSchemes = ['http:', 'https:', 'mailto:', 'tel:'];
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.composedPath().find((node) => node && node.nodeType === 1 && node.localName === 'a');
    const href = link && link.getAttribute('href');
    if (!href || !(link.getAttribute('target') === '_blank' || event.ctrlKey || event.shiftKey)) return;
    let url;
    try {
      url = new URL(href, document.baseURI);
    } catch {
      return;
    }
    if (!externalSchemes.includes(url.protocol)) return;
    event.preventDefault();
    call('opener.open_url', { url: url.href }).catch((error) => console.error('ovBridge: cannot open link:', error));
  });
})();
