// Documents built to make a viewer work without bound: deep nesting, long lines, huge
// tables and texts, a binary file, many images, a very large image, a very large diagram.
// Each case is a function of nothing (the same bytes on every run) that answers the files
// to write beside each other, the first being the document to open.
//
//   node bench/hostile-docs.mjs [folder]    # only writes them (default bench/out/hostile)

import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { noisePng, seededBytes } from '../tests/lib/noise-png.mjs';

export { noisePng };

const MB = 1024 * 1024;
const AFTER = '\n\nThe text after the case.\n';

function prose(bytes) {
  const paragraph =
    'Lorem ipsum dolor sit amet, *consectetur* adipiscing elit, sed do `eiusmod` tempor ' +
    'incididunt ut labore et **dolore** magna aliqua. Ut enim ad minim veniam, quis nostrud.\n\n';
  const heading = '## A section\n\n';
  const block = heading + paragraph.repeat(20);
  return block.repeat(Math.ceil(bytes / block.length));
}

function table(rows, columns) {
  const line = (cells) => `| ${cells.join(' | ')} |\n`;
  let text = line(Array.from({ length: columns }, (_, c) => `Column ${c}`));
  text += line(Array.from({ length: columns }, () => '---'));
  for (let r = 0; r < rows; r++) text += line(Array.from({ length: columns }, (_, c) => `r${r}c${c}`));
  return text;
}

export const CASES = {
  'nested-lists': () => [['doc.md', '- '.repeat(10000) + 'item' + AFTER]],
  'nested-quotes': () => [['doc.md', '> '.repeat(10000) + 'quote' + AFTER]],
  'nested-emphasis': () => [['doc.md', '*a _b '.repeat(5000) + 'x' + ' b_ a*'.repeat(5000) + AFTER]],
  'tables-in-lists': () => {
    let text = '';
    for (let depth = 0; depth < 200; depth++) {
      const indent = '  '.repeat(depth);
      text += `${indent}- item ${depth}\n\n`;
      text += table(3, 3).replace(/^/gm, `${indent}  `) + '\n';
    }
    return [['doc.md', text + AFTER]];
  },
  'long-line': () => [['doc.md', 'word '.repeat(2 * MB) + AFTER]],
  'huge-table': () => [['doc.md', table(100000, 6) + AFTER]],
  'text-15mb': () => [['doc.md', prose(15 * MB) + AFTER]],
  'text-33mb': () => [['doc.md', prose(33 * MB) + AFTER]],
  'text-100mb': () => [['doc.md', prose(100 * MB) + AFTER]],
  binary: () => [['doc.md', seededBytes(10 * MB)]],
  'images-1000': () => {
    const files = [['doc.md', Array.from({ length: 1000 }, (_, i) => `![image ${i}](img/${i}.png)\n`).join('\n') + AFTER]];
    for (let i = 0; i < 1000; i++) files.push([`img/${i}.png`, noisePng(16 + (i % 16), 16)]);
    return files;
  },
  'image-8mb': () => [['doc.md', '![big](big.png)\n' + AFTER], ['big.png', noisePng(1600, 1700)]],
  'image-50mb': () => [['doc.md', '![big](big.png)\n' + AFTER], ['big.png', noisePng(4096, 4096)]],
  'diagram-5000': () => {
    let source = 'flowchart TD\n';
    for (let i = 0; i < 5000; i++) source += `  n${i}[Node ${i}] --> n${i + 1}[Node ${i + 1}]\n`;
    return [['doc.md', '```mermaid\n' + source + '```\n' + AFTER]];
  },
};

/** Writes one case into `folder` and answers the document's path. */
export function writeCase(name, folder) {
  const files = CASES[name]();
  for (const [relative, data] of files) {
    const file = path.join(folder, relative);
    mkdirSync(path.dirname(file), { recursive: true });
    writeFileSync(file, data);
  }
  return path.join(folder, files[0][0]);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] ?? path.join(path.dirname(fileURLToPath(import.meta.url)), 'out', 'hostile');
  for (const name of Object.keys(CASES)) console.log(writeCase(name, path.join(folder, name)));
}
