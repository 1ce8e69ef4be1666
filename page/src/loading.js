// Loading a document through the host, the window title, and page messages.

import { state } from './state.js';
import { appWindow, errorText, invoke } from './bridge.js';
import { fileName } from './paths.js';
import { renderMarkdown } from './render.js';

export const APP_TITLE = 'Markdown Viewer';

export const NO_FILE_HEADING = 'Markdown Viewer';
export const NO_FILE_TEXT =
  'Žádný soubor — otevřete .md soubor jako argument příkazové řádky nebo double-clickem ve Finderu.';
export const LOAD_FAILED_HEADING = 'Soubor nelze načíst';

/** Title while a document is shown: its file name, an em dash, the application's name. */
export function documentTitle(path) {
  return `${fileName(path)} — ${APP_TITLE}`;
}

/** Replaces the content by a centred message; both texts are set as text, never as markup. */
export function showMessage(heading, text) {
  const message = document.createElement('div');
  message.className = 'viewer-message';
  const title = document.createElement('h1');
  title.textContent = heading;
  const paragraph = document.createElement('p');
  paragraph.textContent = text;
  message.append(title, paragraph);
  document.getElementById('content').replaceChildren(message);
}

export function showNoFileMessage() {
  showMessage(NO_FILE_HEADING, NO_FILE_TEXT);
}

/** Reads and shows a document; a failure becomes a page message, never an exception. */
export async function loadFile(path) {
  try {
    const text = await invoke('read_md_file', { path });
    state.currentFile = path;
    state.currentMarkdown = text;
    const title = documentTitle(path);
    document.title = title;
    if (appWindow) await appWindow.setTitle(title);
    await renderMarkdown(text);
  } catch (error) {
    showMessage(LOAD_FAILED_HEADING, errorText(error));
  }
}
