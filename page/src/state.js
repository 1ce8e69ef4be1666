// State that several modules share, one object so that they all read and write the
// same values; state that one module alone uses lives in that module. Start values are
// those of a page without settings or a document.

/** True when the platform text that the webview reports names a Mac. */
export function platformIsMac(platform) {
  return String(platform ?? '').toUpperCase().includes('MAC');
}

const platform = typeof navigator !== 'undefined' ? navigator.platform : '';

export const state = {
  currentFile: null,
  currentMarkdown: null,
  isMac: platformIsMac(platform),

  darkMode: false,
  zoomLevel: 1.0,
  tocVisible: false,
  tocWidth: 200,
};
