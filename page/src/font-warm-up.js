// The text faces the content uses, made ready for the documents that follow the first.
// Laying out text in a face the page has not used yet has the engine look the face up and
// load it, some milliseconds each: on a small document most of its first layout. Done on a
// few letters out of sight while the page has nothing else to do, the next document's own
// first layout no longer pays for it. One face per task, so that the answers the page
// waits for are taken in between.

import { createElement, pageBody } from './dom.js';

// Regular, bold, italic and bold italic text, headings and both code faces.
const SAMPLES = [['span'], ['b'], ['i'], ['b', 'i'], ['h1'], ['code'], ['pre', 'code'], ['pre', 'code', 'b']];

/** Lays out a few letters in one face out of sight, and takes them away again. */
function layOutSample(path) {
  const holder = createElement('div');
  holder.className = 'font-warm-up';
  holder.setAttribute('aria-hidden', 'true');
  let parent = holder;
  for (const tag of path) parent = parent.appendChild(createElement(tag));
  parent.textContent = 'Aa';
  pageBody.append(holder);
  // Reading a size lays the letters out now, which loads the face; the engine keeps it.
  void holder.offsetHeight;
  holder.remove();
}

let started = false;

/** Loads the faces one task after another, once. */
export function warmUpFonts() {
  if (started) return;
  started = true;
  let next = 0;
  const step = () => {
    layOutSample(SAMPLES[next++]);
    if (next < SAMPLES.length) setTimeout(step, 0);
  };
  setTimeout(step, 0);
}
