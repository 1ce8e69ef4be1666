// Where things inside the content stand on the page. The content is zoomed (appearance.js),
// and this engine gives the rects of elements inside zoomed content in the content's own
// (unzoomed) pixels, less the page's scroll in the page's pixels; the scroll position and
// the view are in the page's pixels.

/** A rect read inside zoomed content, from the top of the page in the page's pixels. */
export function onPage({ top, bottom }, scrollY, zoom) {
  return { top: (top + scrollY) * zoom, bottom: (bottom + scrollY) * zoom };
}

/** Places rects read inside the container on the page, for the scroll position now. */
export function pagePlacer(container) {
  const zoom = Number(container.style.zoom) || 1;
  const scrolled = window.scrollY;
  return (rect) => onPage(rect, scrolled, zoom);
}

/** The part of the page in view, in the page's pixels. */
export function viewOnPage() {
  const top = window.scrollY;
  return { top, bottom: top + window.innerHeight, height: window.innerHeight };
}

/**
 * The elements inside the container that stand in view, and the others, each in document
 * order; `rectOf` reads an element's rect (layout is read once, for all of them).
 */
export function splitByView(container, elements, rectOf = (element) => element.getBoundingClientRect()) {
  const placed = pagePlacer(container);
  const view = viewOnPage();
  const inView = [];
  const elsewhere = [];
  for (const element of elements) {
    const { top, bottom } = placed(rectOf(element));
    (bottom >= view.top && top <= view.bottom ? inView : elsewhere).push(element);
  }
  return [inView, elsewhere];
}
