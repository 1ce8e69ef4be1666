// A short notice under the toolbar that leaves the shown document in place: a link whose
// target cannot be shown, a file dropped that is no Markdown document.

import { createElement, pageBody } from './dom.js';

export const NOTICE_MS = 4000;

/** The notice for a target the host did not show: its reason and the name it was given. */
export function noticeText(reason, name) {
  switch (reason) {
    case 'missing':
      return `Odkazovaný soubor neexistuje: ${name}`;
    case 'unreadable':
      return `Odkazovaný soubor nelze přečíst: ${name}`;
    case 'not-markdown':
      return `Nejde o dokument Markdown: ${name}`;
    default:
      return `Odkaz nelze otevřít: ${name}`;
  }
}

let hideTimer = null;
// Held here, not looked up by id: a shown document may carry an element of the same id.
let notice = null;

/** Shows the text (as text, never markup) for a few seconds; a newer notice replaces it. */
export function showNotice(text) {
  if (!notice) {
    notice = createElement('div');
    notice.id = 'notice';
    notice.setAttribute('role', 'status');
    pageBody.append(notice);
  }
  notice.textContent = text;
  notice.classList.remove('hidden');
  clearTimeout(hideTimer);
  hideTimer = setTimeout(() => notice.classList.add('hidden'), NOTICE_MS);
}
