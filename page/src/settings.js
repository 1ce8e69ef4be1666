// The page's four persisted settings, read once at start-up from the host's
// settings store and written back key by key. Best effort throughout: without
// a store the page runs on defaults and stores nothing.

import { state } from './state.js';
import { loadStore } from './bridge.js';

export const SETTINGS_FILE = 'settings.json';
export const ZOOM_MIN = 0.5;
export const ZOOM_MAX = 3.0;

const DEFAULTS = { darkMode: false, tocVisible: false, tocWidth: 200, zoomLevel: 1.0 };

/** A stored value, or the fallback when the store has none (null or absent). */
export function settingOrDefault(value, fallback) {
  return value === null || value === undefined ? fallback : value;
}

export function clampZoom(level) {
  return Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, level));
}

// The opened store; stays null when it cannot be opened, and then nothing is stored.
let settingsStore = null;

export async function initSettings() {
  settingsStore = null;
  try {
    settingsStore = await loadStore(SETTINGS_FILE, { autoSave: true });
    // Asked all at once, so start-up waits for one round trip instead of four; taken in
    // order, up to the first that fails.
    const settings = Object.entries(DEFAULTS);
    const answers = await Promise.allSettled(settings.map(([key]) => settingsStore.get(key)));
    for (const [index, [key, fallback]] of settings.entries()) {
      const answer = answers[index];
      if (answer.status === 'rejected') throw answer.reason;
      state[key] = settingOrDefault(answer.value, fallback);
    }
    state.zoomLevel = clampZoom(state.zoomLevel);
  } catch (error) {
    console.error('Nelze načíst nastavení:', error);
  }
}

export function saveSetting(key, value) {
  const store = settingsStore;
  if (!store) return;
  Promise.resolve()
    .then(() => store.set(key, value))
    .catch((error) => console.error('Ukládání nastavení selhalo:', error));
}
