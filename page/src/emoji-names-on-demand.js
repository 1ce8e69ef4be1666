// The emoji shortcode table (name → character) as the converter's worker sees it: loaded
// the first time a text asks for a name. The table is two thirds of the worker's script;
// most documents hold no shortcode, and the worker answers the first text sooner without
// reading it. The worker's bundle takes this module in place of the 'gemoji' package;
// the table itself is served as lib/emoji-names.js, made from that package.

const TABLE_URL = 'lib/emoji-names.js';

let table = null;

function loaded() {
  if (table === null) {
    importScripts(TABLE_URL);
    table = self.ovEmojiNames;
  }
  return table;
}

// The package's nameToEmoji, read through: the converter looks names up with Object.hasOwn
// and by index, and both reach the table once it has loaded.
export const nameToEmoji = new Proxy(
  {},
  {
    get: (_, name) => loaded()[name],
    has: (_, name) => name in loaded(),
    getOwnPropertyDescriptor: (_, name) => Object.getOwnPropertyDescriptor(loaded(), name),
  },
);
