// Markup must not change how the page's code, or the libraries it calls, behave. An
// element's id or name becomes a property of the window; the name of an image, form,
// embed, object or frame (and the id of an object) also becomes a property of the
// document, where it hides even the document's own members; and a form's controls become
// properties of the form. So the renderer drops from every shown document each id or
// name attribute whose value names:
// - a member of the document or of a form, all of which such a property can hide;
// - a member that the window inherits (its own members cannot be hidden), or a global
//   that the page or its libraries read and that may not exist yet;
// - an id of the page's own shell, which a second element of that id would take over.
// Ordinary Markdown carries no ids or names besides the headings' "heading-N", which stay.

import { elementMethod, pageRoot } from './dom.js';

const LATE_GLOBALS = ['hljs', 'mermaid', 'katex', 'ovBridge', 'define', 'exports', 'module', 'require'];

function addMemberNames(names, object) {
  for (let proto = object; proto; proto = Object.getPrototypeOf(proto)) {
    for (const name of Object.getOwnPropertyNames(proto)) names.add(name);
  }
}

/** Taken when the script starts, before any document is shown. */
function reservedNames() {
  const names = new Set(LATE_GLOBALS);
  if (typeof Document !== 'function' || !(globalThis.document instanceof Document)) return names;
  addMemberNames(names, globalThis.document);
  addMemberNames(names, HTMLFormElement.prototype);
  addMemberNames(names, Object.getPrototypeOf(globalThis));
  for (const element of pageRoot.querySelectorAll('[id]')) names.add(element.id);
  return names;
}

const RESERVED = reservedNames();
const getAttribute = elementMethod('getAttribute');
const removeAttribute = elementMethod('removeAttribute');

/** Drops the ids and names inside the container that could shadow what the page uses. */
export function dropShadowingNames(container) {
  for (const element of container.querySelectorAll('[id], [name]')) {
    for (const attribute of ['id', 'name']) {
      const value = getAttribute(element, attribute);
      if (value !== null && RESERVED.has(value)) removeAttribute(element, attribute);
    }
  }
}
