// Writes the two documents of the formula benchmark into a folder: math.md, 50 paragraphs
// holding 500 inline formulas in all, and plain.md, the same text with the formulas taken
// out. Their first screens, measured by render-steps.mjs, show what typesetting costs.
//
//   node bench/math-docs.mjs FOLDER
//   node bench/render-steps.mjs FOLDER/math.md FOLDER/plain.md

import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const FORMULAS = [
  'E = mc^2', '\\alpha_i + \\beta^{2}', '\\frac{a}{b}', '\\sqrt{x^2 + y^2}', '\\sum_{k=1}^{n} k',
  '\\int_0^1 f(t)\\,dt', 'e^{i\\pi} + 1 = 0', '\\lim_{n \\to \\infty} a_n', 'x \\in \\mathbb{R}', '\\binom{n}{k}',
];

export function mathDocuments(paragraphs = 50, perParagraph = 10) {
  const withMath = [];
  const without = [];
  for (let p = 0; p < paragraphs; p++) {
    if (p % 10 === 0) {
      withMath.push(`## Oddíl ${p / 10 + 1}`);
      without.push(`## Oddíl ${p / 10 + 1}`);
    }
    const math = [];
    const plain = [];
    for (let i = 0; i < perParagraph; i++) {
      const words = `Věta ${i + 1} odstavce ${p + 1} říká, že`;
      math.push(`${words} $${FORMULAS[(p + i) % FORMULAS.length]}$ platí.`);
      plain.push(`${words} platí.`);
    }
    withMath.push(math.join(' '));
    without.push(plain.join(' '));
  }
  return { math: `# Vzorce\n\n${withMath.join('\n\n')}\n`, plain: `# Vzorce\n\n${without.join('\n\n')}\n` };
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  const folder = process.argv[2] ?? '.';
  mkdirSync(folder, { recursive: true });
  const { math, plain } = mathDocuments();
  writeFileSync(path.join(folder, 'math.md'), math);
  writeFileSync(path.join(folder, 'plain.md'), plain);
  console.log(`${path.join(folder, 'math.md')}: ${(math.match(/\$[^$]+\$/g) ?? []).length} formulas`);
}
