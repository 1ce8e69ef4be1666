// Loading a document through the host, the window title, and page messages.

import { state } from './state.js';
import { appWindow, errorText, invoke } from './bridge.js';
import { byId, createElement, setDocumentTitle } from './dom.js';
import { fileName } from './paths.js';
import { claimContent, renderMarkdown } from './render.js';

export const APP_TITLE = 'Markdown Viewer';

export const NO_FILE_HEADING = 'Markdown Viewer';
export const NO_FILE_TEXT =
  'Žádný soubor — otevřete .md soubor přes Soubor → Otevřít… (Ctrl+O), přetažením do okna, ze správce souborů (Otevřít pomocí) nebo jako argument příkazové řádky.';
export const LOAD_FAILED_HEADING = 'Soubor nelze načíst';

/** Title while a document is shown: its file name, an em dash, the application's name. */
export function documentTitle(path) {
  return `${fileName(path)} — ${APP_TITLE}`;
}

/** Replaces the content by a centred message; both texts are set as text, never as markup. */
export function showMessage(heading, text) {
  const message = createElement('div');
  message.className = 'viewer-message';
  const title = createElement('h1');
  title.textContent = heading;
  const paragraph = createElement('p');
  paragraph.textContent = text;
  message.append(title, paragraph);
  claimContent();
  byId('content').replaceChildren(message);
}

export function showNoFileMessage() {
  showMessage(NO_FILE_HEADING, NO_FILE_TEXT);
}

let loads = 0;

/** Asks the host for a document's text; loadFile takes the answer, also one asked early. */
export function readDocument(path) {
  const text = invoke('read_md_file', { path });
  // Whoever shows the document handles a failure; until then it is no unhandled rejection.
  text.catch(() => {});
  return text;
}

/**
 * Reads and shows a document; a failure becomes a page message, never an exception.
 * Loads overlap (a reload, a file opened meanwhile): the one started last wins, and an
 * older one stops at its next wait, so a late answer never replaces a newer document.
 * The text may already be on its way (readDocument). Answers whether this load showed
 * its document and is still the newest. `onText` runs once the text is there and this load
 * is the newest, just before the render replaces the content.
 */
export async function loadFile(path, reading = readDocument(path), { onText } = {}) {
  const load = ++loads;
  const latest = () => load === loads;
  try {
    const text = await reading;
    if (!latest()) return false;
    state.currentFile = path;
    state.currentMarkdown = text;
    const title = documentTitle(path);
    setDocumentTitle(title);
    // The window's title follows on its own: the render does not wait for the host's answer.
    appWindow?.setTitle(title).catch((error) => console.error('Nelze nastavit titulek okna:', error));
    onText?.();
    await renderMarkdown({ text, path });
    return latest();
  } catch (error) {
    if (latest()) showMessage(LOAD_FAILED_HEADING, errorText(error));
    return false;
  }
}
