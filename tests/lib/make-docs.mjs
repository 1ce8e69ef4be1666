// Writes the large benchmark documents: realistic Markdown of about 200 KB and 2 MB, the
// same bytes on every run (a seeded generator). Headings at several levels, paragraphs
// with emphasis, code spans and links, tables, code blocks in seven languages, nested
// lists, block quotes and Mermaid diagrams (about one per 33 KB). No images.
//
//   node bench/make-docs.mjs [folder]      (default bench/out/docs)

import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { seededRandom } from './seeded-random.mjs';

export const DOCUMENTS = [
  { name: 'doc-200k.md', bytes: 200 * 1000 },
  { name: 'doc-2m.md', bytes: 2000 * 1000 },
];
const BYTES_PER_DIAGRAM = 33 * 1000;

const WORDS = (
  'the a of to and in is for that with as on by this from are be it or an which can at ' +
  'viewer document render heading paragraph table column value request response server client ' +
  'cache buffer stream thread process memory window layout parser token module function ' +
  'configuration option default setting file folder path archive index record field query ' +
  'result error warning message event handler listener queue worker timer latency throughput ' +
  'network protocol header payload checksum encoding version release build test deployment ' +
  'user session account permission policy security certificate key signature storage volume ' +
  'quickly carefully usually rarely always never often simply fully partly mostly slowly ' +
  'large small fast slow new old stable broken empty valid invalid remote local shared ' +
  'přehled soubor nastavení zpráva řádek sloupec obsah hledání tisk náhled'
).split(' ');

