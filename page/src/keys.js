// Keyboard shortcuts, handled by the page alone (the native menu only shows
// them). "Modifier" is Control, or on a Mac also Command; F3 and F5 are taken
// by macOS, hence the Command alternatives there.

import { state } from './state.js';
import { runAction } from './actions.js';

const PLAIN_SHORTCUTS = {
  f: 'openSearch',
  p: 'print',
  e: 'exportPdf',
  d: 'toggleDarkMode',
  t: 'toggleToc',
  r: 'reload',
  o: 'openDocument',
};

/**
 * The action that a key press starts, or null to leave the key alone.
 * Takes an event-like object {key, ctrlKey, metaKey, shiftKey, altKey}.
 */
export function keyAction(event, isMac) {
  const { key, shiftKey } = event;
  const modifier = Boolean(event.ctrlKey || (isMac && event.metaKey));

  if (key === 'Escape') return 'escape';
  if (key === 'F5') return 'reload';
  if (key === 'F3') return shiftKey ? 'searchPrev' : 'searchNext';
  // Alt with an arrow alone, as browsers have it: with Control or Shift held it is no Back.
  if (event.altKey && !modifier && !shiftKey && !event.metaKey) {
    if (key === 'ArrowLeft') return 'goBack';
    if (key === 'ArrowRight') return 'goForward';
  }
  if (!modifier) return null;

  const lower = key.length === 1 ? key.toLowerCase() : '';
  if (!shiftKey && Object.hasOwn(PLAIN_SHORTCUTS, lower)) return PLAIN_SHORTCUTS[lower];
  if (isMac && key === 'g') return shiftKey ? 'searchPrev' : 'searchNext';
  if (isMac && key === 'G') return 'searchPrev';
  if (key === '+' || key === '=') return 'zoomIn';
  if (key === '-') return 'zoomOut';
  if (key === '0') return 'zoomReset';
  return null;
}

/** Document key handler: a matched key is consumed and its action started. */
export function handleKeyDown(event) {
  const action = keyAction(event, state.isMac);
  if (action === null) return;
  event.preventDefault();
  event.stopPropagation();
  runAction(action);
}
