// The launch document (or a long one's first screen) converted by the host while the window
// and the web engine start, so that the page, once it runs, finds the HTML made instead of
// starting its converter's worker and converting (the worker's start and the converter's
// first, slow run). The host runs this bundle in a script engine of its own, away from its
// window, and stops it when it takes too long; the answers are those the worker gives for
// the same text (convert-worker.js), the same converter set up the same way.

import * as library from 'marked';
import { setUpMarked } from './marked-setup.js';
import { answerConversion } from './conversion-answers.js';
import { limitLineNesting } from './limits.js';
import { firstScreenPart } from './first-screen-part.js';
import { LONG_DOCUMENT_CHARS } from './budgets.js';

const marked = { ...library };
setUpMarked(marked);

/**
 * The JSON text of { text, answers, firstScreen }: the text the page converts first and the
 * worker's answers to it. That is the whole document, or the start of a long one, which the
 * page shows while the worker converts the whole (firstScreen: true). Null for a long text
 * shown in one piece (the worker converts it in parts as it reads) and when the converter
 * failed, which the page then meets, and reports, converting the text itself.
 */
globalThis.ovConvertLaunchText = (whole) => {
  const first = firstScreenPart(whole);
  if (first === null && whole.length >= LONG_DOCUMENT_CHARS) return null;
  const text = first ?? whole;
  const answers = [];
  answerConversion(marked, limitLineNesting(text), (answer) => answers.push(answer));
  if (answers.some((answer) => answer.error !== undefined)) return null;
  return JSON.stringify({ text, answers, firstScreen: first !== null });
};
