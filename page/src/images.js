// Relative images of a document: resolved against the document's folder,
// shown at once through the host's local-file scheme, then replaced by
// inline data so that they also appear in printed and exported output.

import { documentFolder, isAbsolutePath, joinRelative } from './paths.js';
import { fileUrl, invoke } from './bridge.js';
import { createElement } from './dom.js';
import { EARLY_IMAGES, EARLY_IMAGES_SCAN_CHARS } from './budgets.js';

const NOT_RELATIVE = /^(https?:|data:|file:|blob:|asset:|mailto:|\/\/|\/|#)/i;

const MIME_TYPES = {
  png: 'image/png',
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  gif: 'image/gif',
  svg: 'image/svg+xml',
  webp: 'image/webp',
  bmp: 'image/bmp',
};

/** Percent-decodes an image source; text that is not valid percent-encoding stays as written. */
function decodeSource(src) {
  try {
    return decodeURIComponent(src);
  } catch {
    return src;
  }
}

/**
 * The file path of an image source relative to the document's folder, or
 * null for sources that are not relative paths (web, data and other URLs,
 * absolute paths, fragments). The converter writes sources percent-encoded,
 * so they are decoded before the join: "my%20pic.png" names "my pic.png". The "." and
 * ".." steps are taken here, once: "../img/p.png" beside /a/b/doc.md is /a/img/p.png,
 * the address the local-file scheme serves (it refuses a path with "..").
 */
export function resolveImageSource(src, folder) {
  if (!src || NOT_RELATIVE.test(src)) return null;
  return joinRelative(folder, decodeSource(src));
}

/** Content type for inline data, by the path's lower-cased extension. */
export function imageMimeType(path) {
  const dot = path.lastIndexOf('.');
  const extension = dot === -1 ? '' : path.slice(dot + 1).toLowerCase();
  return MIME_TYPES[extension] ?? 'application/octet-stream';
}

async function inlineImage(img, path) {
  try {
    const base64 = await invoke('read_file_base64', { path });
    img.src = `data:${imageMimeType(path)};base64,${base64}`;
  } catch (error) {
    console.error('Obrázek nelze inline pro tisk:', path, error);
  }
}

/**
 * Points every relative image inside the container at its file, so that it shows at
 * once. A path relative to the working directory has no local-file URL (the scheme
 * serves absolute paths); such an image is left as it is. Answers the images with
 * their full paths.
 */
export function showRelativeImages(container, documentPath) {
  const folder = documentFolder(documentPath);
  const found = [];
  for (const img of container.querySelectorAll('img')) {
    const path = resolveImageSource(img.getAttribute('src'), folder);
    if (path === null) continue;
    if (isAbsolutePath(path)) img.src = fileUrl(path);
    found.push([img, path]);
  }
  return found;
}

/**
 * Points every relative image inside the container at its file and waits until all of
 * them have been read and inlined; an image without a local-file URL appears once it is
 * inlined.
 */
export async function resolveRelativeImages(container, documentPath) {
  await Promise.all(showRelativeImages(container, documentPath).map(([img, path]) => inlineImage(img, path)));
}

// An inline image of the Markdown text: "![alt](source" with the source up to white space,
// ")" or ">". Only a guess at what the converter will find, good enough to fetch ahead.
const INLINE_IMAGE = /!\[[^\]\n]*\]\(\s*<?([^\s)>]+)/g;

/**
 * The images a text names near its start, fetched while the text converts: when the
 * content is inserted they are in the page already, and the first paint shows them instead
 * of a frame or two later. The same addresses showRelativeImages gives the inserted
 * images. Answers the fetching elements, to be kept until the images are shown.
 */
export function fetchEarlyImages(text, documentPath) {
  if (!documentPath) return [];
  const folder = documentFolder(documentPath);
  const fetching = [];
  for (const [, source] of text.slice(0, EARLY_IMAGES_SCAN_CHARS).matchAll(INLINE_IMAGE)) {
    if (fetching.length === EARLY_IMAGES) break;
    const path = resolveImageSource(source, folder);
    if (path === null || !isAbsolutePath(path)) continue;
    const img = createElement('img');
    img.src = fileUrl(path);
    fetching.push(img);
  }
  return fetching;
}