function text(random) {
  const pick = (list) => list[Math.floor(random() * list.length)];
  const int = (low, high) => low + Math.floor(random() * (high - low + 1));
  const words = (count) => Array.from({ length: count }, () => pick(WORDS)).join(' ');
  const title = (count) => {
    const raw = words(count);
    return raw.charAt(0).toUpperCase() + raw.slice(1);
  };
  const identifier = () => `${pick(WORDS.slice(20, 120))}_${pick(WORDS.slice(20, 120))}`.replace(/[^a-z_]/g, 'x');

  function sentence() {
    const parts = [];
    for (let index = int(1, 4); index > 0; index--) {
      const roll = random();
      if (roll < 0.12) parts.push(`*${words(int(1, 3))}*`);
      else if (roll < 0.22) parts.push(`**${words(int(1, 3))}**`);
      else if (roll < 0.3) parts.push(`\`${identifier()}()\``);
      else if (roll < 0.38) parts.push(`[${words(int(1, 3))}](https://example.org/${identifier()}/${int(1, 999)})`);
      parts.push(words(int(3, 9)));
    }
    const body = parts.join(' ');
    return body.charAt(0).toUpperCase() + body.slice(1) + pick(['.', '.', '.', '?', '!']);
  }
  const paragraph = () => Array.from({ length: int(2, 6) }, sentence).join(' ');

  function table() {
    const columns = int(3, 6);
    const header = Array.from({ length: columns }, () => title(int(1, 2)));
    const align = Array.from({ length: columns }, () => pick(['---', ':---', '---:', ':---:']));
    const rows = Array.from({ length: int(4, 12) }, () =>
      Array.from({ length: columns }, (_, column) =>
        column === 0 ? `\`${identifier()}\`` : random() < 0.5 ? String(int(0, 99999)) : words(int(1, 4)),
      ),
    );
    return [header, align, ...rows].map((cells) => `| ${cells.join(' | ')} |`).join('\n');
  }

  function nestedList() {
    const lines = [];
    const ordered = random() < 0.4;
    for (let top = 1; top <= int(3, 6); top++) {
      lines.push(`${ordered ? `${top}.` : '-'} ${sentence()}`);
      for (let second = int(0, 3); second > 0; second--) {
        lines.push(`${ordered ? '   ' : '  '}- ${sentence()}`);
        for (let third = random() < 0.3 ? int(1, 2) : 0; third > 0; third--) {
          lines.push(`${ordered ? '     ' : '    '}- ${words(int(3, 8))}`);
        }
      }
    }
    return lines.join('\n');
  }

  const blockQuote = () =>
    `> ${sentence()}\n> ${sentence()}\n>\n> ${random() < 0.5 ? `**Note:** ${sentence()}` : sentence()}`;

  const CODE = {
    c: () => {
      const name = identifier();
      return `#include <stdio.h>\n#include <stdlib.h>\n\ntypedef struct {\n    int ${identifier()};\n    double ${identifier()};\n    char name[${int(8, 64)}];\n} ${name}_t;\n\nstatic int ${name}(const ${name}_t *items, size_t count) {\n    int total = 0;\n    for (size_t i = 0; i < count; ++i) {\n        if (items[i].name[0] == '\\0') continue; /* skip empty */\n        total += ${int(1, 9)} * (int)i;\n    }\n    return total > ${int(100, 999)} ? -1 : total;\n}\n\nint main(void) {\n    printf("%d\\n", ${name}(NULL, 0));\n    return EXIT_SUCCESS;\n}`;
    },
    python: () => {
      const name = identifier();
      return `import json\nfrom dataclasses import dataclass\n\n\n@dataclass\nclass ${title(1).replace(/\W/g, 'X')}Record:\n    ${identifier()}: int = ${int(0, 99)}\n    ${identifier()}: str = "${words(2)}"\n\n\ndef ${name}(path: str, limit: int = ${int(10, 500)}) -> list[dict]:\n    """${sentence()}"""\n    with open(path, encoding="utf-8") as handle:\n        rows = [json.loads(line) for line in handle if line.strip()]\n    return [row for row in rows[:limit] if row.get("${identifier()}") is not None]\n\n\nif __name__ == "__main__":\n    print(len(${name}("data.jsonl")))`;
    },
    javascript: () => {
      const name = identifier();
      return `// ${sentence()}\nexport async function ${name.replace(/_(.)/g, (_, c) => c.toUpperCase())}(url, { retries = ${int(1, 5)} } = {}) {\n  for (let attempt = 0; attempt <= retries; attempt++) {\n    const response = await fetch(url, { headers: { accept: 'application/json' } });\n    if (response.ok) return response.json();\n    await new Promise((resolve) => setTimeout(resolve, ${int(50, 900)} * 2 ** attempt));\n  }\n  throw new Error(\`${words(3)}: \${url}\`);\n}\n\nconst ${identifier()} = [${int(1, 9)}, ${int(10, 99)}, ${int(100, 999)}].map((n) => n * 2).filter(Boolean);`;
    },
    rust: () => {
      const name = identifier();
      return `use std::collections::HashMap;\n\n/// ${sentence()}\n#[derive(Debug, Clone, PartialEq)]\npub struct ${title(1).replace(/\W/g, 'X')}Entry {\n    pub ${identifier()}: u64,\n    pub label: String,\n}\n\npub fn ${name}(entries: &[${title(1).replace(/\W/g, 'X')}Entry]) -> HashMap<String, usize> {\n    let mut counts = HashMap::new();\n    for entry in entries.iter().filter(|e| !e.label.is_empty()) {\n        *counts.entry(entry.label.clone()).or_insert(0) += ${int(1, 4)};\n    }\n    counts\n}`;
    },
    sql: () =>
      `-- ${sentence()}\nSELECT u.id, u.${identifier()}, COUNT(o.id) AS orders, SUM(o.total) AS revenue\nFROM users AS u\nLEFT JOIN orders AS o ON o.user_id = u.id AND o.created_at >= DATE '2024-0${int(1, 9)}-1${int(0, 9)}'\nWHERE u.${identifier()} IS NOT NULL\n  AND u.status IN ('active', '${pick(WORDS)}')\nGROUP BY u.id, u.${identifier()}\nHAVING COUNT(o.id) > ${int(1, 20)}\nORDER BY revenue DESC\nLIMIT ${int(10, 100)};`,
    bash: () =>
      `#!/usr/bin/env bash\nset -euo pipefail\n\n# ${sentence()}\nreadonly TARGET="\${1:-/var/tmp/${identifier()}}"\nmkdir -p "$TARGET"\nfor file in ./*.md; do\n  [[ -f "$file" ]] || continue\n  gzip -${int(1, 9)} -c "$file" > "$TARGET/$(basename "$file").gz"\ndone\necho "packed $(ls "$TARGET" | wc -l) files into $TARGET" >&2`,
    json: () =>
      JSON.stringify(
        {
          name: identifier(),
          version: `${int(0, 9)}.${int(0, 20)}.${int(0, 99)}`,
          enabled: random() < 0.5,
          limits: { [identifier()]: int(1, 9999), [identifier()]: random() < 0.5 ? null : words(2) },
          tags: Array.from({ length: int(1, 5) }, () => pick(WORDS)),
        },
        null,
        2,
      ),
  };
  const LANGUAGES = Object.keys(CODE);
  const codeBlock = () => {
    const language = pick(LANGUAGES);
    return `\`\`\`${language}\n${CODE[language]()}\n\`\`\``;
  };

  function diagram() {
    if (random() < 0.6) {
      const nodes = Array.from({ length: int(4, 8) }, (_, index) => `N${index}["${title(int(1, 2))}"]`);
      const edges = nodes.slice(1).map((_, index) => `  N${int(0, index)} -->|${pick(WORDS)}| N${index + 1}`);
      return `\`\`\`mermaid\nflowchart TD\n${nodes.map((node) => `  ${node}`).join('\n')}\n${edges.join('\n')}\n\`\`\``;
    }
    const actors = ['Viewer', 'Host', 'Disk'];
    const steps = Array.from({ length: int(3, 7) }, () => {
      const from = pick(actors);
      const to = pick(actors.filter((actor) => actor !== from));
      return `  ${from}->>${to}: ${words(int(1, 3))}`;
    });
    return `\`\`\`mermaid\nsequenceDiagram\n${steps.join('\n')}\n\`\`\``;
  }

  return { int, title, paragraph, table, nestedList, blockQuote, codeBlock, diagram, random };
}

