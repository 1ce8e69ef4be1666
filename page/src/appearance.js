// Theme and zoom. The theme switches the page's colours, the code theme sheet
// and the native window together; the zoom applies to the content only.

import { state } from './state.js';
import { appWindow } from './bridge.js';
import { byId, pageRoot } from './dom.js';
import { clampZoom, saveSetting } from './settings.js';
import { renderMarkdown } from './render.js';

const THEME_SHEET_LIGHT = 'lib/github.min.css';
const THEME_SHEET_DARK = 'lib/github-dark.min.css';

/** Zoom rounded to tenths (halves up) within its bounds: no drift from 0.1 steps. */
export function normalizeZoom(level) {
  return clampZoom(Math.round(level * 10) / 10);
}

export function applyTheme() {
  const dark = state.darkMode;
  pageRoot.classList.toggle('dark', dark);
  byId('hljs-theme').setAttribute('href', dark ? THEME_SHEET_DARK : THEME_SHEET_LIGHT);
  // The window's own theme is cosmetic; a failure leaves the page's colours switched.
  Promise.resolve()
    .then(() => appWindow?.setTheme(dark ? 'dark' : 'light'))
    .catch(() => {});
}

export function applyZoom(level) {
  byId('content').style.zoom = String(level);
}

export function setZoom(level) {
  state.zoomLevel = normalizeZoom(level);
  applyZoom(state.zoomLevel);
  saveSetting('zoomLevel', state.zoomLevel);
}

/** Diagrams carry their colours in their drawings, so only they need a new render. */
export async function toggleDarkMode() {
  state.darkMode = !state.darkMode;
  applyTheme();
  saveSetting('darkMode', state.darkMode);
  if (state.currentMarkdown === null || !byId('content').querySelector('.mermaid')) return;
  const offset = window.scrollY;
  await renderMarkdown({ text: state.currentMarkdown, path: state.currentFile });
  window.scrollTo(0, offset);
}
