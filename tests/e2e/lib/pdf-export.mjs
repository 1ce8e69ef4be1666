// A PDF export as a user makes it: Ctrl+E, the target's path typed into the save dialog,
// Return, and the closing message that follows.

import { findWindows, pressIn, xdotool } from './desktop.mjs';
import { pollUntil } from './processes.mjs';
import { Key } from './webdriver.mjs';

/**
 * Exports the shown document to `target` through the save dialog. Answers the closing
 * message's window, still open, and the seconds from Return until it showed; `whileWaiting`
 * is called at every look for it.
 */
export async function exportThroughDialog(session, target, { timeout = 60000, whileWaiting } = {}) {
  const pid = session.appPid;
  await session.press(Key.Control, 'e');
  const chooser = await pollUntil(async () => (await findWindows('^Export do PDF$', pid))[0], {
    timeout: 20000,
    what: 'the save dialog',
  });
  // The proposed name is selected in the chooser's name field: type the whole path over it.
  await pressIn(chooser, 'ctrl+a');
  await xdotool('type', '--delay', '20', target);
  const returned = performance.now();
  await pressIn(chooser, 'Return');
  const message = await pollUntil(
    async () => {
      whileWaiting?.();
      return (await findWindows('^Export do PDF$', pid)).find((window) => window !== chooser);
    },
    { timeout, interval: 100, what: 'the export message' },
  );
  return { message, seconds: (performance.now() - returned) / 1000 };
}
