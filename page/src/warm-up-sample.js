// A short document with the constructs most documents use, for the converter's worker to
// convert once while it has nothing to do (convert-worker.js). No emoji shortcode: the
// worker reads its emoji table only for a text that asks for it.
export const WARM_UP_SAMPLE = `# Title

Some *emphasis*, **strong** and ~~struck~~ text with \`inline code\`, a [link](other.md#part "title"),
an autolink https://example.org and an image ![alt](picture.png).

## A list

- item one
- item **two**
  1. nested
  2. numbered
- [ ] a task
- [x] done

> A quote with a [reference][ref].
>
> > nested

| Column | Other |
|:-------|------:|
| cell   | \`code\` |

\`\`\`js
const value = 1;
\`\`\`

    indented code

Text with a footnote[^1] and a line<br>break.\\
Hard break.

Setext heading
--------------

***

[ref]: https://example.org
[^1]: The note.
`;
