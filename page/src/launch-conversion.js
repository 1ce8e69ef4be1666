// The launch document converted by the host while the window and the web engine start, so
// that the page, once it runs, finds the HTML made instead of starting its converter's
// worker and converting (the worker's start and the converter's first, slow run). The host
// runs this bundle in a script engine of its own, away from its window, and stops it when
// it takes too long; the answers are those the worker gives for the same text
// (convert-worker.js), the same converter set up the same way.

import * as library from 'marked';
import { setUpMarked } from './marked-setup.js';
import { answerConversion } from './conversion-answers.js';
import { limitLineNesting } from './limits.js';

const marked = { ...library };
setUpMarked(marked);

/**
 * The JSON text of { text, answers }: the text as given and the worker's answers to it; null
 * when the converter failed, which the page then meets, and reports, converting it itself.
 */
globalThis.ovConvertLaunchText = (text) => {
  const answers = [];
  answerConversion(marked, limitLineNesting(text), (answer) => answers.push(answer));
  if (answers.some((answer) => answer.error !== undefined)) return null;
  return JSON.stringify({ text, answers });
};
