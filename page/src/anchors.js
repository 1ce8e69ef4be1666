// Links to headings by their text, the way the large code hosts write them: `#úvod` goes to
// the heading "Úvod". The headings keep their ids (heading-N, which the contents panel
// uses); the page installs no handler on links. The webview makes the jump to the fragment
// itself and the window then hears "hashchange": when no element of the document carries
// the fragment as its id or anchor name, the page scrolls to the heading whose slug it is;
// a footnote or its reference is scrolled to just below the toolbar.

import { byId, pageBody } from './dom.js';
import { scrollToHeadingElement } from './toc.js';
import { layOutWholeContent } from './render-job.js';

// Everything but letters, combining marks, digits, the connector "_", spaces and hyphens.
const DROPPED = /[^\p{L}\p{M}\p{N}\p{Pc} -]/gu;

/** The slug of one heading text: lower case, punctuation and symbols dropped, spaces to "-". */
export function slug(text) {
  return String(text).normalize('NFC').toLowerCase().replace(DROPPED, '').replace(/ /g, '-');
}

/**
 * The slugs of headings in document order; a slug already given gets "-1", "-2", ... (the
 * first of those not itself given already).
 */
export function headingSlugs(texts) {
  const given = new Map();
  return texts.map((text) => {
    const base = slug(text);
    let unique = base;
    while (given.has(unique)) {
      const count = given.get(base) + 1;
      given.set(base, count);
      unique = `${base}-${count}`;
    }
    given.set(unique, 0);
    return unique;
  });
}

/** The fragment of a location hash ("#%C3%BAvod" -> "úvod"), or null for none. */
export function fragmentOf(hash) {
  const raw = String(hash ?? '').replace(/^#/, '');
  if (raw === '') return null;
  try {
    return decodeURIComponent(raw).normalize('NFC');
  } catch {
    return raw;
  }
}

/** Index of the slug the fragment names, exactly or in another letter case; -1 for none. */
export function slugIndex(slugs, fragment) {
  const exact = slugs.indexOf(fragment);
  return exact >= 0 ? exact : slugs.indexOf(fragment.toLowerCase());
}

function nativeTarget(fragment) {
  return byId(fragment) ?? [...pageBody.querySelectorAll('a[name]')].find((anchor) => anchor.getAttribute('name') === fragment);
}

function hasNativeTarget(fragment) {
  return Boolean(nativeTarget(fragment));
}

/** The heading the fragment names by its slug, or null. */
function headingBySlug(fragment) {
  const headings = byId('content').querySelectorAll('h1, h2, h3, h4, h5, h6');
  const index = slugIndex(headingSlugs(Array.from(headings, (heading) => heading.textContent)), fragment);
  return index >= 0 ? headings[index] : null;
}

// Footnote references and their notes link to each other by these ids: "fnref-<label>"
// (a second reference to the same note "fnref-<label>-2") and "fn-<label>".
const FOOTNOTE_TARGET = /^fn(ref)?-/;

/** Forgets the fragment, so that the same link followed again is a change again. */
function forgetFragment() {
  window.history.replaceState(null, '', window.location.pathname);
}

function followHash() {
  const fragment = fragmentOf(window.location.hash);
  if (fragment === null) return;
  // The footnotes' ids are their labels percent-encoded, as their links write them.
  const raw = String(window.location.hash).replace(/^#/, '');
  const footnote = FOOTNOTE_TARGET.test(fragment) ? byId(raw) ?? byId(fragment) : null;
  if (footnote) {
    // The engine's jump leaves the target under the toolbar: place it as the contents panel does.
    scrollToHeadingElement(footnote);
    forgetFragment();
    return;
  }
  if (hasNativeTarget(fragment)) {
    // The engine found no place for a target inside a hidden block: there is one now.
    if (layOutWholeContent()) byId(fragment)?.scrollIntoView();
    return;
  }
  const heading = headingBySlug(fragment);
  // A missing anchor leaves the scroll where it is.
  if (heading) scrollToHeadingElement(heading);
  forgetFragment();
}

/**
 * Finds the elements fragments name, as following a link would: the one with that id or
 * anchor name, else the heading whose slug it is. For many fragments at once: the anchors and
 * the slugs are gathered once, for the document as it is now.
 */
export function fragmentTargets() {
  const anchors = new Map();
  for (const anchor of pageBody.querySelectorAll('a[name]')) {
    const name = anchor.getAttribute('name');
    if (!anchors.has(name)) anchors.set(name, anchor);
  }
  const headings = byId('content').querySelectorAll('h1, h2, h3, h4, h5, h6');
  const slugs = headingSlugs(Array.from(headings, (heading) => heading.textContent));
  return (fragment) => {
    if (fragment === null) return null;
    const native = byId(fragment) ?? anchors.get(fragment);
    if (native) return native;
    const index = slugIndex(slugs, fragment);
    return index >= 0 ? headings[index] : null;
  };
}

/**
 * Scrolls to the place a fragment of another document's link names, once that document
 * is shown: the element with the id or the anchor of that name, else the heading whose
 * slug it is. Answers whether there was such a place.
 */
export function scrollToFragment(fragment) {
  if (hasNativeTarget(fragment)) {
    layOutWholeContent();
    const target = nativeTarget(fragment);
    target?.scrollIntoView();
    return Boolean(target);
  }
  const heading = headingBySlug(fragment);
  if (heading) scrollToHeadingElement(heading);
  return heading !== null;
}

const addWindowListener =
  typeof EventTarget === 'function' ? EventTarget.prototype.addEventListener : null;

/** Installs the jump to headings by slug; once, at start-up. */
export function followHeadingAnchors() {
  addWindowListener?.call(window, 'hashchange', followHash);
}
