// A document of many sections of uneven length, for paper: where its page ends fall is
// all sorts of places (a heading, a paragraph, a code block, a table, a diagram, a formula).

export const SECTIONS = 36;

export function sectionedDocument(sections = SECTIONS) {
  const lines = ['# Terénní příručka', '', 'Úvod s odkazem na [web projektu](https://example.com/project) a zpět na [Kapitola 3](#kapitola-3).', ''];
  for (let i = 1; i <= sections; i++) {
    lines.push(`## Kapitola ${i}`, '');
    const paragraphs = 1 + ((i * 7) % 4);
    for (let p = 0; p < paragraphs; p++) {
      const words = 12 + ((i * 31 + p * 17) % 90);
      lines.push(Array.from({ length: words }, (_, w) => `slovo${i}x${w}`).join(' '), '');
    }
    if (i % 5 === 2) lines.push('```js', ...Array.from({ length: 4 + (i % 9) }, (_, k) => `const line${k} = ${k};`), '```', '');
    if (i % 7 === 3) lines.push('| a | b |', '|---|---|', ...Array.from({ length: 6 }, (_, k) => `| r${k} | ${k} |`), '');
    if (i === 9) lines.push('```mermaid', 'graph TD', '  A[Start] --> B[Konec]', '```', '');
    if (i === 14) lines.push('$$', 'e^{i\\pi} + 1 = 0', '$$', '');
    if (i % 6 === 4) lines.push(`### Podkapitola ${i}.1`, '', `Krátký text podkapitoly ${i}.`, '');
  }
  return `${lines.join('\n')}\n`;
}