/** A document of about `bytes` bytes (UTF-8), ending at a section boundary. */
export function makeDocument(bytes, seed = 20240601) {
  const t = text(seededRandom(seed));
  const parts = [`# ${t.title(4)}\n\n${t.paragraph()}`];
  let size = Buffer.byteLength(parts[0]);
  let diagrams = 0;
  for (let chapter = 1; size < bytes; chapter++) {
    const section = [`## ${chapter}. ${t.title(t.int(2, 5))}`, t.paragraph()];
    for (let sub = 1, subsections = t.int(1, 3); sub <= subsections; sub++) {
      section.push(`### ${chapter}.${sub} ${t.title(t.int(2, 4))}`, t.paragraph());
      const extras = [t.table, t.codeBlock, t.nestedList, t.blockQuote, t.paragraph, t.codeBlock];
      for (let index = t.int(2, 4); index > 0; index--) section.push(extras[Math.floor(t.random() * extras.length)]());
      if (t.random() < 0.3) section.push(`#### ${t.title(t.int(2, 3))}`, t.paragraph());
    }
    if (Math.floor(size / BYTES_PER_DIAGRAM) >= diagrams) {
      section.push(t.diagram());
      diagrams++;
    }
    const block = section.join('\n\n');
    parts.push(block);
    size += Buffer.byteLength(block) + 2;
  }
  return { markdown: parts.join('\n\n') + '\n', diagrams };
}

/** Writes the documents into the folder and answers their paths and properties. */
export function writeDocuments(folder) {
  mkdirSync(folder, { recursive: true });
  return DOCUMENTS.map(({ name, bytes }) => {
    const { markdown, diagrams } = makeDocument(bytes);
    const file = path.join(folder, name);
    writeFileSync(file, markdown);
    return { name, file, bytes: Buffer.byteLength(markdown), diagrams };
  });
}
