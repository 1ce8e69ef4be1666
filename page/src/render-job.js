// Who owns #content now: the render that fills it, or a page message. Whatever replaced the
// content last owns it. Taking it over ends the older render's hold on the shared container
// at once (its kept height, its scroll listener: hidden-below.js), so that nothing the older
// render does afterwards changes the newer content, and nothing the newer one measures is
// the older one's. The older render's own blocks stay as they are: the newer content
// replaces them.
//
// Every reader of positions that must reach any place in the content at once (a search
// match, a heading, a link's target, printing) asks for the whole content laid out first:
// a block a render keeps hidden has no place on the page.

let owner = null;

/**
 * Takes the content over, for a render with its hidden blocks (hidden-below.js) or for a
 * message (none). Answers the still-shown test: whether this claim still owns the content;
 * a render asks it after each of its waits and stops once it answers false.
 */
export function claimContent(hidden = null) {
  owner?.hidden?.letGo();
  const claim = { hidden };
  owner = claim;
  return () => owner === claim;
}

/** Shows at once every block the current render keeps hidden; answers whether there were any. */
export function layOutWholeContent() {
  return owner?.hidden?.show() ?? false;
}
