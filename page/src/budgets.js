// The budgets and thresholds of showing a long document, in one place, each with why it has
// its value. The bounds on what a document may cause (nesting, highlighting time) are in
// limits.js.

// First screen (first-screen.js).
/** Shorter documents convert and lay out quickly enough to be shown whole at once. */
export const LONG_DOCUMENT_CHARS = 96 * 1024;
/** Text enough for a few screens. */
export const FIRST_SCREEN_CHARS = 8 * 1024;
/** A first screen is cut at a blank line; a document without one that early has none. */
export const LONGEST_FIRST_SCREEN_CHARS = 4 * FIRST_SCREEN_CHARS;
/** Longest wait for the first screen's images to be ready to draw: the screen goes on without them. */
export const FIRST_SCREEN_IMAGE_WAIT_MS = 300;
/** Where images are fetched while the text converts (images.js): the text of the first screens. */
export const EARLY_IMAGES_SCAN_CHARS = FIRST_SCREEN_CHARS;
/** At most this many: those a first screen can show, not a gallery's worth. */
export const EARLY_IMAGES = 8;

// Inserting (parts.js, insert-bounded.js).
/**
 * HTML the page parses and lays out in one frame: about a tenth of a second of layout. The
 * host cuts a long text's HTML into parts of about this size.
 */
export const PART_CHARS = 128 * 1024;
/** Layout cost (characters, and ELEMENT_COST per element) inserted or shown again in one frame, as much as a part's HTML. */
export const PIECE_COST = PART_CHARS;
/** One part of at most this much HTML is set at once: laying it out costs less than the frames of pieces. */
export const WHOLE_CHARS = 4 * PART_CHARS;
/** Layout cost of an element beside its characters: a box costs about as much as a short word. */
export const ELEMENT_COST = 32;
/** Pieces that go into hidden blocks lay nothing out: appended for this long between two of the page's turns, so that a key press waits no longer. */
export const HIDDEN_PIECES_SLICE_MS = 40;

// Hidden blocks (hidden-below.js).
/** Blocks this many screens below the view are hidden while the render goes on: far enough that scrolling does not reach them at once. */
export const HIDING_SCREENS = 2;
/** Hiding laid-out blocks pays from this many diagrams below on: hiding and showing cost about one layout of the content. */
export const HIDE_FROM_DIAGRAMS = 3;
/** A step of bringing blocks back takes about this long with its layout and painting: the page answers in between, and each step costs a frame of its own. */
export const REVEAL_STEP_MS = 250;

// Diagrams (diagrams.js).
/** How long the diagram library may take to arrive before the diagrams stay as source text. */
export const DIAGRAM_LIBRARY_WAIT_MS = 5000;
/** How often the arrival is looked for. */
export const DIAGRAM_LIBRARY_POLL_MS = 50;
/**
 * Drawings join the content in batches: each restyles the whole shown document once, about as
 * long as drawing a dozen diagrams on a long document. A batch draws at least this long ...
 */
export const SHORTEST_DIAGRAM_BATCH_MS = 1000;
/** ... and this many times as long as the page took to take in the batch before: restyling costs at most a quarter of drawing. */
export const DIAGRAM_BATCH_PER_PAUSE = 4;

// Highlighting (highlighter.js).
/** Highlighted code put in place between two of the page's turns: at least this long ... */
export const HIGHLIGHT_SLICE_MS = 40;
/** ... longer when the page takes long to lay out in between (a long document), so that layout costs at most half the work ... */
export const HIGHLIGHT_PER_PAUSE = 2;
/** ... and never longer than this, so that a key press waits at most a fifth of a second. */
export const LONGEST_HIGHLIGHT_SLICE_MS = 200;
/**
 * A highlighter's worker idle this long ends (it holds some megabytes); documents that follow
 * each other sooner (links, reloads) keep it, and do not pile up the memory of workers ended.
 */
export const HIGHLIGHTER_IDLE_MS = 1000;

// Search (search.js).
/** Wrapping work done in each slice after the first frame: short enough that a key press is answered at once. */
export const SEARCH_SLICE_MS = 12;
/** A document with less text than this is wrapped whole on the key press: laying it all out again is cheap. */
export const SEARCH_AT_ONCE_CHARS = 100_000;

// Waiting and telling (frames.js, progress.js).
/** Longest wait for a painted frame: a window that is not shown never paints. */
export const FRAME_WAIT_MS = 100;
/** The progress bar appears once a render has run this long: shorter ones would only flicker. */
export const SHOW_PROGRESS_AFTER_MS = 1000;
