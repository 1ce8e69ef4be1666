// The start of a long document, shown while the whole of it converts. Converting and
// laying out two megabytes takes seconds; the first screen needs a few kilobytes. That
// start is converted the same way and then replaced, in one piece, by the content of the
// whole document, so the finished content never depends on it.

import { FIRST_SCREEN_IMAGE_WAIT_MS } from './budgets.js';
import { showRelativeImages } from './images.js';
import { paintedFrame } from './frames.js';
import { convertMarkdown } from './convert.js';
import { showConverted } from './insert-bounded.js';
import { firstScreenPart } from './first-screen-part.js';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Settles once every image is ready to be drawn (or failed), or after at most `ms`. */
function imagesReady(images, ms) {
  const ready = images.map((img) => img.decode().catch(() => {}));
  return Promise.race([Promise.all(ready), sleep(ms)]);
}

/**
 * Shows the start of a long document in the render job's container and waits until it has been painted,
 * when the view is at the top, where that start is what the reader sees. Anything that goes
 * wrong only means no first screen: the render of the whole decides what is shown. Answers
 * whether a first screen was painted.
 */
export async function showFirstScreen(job, text, path) {
  const { container, stillShown } = job;
  if (window.scrollY !== 0) return false;
  const part = firstScreenPart(text);
  if (part === null) return false;
  try {
    const parts = convertMarkdown(part);
    await parts.ready();
    if (!stillShown() || !(await showConverted(job, parts))) return false;
    const images = path ? showRelativeImages(container, path).map(([img]) => img) : [];
    await imagesReady(images, FIRST_SCREEN_IMAGE_WAIT_MS);
    await paintedFrame();
    return true;
  } catch (error) {
    console.error('First screen not shown:', error);
    return false;
  }
}
