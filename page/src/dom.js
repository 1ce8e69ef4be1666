// The page's way to its own document. Markup in a shown document can shadow members of
// the document object: an <img name="getElementById"> makes document.getElementById that
// image, an <img name="body"> makes document.body another element. So the page's code
// never reaches the document's members through the document object. It takes them here
// from the prototypes, once, when the script starts and before any document is shown.
//
// Outside the webview (node's test runner) the document is a test's stand-in, and its
// own members are used as they are.

const doc = globalThis.document;
const inWebView = typeof Document === 'function' && doc instanceof Document;
const members = inWebView ? Document.prototype : doc;

function documentMethod(name) {
  const method = members?.[name];
  return (...args) => Reflect.apply(method, doc, args);
}

function documentAccessor(name) {
  if (!inWebView) return { get: () => doc?.[name], set: (value) => { doc[name] = value; } };
  for (let proto = members; proto; proto = Object.getPrototypeOf(proto)) {
    const found = Object.getOwnPropertyDescriptor(proto, name);
    if (found) return { get: () => found.get.call(doc), set: (value) => found.set.call(doc, value) };
  }
  throw new Error(`the document has no ${name}`);
}

export const byId = documentMethod('getElementById');
export const createElement = documentMethod('createElement');
export const createTextNode = documentMethod('createTextNode');
export const createFragment = documentMethod('createDocumentFragment');
export const createTreeWalker = documentMethod('createTreeWalker');
export const createRange = documentMethod('createRange');
export const addDocumentListener = documentMethod('addEventListener');
export const removeDocumentListener = documentMethod('removeEventListener');
export const dispatchDocumentEvent = documentMethod('dispatchEvent');

/** The page's body and root element; the page never replaces either. */
export const pageBody = documentAccessor('body').get();
export const pageRoot = documentAccessor('documentElement').get();

const title = documentAccessor('title');

export function setDocumentTitle(text) {
  title.set(text);
}

const elementMembers = typeof Element === 'function' ? Element.prototype : null;

/**
 * A method of the elements, called on an element of a shown document: a form's controls
 * shadow the form's own members (an <input name="getAttribute"> inside it), so such
 * elements are reached through the prototype too.
 */
export function elementMethod(name) {
  const method = elementMembers?.[name];
  return (element, ...args) => Reflect.apply(method ?? element[name], element, args);
}

/** A getter of the elements (`children`, `childNodes`), reached like elementMethod's methods. */
export function elementProperty(name) {
  let getter = null;
  for (let proto = elementMembers; proto && !getter; proto = Object.getPrototypeOf(proto)) {
    getter = Object.getOwnPropertyDescriptor(proto, name)?.get ?? null;
  }
  return (element) => (getter ? getter.call(element) : element[name]);
}
