// Relative image sources resolved against the document folder, and the types
// used for inline image data.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { documentFolder } from '../../page/src/paths.js';
import { imageMimeType, resolveImageSource } from '../../page/src/images.js';

const resolve = (src, documentPath) => resolveImageSource(src, documentFolder(documentPath));

test('image sources resolve against the document folder', () => {
  const cases = [
    // [document, src, expected full path or null when left alone]
    ['/a/b/doc.md', 'pic.png', '/a/b/pic.png'],
    ['/a/b/doc.md', './pic.png', '/a/b/pic.png'],
    ['/a/b/doc.md', '../img/p.png', '/a/img/p.png'],
    ['/a/b/doc.md', 'sub/./p.png', '/a/b/sub/p.png'],
    ['/a/b/doc.md', 'sub/../p.png', '/a/b/p.png'],
    ['/a/b/doc.md', './../../p.png', '/p.png'],
    ['/a/b/doc.md', '../../../../p.png', '/p.png'],
    ['/a/b/doc.md', '%2E%2E/p.png', '/a/p.png'],
    ['/a/b/doc.md', 'sub//p.png', '/a/b/sub/p.png'],
    ['/a/b/doc.md', '..%2Fp.png', '/a/p.png'],
    ['/a/b/doc.md', '...png', '/a/b/...png'],
    ['/doc.md', '../pic.png', '/pic.png'],
    ['doc.md', '../pic.png', './../pic.png'],
    ['docs/doc.md', '../pic.png', './pic.png'],
    ['../docs/doc.md', '../../pic.png', '../../pic.png'],
    ['C:\\docs\\a.md', '../pic.png', 'C:/pic.png'],
    ['/a/b/doc.md', 'my%20pic.png', '/a/b/my pic.png'],
    ['/a/b/doc.md', '%C4%8Daj.png', '/a/b/čaj.png'],
    ['/a/b/doc.md', 'čaj.png', '/a/b/čaj.png'],
    ['/a/b/doc.md', '100%.png', '/a/b/100%.png'],
    ['/a/b/doc.md', '/abs.png', null],
    ['/a/b/doc.md', '//host/p.png', null],
    ['/a/b/doc.md', '#x', null],
    ['/a/b/doc.md', 'data:image/png;base64,AAAA', null],
    ['/a/b/doc.md', 'HTTP://x/p.png', null],
    ['/a/b/doc.md', 'https://x/p.png', null],
    ['/a/b/doc.md', 'file:///p.png', null],
    ['/a/b/doc.md', 'blob:xyz', null],
    ['/a/b/doc.md', 'asset://localhost/p', null],
    ['/a/b/doc.md', 'mailto:a@b', null],
    ['/a/b/doc.md', '', null],
    ['/a/b/doc.md', null, null],
    ['/doc.md', 'pic.png', '/pic.png'],
    ['doc.md', 'pic.png', './pic.png'],
    ['doc.md', './pic.png', './pic.png'],
    ['docs/doc.md', 'pic.png', 'docs/pic.png'],
    ['C:\\docs\\a.md', 'pic.png', 'C:\\docs/pic.png'],
  ];
  for (const [documentPath, src, expected] of cases) {
    assert.equal(resolve(src, documentPath), expected, `${documentPath} + ${src}`);
  }
});

test('inline data types follow the lower-cased extension', () => {
  const cases = [
    ['/a/p.png', 'image/png'],
    ['/a/P.JPG', 'image/jpeg'],
    ['/a/p.jpeg', 'image/jpeg'],
    ['/a/p.gif', 'image/gif'],
    ['/a/p.svg', 'image/svg+xml'],
    ['/a/p.webp', 'image/webp'],
    ['/a/p.bmp', 'image/bmp'],
    ['/a/p.tiff', 'application/octet-stream'],
    ['/a/noextension', 'application/octet-stream'],
    ['/a/archive.png.gz', 'application/octet-stream'],
  ];
  for (const [path, type] of cases) assert.equal(imageMimeType(path), type, path);
});
