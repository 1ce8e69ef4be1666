// Which of a query's matches the reader sees first: those on the screen at the key press
// and those on the screen the search scrolls to. A long document's marks are wrapped in
// slices after the first frame; only these are wrapped at once, because each block that
// gets a mark is laid out again, and the marks of a few screens lay out a few blocks.
//
// The matches are listed per text node ("entries"), in document order. Positions are read
// from the layout as it stands before any mark is added, so that reading one does not
// lay out the document again.

/** The first i in [0, count) for which holds(i), where holds is false then true along i; count if none. */
export function firstWhere(count, holds) {
  let low = 0;
  let high = count;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (holds(middle)) high = middle;
    else low = middle + 1;
  }
  return low;
}

/** The entry that holds match number index, given the number of each entry's first match. */
export function entryOfMatch(firstMatch, index) {
  return firstWhere(firstMatch.length, (entry) => firstMatch[entry] > index) - 1;
}

/**
 * The entries whose text lies between top and bottom. The top-level blocks that hold
 * the entries follow one another down the page, so the first block reaching below top is
 * found by halving; from there the entries are taken while their block starts above
 * bottom, each kept if its own text reaches into the range (a tall block, a long table,
 * holds many entries off the range).
 */
export function entriesWithin(count, blockRect, textRect, top, bottom) {
  const found = [];
  for (let entry = firstWhere(count, (i) => blockRect(i).bottom > top); entry < count; entry++) {
    if (blockRect(entry).top >= bottom) break;
    const rect = textRect(entry);
    if (rect.bottom > top && rect.top < bottom) found.push(entry);
  }
  return found;
}
