// The blocks that a long render keeps hidden for now (hidden-below.js). Whatever must reach
// any place in the content at once (a search match, a heading, a link's target, printing)
// brings them back first: a hidden block has no place on the page to go to.

let showHidden = null;

/** Called by the render that hides blocks, with how to show them all at once; null when none are hidden. */
export function holdHidden(show) {
  showHidden = show;
}

/** Shows every block a render keeps hidden, at once; answers whether there were any. */
export function showHiddenBlocks() {
  const show = showHidden;
  showHidden = null;
  if (!show) return false;
  show();
  return true;
}
