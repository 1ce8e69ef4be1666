// Page-wide state, one object so that every module reads and writes the same
// values. Start values are those of a page without settings or a document.

/** True when the platform text that the webview reports names a Mac. */
export function platformIsMac(platform) {
  return String(platform ?? '').toUpperCase().includes('MAC');
}

const platform = typeof navigator !== 'undefined' ? navigator.platform : '';

export const state = {
  currentFile: null,
  currentMarkdown: null,
  isMac: platformIsMac(platform),

  settingsStore: null,
  darkMode: false,
  zoomLevel: 1.0,
  tocVisible: false,
  tocWidth: 200,

  searchOpen: false,
  searchMatches: [],
  currentMatchIndex: -1,
};
