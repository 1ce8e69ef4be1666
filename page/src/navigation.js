// Which document the window shows, over time: documents reached by a link, a hand-over,
// Open… or the recent list become entries of one history, and Back and Forward walk it,
// each entry shown again at the place the reader left it. Reload and live reload show the
// same entry again and add none.

import { state } from './state.js';
import { errorText, invoke, openDialog } from './bridge.js';
import { loadFile, readDocument } from './loading.js';
import { fileName } from './paths.js';
import { DocumentHistory } from './history.js';
import { fragmentOf, scrollToFragment } from './anchors.js';
import { noticeText, showNotice } from './notice.js';

export const MARKDOWN_EXTENSIONS = ['md', 'markdown', 'mdown', 'mkd', 'mkdn', 'mdwn'];

const history = new DocumentHistory();
let navigations = 0;

/**
 * Shows the entry's document and then puts the reader at `fragment`, or at `scroll`. A
 * newer navigation takes over: an older one that finishes later changes nothing more.
 */
async function show(path, { reading, scroll = 0, fragment = null } = {}) {
  const navigation = ++navigations;
  const current = () => navigation === navigations;
  // A new document starts at its top, not at the place the last one was left at.
  const shown = await loadFile(path, reading, { onText: () => current() && window.scrollTo(0, 0) });
  if (!shown || !current()) return false;
  if (fragment === null || !scrollToFragment(fragment)) window.scrollTo(0, scroll);
  return true;
}

/** True when the document at `path` is the one shown now. */
function isShown(path) {
  return history.current?.path === path && state.currentFile === path;
}

/**
 * Shows a document as the next entry of the history; `fragment` (decoded) names a place
 * in it. A link into the shown document only moves to that place.
 */
export async function openDocument(path, { fragment = null, reading } = {}) {
  const shown = history.current;
  if (fragment !== null && isShown(path)) {
    scrollToFragment(fragment);
    return true;
  }
  history.remember(window.scrollY);
  if (!shown || shown.path !== path) history.visit(path);
  return show(path, { reading, fragment });
}

async function step(direction) {
  if (!(direction < 0 ? history.canGoBack() : history.canGoForward())) return false;
  history.remember(window.scrollY);
  const entry = history.step(direction);
  return show(entry.path, { scroll: entry.scroll });
}

/**
 * The document of the history's current entry: the one shown, or the one that could not be
 * read when the reader went back to it (a reload tries that one again).
 */
export function shownPath() {
  return history.current?.path ?? state.currentFile;
}

export const goBack = () => step(-1);
export const goForward = () => step(1);

/** Follows a local link of the shown document (links.js). */
export async function followLink(href) {
  const from = state.currentFile;
  if (from === null) return;
  let target;
  try {
    target = await invoke('follow_link', { from, href });
  } catch (error) {
    console.error('Odkaz nelze otevřít:', error);
    showNotice(noticeText('refused', errorText(error)));
    return;
  }
  if (!target || typeof target !== 'object') return;
  if (target.action === 'show') {
    const fragment = target.fragment == null ? null : fragmentOf(`#${target.fragment}`);
    if (fragment !== null && isShown(target.path)) {
      await openDocument(target.path, { fragment });
      return;
    }
    // Read before anything changes: a document that cannot be shown (not UTF-8, too large)
    // leaves the shown one in place, as a missing one does.
    const reading = readDocument(target.path);
    try {
      await reading;
    } catch (error) {
      console.error('Odkazovaný soubor nelze přečíst:', error);
      showNotice(noticeText('unreadable', fileName(target.path)));
      return;
    }
    await openDocument(target.path, { fragment, reading });
  } else if (target.action === 'notice') {
    showNotice(noticeText(target.reason, target.name));
  }
  // "reveal": the host has shown the file in the file manager.
}

/** Open…: the desktop's file chooser, in the shown document's folder. */
export async function chooseDocument() {
  const chosen = await openDialog({
    title: 'Otevřít',
    defaultPath: state.currentFile ?? undefined,
    filters: [
      { name: 'Dokumenty Markdown', extensions: MARKDOWN_EXTENSIONS },
      { name: 'Všechny soubory', extensions: ['*'] },
    ],
  });
  if (typeof chosen === 'string' && chosen !== '') await openDocument(chosen);
}

/** The host's notice about a file it did not show (a drop): its reason and name. */
export function hostNotice(payload) {
  if (payload && typeof payload === 'object') showNotice(noticeText(payload.reason, String(payload.name ?? '')));
}
