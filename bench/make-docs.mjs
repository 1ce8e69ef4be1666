// Writes the large benchmark documents: realistic Markdown of about 200 KB and 2 MB, the
// same bytes on every run (a seeded generator). Headings at several levels, paragraphs
// with emphasis, code spans and links, tables, code blocks in seven languages, nested
// lists, block quotes and Mermaid diagrams (about one per 33 KB). No images.
//
//   node bench/make-docs.mjs [folder]      (default bench/out/docs)

import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { writeDocuments } from '../tests/lib/make-docs.mjs';

export { DOCUMENTS, makeDocument, writeDocuments } from '../tests/lib/make-docs.mjs';

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const folder = path.resolve(process.argv[2] ?? path.join(here, 'out', 'docs'));
  for (const document of writeDocuments(folder)) {
    console.log(`${document.file}: ${document.bytes} bytes, ${document.diagrams} diagrams`);
  }
}
