// The blocks that a long render keeps hidden for now (hidden-below.js). Whatever must reach
// any place in the content at once (a search match, a heading, a link's target, printing)
// brings them back first: a hidden block has no place on the page to go to.

let showHidden = null;

/** Called by the render that hides blocks, with how to show them all at once. */
export function holdHidden(show) {
  showHidden = show;
}

/** Called when they are shown again: a newer render may hold blocks of its own by then. */
export function releaseHidden(show) {
  if (showHidden === show) showHidden = null;
}

/** Shows every block a render keeps hidden, at once; answers whether there were any. */
export function showHiddenBlocks() {
  const show = showHidden;
  showHidden = null;
  if (!show) return false;
  show();
  return true;
}
