// The page's only way out of its document: the script bridge that the host
// injects before any page script runs. Taken once, when the bundle starts.
// Outside the webview (node's test runner) there is no bridge; every call then
// fails the way a host error would, as a rejected promise with a plain text.

const host = typeof window !== 'undefined' && window.ovBridge ? window.ovBridge : null;

/** Handle of the page's own window, or null without a bridge. */
export const appWindow = host ? host.window.current() : null;

const NO_BRIDGE = 'script bridge unavailable';

/** Calls a host command; resolves to its JSON answer, rejects with its error text. */
export function invoke(command, args = {}) {
  return host ? host.invoke(command, args) : Promise.reject(NO_BRIDGE);
}

/** The local-file URL under which the host serves the file at an absolute path. */
export function fileUrl(path) {
  return host ? host.fileUrl(path) : `asset://localhost/${encodeURIComponent(path)}`;
}

/** Listens to a host event; the handler gets the event's payload. */
export function listen(event, handler) {
  return host ? host.event.listen(event, handler) : Promise.reject(NO_BRIDGE);
}

export function saveDialog(options) {
  return host ? host.dialog.save(options) : Promise.reject(NO_BRIDGE);
}

export function openDialog(options) {
  return host ? host.dialog.open(options) : Promise.reject(NO_BRIDGE);
}

export function messageDialog(message, options) {
  return host ? host.dialog.message(message, options) : Promise.reject(NO_BRIDGE);
}

export function loadStore(path, options) {
  return host ? host.store.load(path, options) : Promise.reject(NO_BRIDGE);
}

/** Turns a rejection from the bridge (a plain text) or a thrown Error into text. */
export function errorText(error) {
  if (typeof error === 'string') return error;
  if (error && typeof error.message === 'string') return error.message;
  return String(error);
}
