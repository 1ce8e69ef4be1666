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
import { offerConversion, prepareConverter } from './convert.js';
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

/**
 * The converter's worker started, if it is not, and the faces loaded. Without the host's
 * conversion the page converts the launch document itself: then at once, and while the
 * worker loads and converts, the page has time to load the faces.
 */
function prepareForDocuments() {
  prepareConverter();
  warmUpFonts();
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
  // The host converts the launch document (a long one's first screen) while the page starts:
  // with its answers the page shows it at once, and the converter's worker starts after the
  // first render, for the documents that follow (its start would compete with that render's
  // first paint), as does the loading of the faces the next document may use.
  const launchConversion = invoke('take_launch_conversion');
  offerConversion(launchConversion);
  launchConversion.then((made) => {
    // Only a long document's first screen made: the worker converts the whole next.
    if (made === null) prepareForDocuments();
    else if (made.firstScreen) prepareConverter();
  }, prepareForDocuments);
  onRendered(() => paintedFrame().then(prepareForDocuments));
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
  if (path) await openDocument(path, { reading: launchText });
  else showNoFileMessage();
}

addDocumentListener('keydown', handleKeyDown);
addDocumentListener('DOMContentLoaded', () => {
  start().catch((error) => console.error('Spuštění stránky selhalo:', error));
});
