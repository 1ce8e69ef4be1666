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

/** The folder above `folder`: a root stays itself; null where it is not known ("." or ".."). */
function parentFolder(folder) {
  if (folder === '' || /^[A-Za-z]:$/.test(folder)) return folder;
  const last = fileName(folder);
  if (last === '.' || last === '..') return null;
  return hasSeparator(folder) ? folder.replace(LAST_COMPONENT, '') : '.';
}

/**
 * A relative path ("/"-separated, as in a link) joined to a folder, with its "." and ".."
 * steps taken: the result names the file itself, as the host's local-file scheme wants it.
 * Above a root is that root; above a relative folder the steps stay ("./../x").
 */
export function joinRelative(folder, relative) {
  let base = folder;
  const names = [];
  for (const name of relative.split('/')) {
    if (name === '' || name === '.') continue;
    if (name !== '..') {
      names.push(name);
    } else if (names.length > 0 && names.at(-1) !== '..') {
      names.pop();
    } else {
      const up = names.length === 0 ? parentFolder(base) : null;
      if (up === null) names.push('..');
      else base = up;
    }
  }
  return `${base}/${names.join('/')}`;
}
