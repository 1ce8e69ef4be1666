// Markdown text to HTML parts. The host converts (GitHub's parser with the viewer's alerts,
// math, emoji shortcodes and front matter) on a thread of its own, in time linear in the
// text, so no text stops the window from answering and no converter loads into the page.
// A long text comes as several parts of whole top-level blocks, which the page inserts one
// after the other (insert-bounded.js); the launch document's answer the host made ahead.

import { errorText, invoke } from './bridge.js';

/** The render error where the host answers no parts. */
export const NO_PARTS = 'Převod na HTML nevrátil žádný obsah.';

/**
 * Markdown text to HTML parts, as a stream: next() settles with the next part,
 * { html, depth } (the deepest nesting its tags read), or null after the last; ready()
 * once the parts are there to take; `done` tells whether the last has been taken; `waiting`
 * is the parts there and not yet taken. Both reject with the host's error text when the
 * conversion fails.
 */
export function convertMarkdown(markdown) {
  let parts = [];
  let taken = 0;
  const answered = invoke('convert_markdown', { text: markdown }).then(
    (answer) => {
      if (!Array.isArray(answer) || answer.length === 0) throw new Error(NO_PARTS);
      parts = answer;
    },
    (error) => {
      throw new Error(errorText(error));
    },
  );
  // A stream given up before it is read leaves no unhandled rejection behind.
  answered.catch(() => {});
  return {
    get done() {
      return parts.length > 0 && taken === parts.length;
    },
    get waiting() {
      return parts.slice(taken);
    },
    ready: () => answered,
    async next() {
      await answered;
      return taken < parts.length ? parts[taken++] : null;
    },
  };
}
