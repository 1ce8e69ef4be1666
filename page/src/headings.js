// Heading ids "heading-0", "heading-1", ... in document order, given afresh on
// every render; the contents panel finds its headings by them.

const HEADING = /<h([1-6])(?:\s[^>]*)?>(.+?)<\/h\1>/gi;

export function headingId(index) {
  return `heading-${index}`;
}

/**
 * Gives every one-line heading in the converted HTML an id, dropping all
 * attributes of its opening tag (also an id or class written in raw HTML).
 */
export function assignHeadingIds(html) {
  let counter = 0;
  return html.replace(HEADING, (_match, level, inner) => {
    const id = headingId(counter++);
    return `<h${level} id="${id}">${inner}</h${level}>`;
  });
}

/**
 * Numbers the inserted headings once more in document order. The HTML pass
 * above passes by headings whose text spans lines (setext headings of two
 * lines) or is empty; numbering the elements gives those an id too, and the
 * ids stay in document order.
 */
export function numberHeadings(headings) {
  let counter = 0;
  for (const heading of headings) heading.id = headingId(counter++);
}
