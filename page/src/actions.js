// The one table of user commands: keys, toolbar buttons and menu items all run
// its entries by name.

import { state } from './state.js';
import { appWindow } from './bridge.js';
import { loadFile } from './loading.js';
import { closeSearchBar, gotoMatch, isSearchOpen, openSearchBar } from './search.js';
import { toggleToc } from './toc.js';
import { setZoom, toggleDarkMode } from './appearance.js';
import { exportPdf, print } from './printing.js';
import { chooseDocument, goBack, goForward, shownPath } from './navigation.js';

let reloads = 0;
let heldOffset = null;

/**
 * Loads the shown document again and scrolls back to where the reader was, once the render
 * has finished. Reloads overlap when the file keeps changing: a reload started while
 * another is under way keeps the offset that one remembered (the page meanwhile may stand
 * on a half-rendered document), and only the load that finishes as the newest scrolls.
 */
async function reload() {
  const path = shownPath();
  if (path === null) return;
  const reload = ++reloads;
  heldOffset ??= window.scrollY;
  const offset = heldOffset;
  const shown = await loadFile(path);
  if (reload === reloads) heldOffset = null;
  if (shown) window.scrollTo(0, offset);
}

function escape() {
  if (isSearchOpen()) {
    closeSearchBar();
    return;
  }
  // The only window: closing it ends the application.
  Promise.resolve()
    .then(() => appWindow?.close())
    .catch((error) => console.error('Zavření okna selhalo:', error));
}

export const actions = {
  reload,
  escape,
  toggleDarkMode,
  openSearch: () => openSearchBar(),
  searchNext: () => gotoMatch(1),
  searchPrev: () => gotoMatch(-1),
  toggleToc,
  zoomIn: () => setZoom(state.zoomLevel + 0.1),
  zoomOut: () => setZoom(state.zoomLevel - 0.1),
  zoomReset: () => setZoom(1.0),
  print,
  exportPdf,
  openDocument: chooseDocument,
  goBack,
  goForward,
};

/** Menu item ids sent by the native menu and the action each runs. */
export const menuActions = {
  reload: 'reload',
  print: 'print',
  'export-pdf': 'exportPdf',
  'search-open': 'openSearch',
  'search-next': 'searchNext',
  'search-prev': 'searchPrev',
  'toggle-dark': 'toggleDarkMode',
  'toggle-toc': 'toggleToc',
  'zoom-in': 'zoomIn',
  'zoom-out': 'zoomOut',
  'zoom-reset': 'zoomReset',
  open: 'openDocument',
  'go-back': 'goBack',
  'go-forward': 'goForward',
};

/** The action name for a menu item id, or null for an id the page does not know. */
export function menuAction(id) {
  return Object.hasOwn(menuActions, id) ? menuActions[id] : null;
}

/** Starts the named action without waiting for it; its synchronous part runs at once. */
export function runAction(name) {
  if (!Object.hasOwn(actions, name)) return;
  const report = (error) => console.error(`Akce ${name} selhala:`, error);
  try {
    Promise.resolve(actions[name]()).catch(report);
  } catch (error) {
    report(error);
  }
}
