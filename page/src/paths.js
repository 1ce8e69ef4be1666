// Path helpers shared by image resolution, the window title and the PDF
// file name proposal. Paths arrive as the host gives them: absolute, or
// relative to the working directory when typed on the command line, and
// written with "/" or "\" separators.

const LAST_COMPONENT = /[/\\][^/\\]*$/;

/** True when the path contains a folder separator at all. */
export function hasSeparator(path) {
  return /[/\\]/.test(path);
}

/**
 * Folder of a document path: everything before its last separator. A bare
 * file name lies in the working directory, written ".", so that paths built
 * from it stay beside the document instead of beneath its name.
 */
export function documentFolder(path) {
  return hasSeparator(path) ? path.replace(LAST_COMPONENT, '') : '.';
}

/** The last path component: the text after the last "/" or "\". */
export function fileName(path) {
  const match = /[^/\\]*$/.exec(path);
  return match ? match[0] : path;
}

/** The file name without its extension (its last "." and what follows). */
export function baseName(path) {
  const name = fileName(path);
  const dot = name.lastIndexOf('.');
  return dot === -1 ? name : name.slice(0, dot);
}

/** Absolute on this or a Windows-style system ("/x", "C:\x", "\\server\x"). */
export function isAbsolutePath(path) {
  return path.startsWith('/') || /^[A-Za-z]:[/\\]/.test(path) || path.startsWith('\\\\');
}
