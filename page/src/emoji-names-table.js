// Served as lib/emoji-names.js: the shortcode table of the 'gemoji' package, for
// emoji-names-on-demand.js in the converter's worker.

import { nameToEmoji } from 'gemoji';

self.ovEmojiNames = nameToEmoji;
