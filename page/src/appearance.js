// Theme and zoom. The theme switches the page's colours, the code theme sheet
// and the native window together; the zoom applies to the content only.

import { state } from './state.js';
import { appWindow } from './bridge.js';
import { byId, createElement, pageRoot } from './dom.js';
import { clampZoom, saveSetting } from './settings.js';
import { renderMarkdown } from './render.js';

const THEME_SHEET_LIGHT = 'lib/github.min.css';
const THEME_SHEET_DARK = 'lib/github-dark.min.css';
const PAPER_SHEET_ID = 'hljs-paper-theme';

/** Zoom rounded to tenths (halves up) within its bounds: no drift from 0.1 steps. */
export function normalizeZoom(level) {
  return clampZoom(Math.round(level * 10) / 10);
}

/**
 * Paper is light whatever the screen shows: under a dark screen the dark code sheet is for
 * the screen only and the light one, made on first need, serves printing.
 */
function applyCodeSheets(dark) {
  const screenSheet = byId('hljs-theme');
  screenSheet.setAttribute('href', dark ? THEME_SHEET_DARK : THEME_SHEET_LIGHT);
  screenSheet.setAttribute('media', dark ? 'screen' : 'all');
  if (!dark || byId(PAPER_SHEET_ID)) return;
  const paperSheet = createElement('link');
  paperSheet.id = PAPER_SHEET_ID;
  paperSheet.rel = 'stylesheet';
  paperSheet.media = 'print';
  paperSheet.href = THEME_SHEET_LIGHT;
  screenSheet.after(paperSheet);
}

export function applyTheme() {
  const dark = state.darkMode;
  pageRoot.classList.toggle('dark', dark);
  applyCodeSheets(dark);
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

const THEME_CHANGE_MS = 400;
let themeChangeTimer = null;

/** Marks the root while a change of theme animates (styles.css). */
function animateThemeChange() {
  pageRoot.classList.add('theme-changing');
  clearTimeout(themeChangeTimer);
  themeChangeTimer = setTimeout(() => pageRoot.classList.remove('theme-changing'), THEME_CHANGE_MS);
}

/** Diagrams carry their colours in their drawings, so only they need a new render. */
export async function toggleDarkMode() {
  state.darkMode = !state.darkMode;
  animateThemeChange();
  applyTheme();
  saveSetting('darkMode', state.darkMode);
  if (state.currentMarkdown === null || !byId('content').querySelector('.mermaid')) return;
  const offset = window.scrollY;
  await renderMarkdown({ text: state.currentMarkdown, path: state.currentFile });
  window.scrollTo(0, offset);
}
