// Entry point of the page script, bundled into the served main.js. It runs
// deferred, after the document is parsed and before DOMContentLoaded.

import { state } from './state.js';
import { invoke, listen } from './bridge.js';
import { addDocumentListener, byId } from './dom.js';
import { menuAction, runAction } from './actions.js';
import { handleKeyDown } from './keys.js';
import { readDocument, showNoFileMessage } from './loading.js';
import { followLink, hostNotice, openDocument } from './navigation.js';
import { followLocalLinks } from './links.js';
import { onRendered } from './render.js';
import { warmUpFonts } from './font-warm-up.js';
import { paintedFrame } from './frames.js';
import { initSettings } from './settings.js';
import { applyTheme, applyZoom } from './appearance.js';
import { applyToc, buildToc, initTocResizer } from './toc.js';
import { followHeadingAnchors } from './anchors.js';
import { closeSearchBar, gotoMatch, resetSearch, runSearch } from './search.js';

function wireToolbar() {
  for (const button of byId('toolbar').querySelectorAll('button[data-action]')) {
    button.addEventListener('click', () => runAction(button.dataset.action));
  }
}

function wireSearchBar() {
  const input = byId('search-input');
  input.addEventListener('input', () => runSearch(input.value));
  input.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    gotoMatch(event.shiftKey ? -1 : 1);
  });
  byId('search-next').addEventListener('click', () => gotoMatch(1));
  byId('search-prev').addEventListener('click', () => gotoMatch(-1));
  byId('search-close').addEventListener('click', () => closeSearchBar());
}

/** Host events are not queued: the page hears only what arrives after it listens. */
function listenTo(event, handler) {
  listen(event, handler).catch((error) => console.error(`Nelze naslouchat ${event}:`, error));
}

async function start() {
  // The launch file's name and text do not depend on the settings: asked for while the
  // settings load, so that showing it waits for one round trip instead of three.
  const launchFile = invoke('get_cli_file');
  const launchText = launchFile.then((path) => (path ? readDocument(path) : null));
  launchText.catch(() => {});
  // The faces the next document may use load after the first render (they would compete
  // with its first paint), or at once where there is no document to show.
  onRendered(() => paintedFrame().then(warmUpFonts));
  await initSettings();
  applyTheme();
  applyZoom(state.zoomLevel);
  applyToc();
  initTocResizer();
  wireToolbar();
  listenTo('menu-action', (id) => {
    const action = menuAction(id);
    if (action !== null) runAction(action);
  });
  wireSearchBar();
  // The contents list and the search describe the shown document: both follow each render.
  onRendered(buildToc);
  onRendered(resetSearch);
  listenTo('open-file', (path) => {
    openDocument(path);
  });
  listenTo('notice', hostNotice);
  // The host watches the document the page read last and names it once it has changed.
  listenTo('file-changed', (path) => {
    if (path === state.currentFile) runAction('reload');
  });
  followHeadingAnchors();
  followLocalLinks(followLink);
  const path = await launchFile;
  if (path) {
    await openDocument(path, { reading: launchText });
  } else {
    showNoFileMessage();
    warmUpFonts();
  }
}

addDocumentListener('keydown', handleKeyDown);
addDocumentListener('DOMContentLoaded', () => {
  start().catch((error) => console.error('Spuštění stránky selhalo:', error));
});
