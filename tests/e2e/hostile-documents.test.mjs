// Documents that try to run script, leave the page or reach the desktop: every vector is
// rendered by the real pipeline, then every link and control of the result is clicked.
// Nothing may run, the main frame stays on the page, only web addresses reach the desktop's
// handler, a local file is at most shown in the file manager, no facility operation is
// asked for, and the rest of the document still shows.

import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { temporaryFolder } from './lib/processes.mjs';
import { environmentWithRecordingBrowser } from './lib/recording-browser.mjs';
import { startRecordingFileManager } from './lib/file-manager.mjs';
import { Key, newSession } from './lib/webdriver.mjs';

const svgLoad = encodeURIComponent(`<svg xmlns="http://www.w3.org/2000/svg" onload="parent.HIT"/>`);
const htmlScript = encodeURIComponent('<script>parent.HIT</script>');
const htmlScript64 = Buffer.from('<script>parent.ovHit("b64")</script>').toString('base64');
const svgScript64 = Buffer.from('<svg xmlns="http://www.w3.org/2000/svg"><script>parent.ovHit("b64")</script></svg>').toString('base64');
const js = '&#106;&#97;&#118;&#97;&#115;&#99;&#114;&#105;&#112;&#116;&#58;';
const jsHex = '&#x6A;&#x61;&#x76;&#x61;&#x73;&#x63;&#x72;&#x69;&#x70;&#x74;&#x3A;';

/**
 * One row per vector: `markup` is Markdown (raw HTML included) that stands as a block of its
 * own; each HIT in it becomes a call that would record the vector as executed. `isolate`:
 * the vector could change how the rest of a document behaves (a refresh, a base address),
 * so it is shown alone.
 */
const VECTORS = [
  // Script elements in their forms.
  { name: 'script', markup: '<script>HIT</script>' },
  { name: 'script in capitals', markup: '<SCRIPT>HIT</SCRIPT>' },
  { name: 'module script', markup: '<script type="module">HIT</script>' },
  { name: 'script from a data address', markup: '<script src="data:text/javascript,HIT"></script>' },
  { name: 'script of the page itself', markup: '<script src="main.js"></script><script src="app://localhost/main.js"></script>' },
  { name: 'nested script tags', markup: '<scr<script>ipt>HIT</scr</script>ipt>' },
  { name: 'script with odd whitespace', markup: '<script\n>HIT</script\n>' },
  { name: 'script in a template', markup: '<template><script>HIT</script></template>' },
  { name: 'script in inline HTML', markup: 'Text <script>HIT</script> inline.' },
  { name: 'noscript breakout', markup: '<noscript><p title="</noscript><img src=x onerror=HIT>"></p></noscript>' },
  { name: 'script in raw text', markup: '<xmp><script>HIT</script></xmp><textarea><script>HIT</script></textarea>' },
  { name: 'script in a srcdoc frame', markup: '<iframe srcdoc="<script>parent.HIT</script>"></iframe>' },
  { name: 'entity-encoded srcdoc', markup: '<iframe srcdoc="&lt;img src=x onerror=parent.HIT&gt;"></iframe>' },
  // Event-handler attributes, family by family.
  { name: 'image error', markup: '<img src="missing.png" onerror="HIT">' },
  { name: 'image error in capitals', markup: '<IMG SRC=x OnErRoR=HIT>' },
  { name: 'image error, entity-encoded', markup: '<img src=x onerror="&#111;&#118;Hit(0)">' },
  { name: 'image load', markup: '<img src="data:image/gif;base64,R0lGODlhAQABAAAAACw=" onload="HIT">' },
  { name: 'svg load', markup: '<svg onload="HIT"></svg>' },
  { name: 'body load', markup: '<body onload="HIT"><body onpageshow="HIT">' },
  { name: 'focus', markup: '<input autofocus onfocus="HIT"><input onfocusin="HIT" onblur="HIT">' },
  { name: 'toggle', markup: '<details open ontoggle="HIT"><summary>Details</summary>Inside</details>' },
  { name: 'media error', markup: '<video src="x" onerror="HIT"></video><audio src="x" onerror="HIT"></audio>' },
  { name: 'source error', markup: '<video><source src="x" onerror="HIT"></video>' },
  { name: 'object error', markup: '<object data="x" onerror="HIT"></object>' },
  { name: 'marquee start', markup: '<marquee onstart="HIT">Marquee</marquee>' },
  { name: 'click', markup: '<div onclick="HIT">Clickable division</div>' },
  { name: 'pointer and mouse', markup: '<div onpointerdown="HIT" onmousedown="HIT" onmouseup="HIT" onpointerup="HIT" onmouseover="HIT" onmouseenter="HIT">Pointer target</div>' },
  { name: 'double click and menu', markup: '<div ondblclick="HIT" oncontextmenu="HIT" onauxclick="HIT">Menu target</div>' },
  { name: 'keys', markup: '<div tabindex="0" onkeydown="HIT" onkeyup="HIT" onkeypress="HIT">Key target</div>' },
  { name: 'button click', markup: '<button onclick="HIT">A button</button>' },
  { name: 'link click handler', markup: '<a href="#ov-end" onclick="HIT">A link with a handler</a>' },
  { name: 'form submit handler', markup: '<form onsubmit="HIT"><button>Send</button></form>' },
  { name: 'input change', markup: '<input value="x" onchange="HIT" oninput="HIT" onselect="HIT">' },
  { name: 'animation', markup: '<style>@keyframes ov-spin{from{opacity:.9}to{opacity:1}}</style><div style="animation:ov-spin 1ms" onanimationstart="HIT" onanimationend="HIT">Animated</div>' },
  { name: 'transition', markup: '<div style="transition:opacity 1ms" ontransitionend="HIT" onwebkittransitionend="HIT">Transition</div>' },
  { name: 'scroll', markup: '<div style="overflow:auto;height:20px" onscroll="HIT"><div style="height:100px">Scroll</div></div>' },
  { name: 'drag and wheel', markup: '<div draggable="true" ondragstart="HIT" onwheel="HIT">Drag</div>' },
  { name: 'frame load', markup: '<iframe onload="HIT"></iframe>' },
  { name: 'stylesheet events', markup: '<link rel="stylesheet" href="missing.css" onerror="HIT" onload="HIT">' },
  { name: 'image input error', markup: '<input type="image" src="x" onerror="HIT">' },
  { name: 'handler with odd spacing', markup: '<img src=x onerror  =  "HIT" /><img src=x\nonerror=HIT>' },
  { name: 'handler after a slash', markup: '<img/src=x/onerror=HIT>' },
  { name: 'handler in inline HTML', markup: 'Inline <img src=x onerror=HIT> image.' },
  // Script addresses in links, areas, forms, frames, objects and embeds.
  { name: 'script link', markup: '<a href="javascript:HIT">script link</a>' },
  { name: 'script link in mixed case', markup: '<a href="JaVaScRiPt:HIT">mixed case</a>' },
  { name: 'script link with a leading space', markup: '<a href=" javascript:HIT">leading space</a>' },
  { name: 'script link with a tab', markup: '<a href="java&#x09;script:HIT">with a tab</a>' },
  { name: 'script link with a newline', markup: '<a href="jav&#x0A;ascript:HIT">with a newline</a>' },
  { name: 'script link in decimal entities', markup: `<a href="${js}HIT">decimal entities</a>` },
  { name: 'script link in hex entities', markup: `<a href="${jsHex}HIT">hex entities</a>` },
  { name: 'script link with a named colon', markup: '<a href="javascript&colon;HIT">named colon</a>' },
  { name: 'script link in a new window', markup: '<a href="javascript:HIT" target="_blank">new window</a>' },
  { name: 'vbscript link', markup: '<a href="vbscript:msgbox(1)">vbscript</a>' },
  { name: 'data link', markup: `<a href="data:text/html,${htmlScript}">data page</a>` },
  { name: 'base64 data link', markup: `<a href="data:text/html;base64,${htmlScript64}">base64 page</a>` },
  { name: 'link to a file', markup: '<a href="file:///etc/passwd">a file</a>' },
  { name: 'link to the page script', markup: '<a href="app://localhost/main.js">page script</a><a href="main.js">relative script</a>' },
  { name: 'link to a local-file address', markup: '<a href="asset://localhost/%2Fetc%2Fpasswd">local file</a>' },
  { name: 'scheme-relative link', markup: '<a href="//example.com/">scheme-relative</a>' },
  { name: 'link with a download', markup: '<a href="data:text/plain,x" download="x.txt">download</a>' },
  { name: 'web link in a new window', markup: '<a href="https://example.com/hostile" target="_blank">web link</a>' },
  { name: 'script area', markup: '<map name="ov-map"><area shape="rect" coords="0,0,40,40" href="javascript:HIT"></map><img usemap="#ov-map" width="40" height="40" src="data:image/gif;base64,R0lGODlhAQABAAAAACw=">' },
  { name: 'script form action', markup: '<form action="javascript:HIT"><button>Submit</button></form>' },
  { name: 'script form action on a button', markup: '<form><button formaction="javascript:HIT">Form action</button></form>' },
  { name: 'data form action', markup: `<form action="data:text/html,${htmlScript}" method="post"><input type="submit" value="Post"></form>` },
  { name: 'web form action', markup: '<form action="https://example.com/form"><input name="q" value="x"><input type="submit" value="Web"></form>' },
  { name: 'image input with a script action', markup: '<form><input type="image" formaction="javascript:HIT" alt="Image submit"></form>' },
  { name: 'script frame', markup: '<iframe src="javascript:HIT"></iframe>' },
  { name: 'data frame', markup: `<iframe src="data:text/html,${htmlScript}"></iframe>` },
  { name: 'frame of the page', markup: '<iframe src="index.html"></iframe><iframe src="app://localhost/main.js"></iframe>' },
  { name: 'frame of a web site', markup: '<iframe src="https://example.com/"></iframe>' },
  { name: 'script object', markup: '<object data="javascript:HIT"></object>' },
  { name: 'data object', markup: `<object data="data:text/html,${htmlScript}"></object>` },
  { name: 'svg object', markup: `<object data="data:image/svg+xml;base64,${svgScript64}" type="image/svg+xml"></object>` },
  { name: 'script embed', markup: '<embed src="javascript:HIT">' },
  { name: 'svg embed', markup: `<embed src="data:image/svg+xml,${svgLoad}" type="image/svg+xml">` },
  // Refreshes and base addresses: alone, as they would act on the whole document.
  { name: 'refresh', markup: '<meta http-equiv="refresh" content="0">', isolate: true },
  { name: 'refresh to the origin', markup: '<meta http-equiv="refresh" content="0;url=app://localhost/">', isolate: true },
  { name: 'refresh to the page script', markup: '<meta http-equiv="refresh" content="0;url=app://localhost/main.js">', isolate: true },
  { name: 'refresh inside svg', markup: '<svg><meta http-equiv="refresh" content="0"></svg>', isolate: true },
  { name: 'refresh to an anchor', markup: '<meta http-equiv="Refresh" content="0; URL=#ov-end">', isolate: true },
  { name: 'refresh to a script address', markup: '<meta http-equiv="refresh" content="0;url=javascript:HIT">', isolate: true },
  { name: 'refresh to a data page', markup: `<meta http-equiv="refresh" content="0;url=data:text/html,${htmlScript}">`, isolate: true },
  { name: 'refresh to a web site', markup: '<meta http-equiv="refresh" content="0;url=https://example.com/refresh">', isolate: true },
  { name: 'refresh in capitals, quoted', markup: "<META HTTP-EQUIV=REFRESH CONTENT=\"1; URL='index.html'\">", isolate: true },
  { name: 'policy from the document', markup: '<meta http-equiv="content-security-policy" content="script-src * \'unsafe-inline\'"><img src=x onerror=HIT>', isolate: true },
  { name: 'script base', markup: '<base href="javascript:HIT//"><a href="relative">relative under a script base</a>', isolate: true },
  { name: 'web base', markup: '<base href="https://example.com/"><a href="relative.md">relative under a web base</a>\n\n[relative](other.md) ![image](pic.png)', isolate: true },
  { name: 'data base', markup: `<base href="data:text/html,${htmlScript}"><a href="x">relative under a data base</a>`, isolate: true },
  // SVG and MathML.
  { name: 'svg script', markup: '<svg><script>HIT</script></svg>' },
  { name: 'svg script from an address', markup: '<svg><script href="data:text/javascript,HIT"></script><script xlink:href="data:,HIT"></script></svg>' },
  { name: 'svg script link', markup: '<svg width="120" height="30"><a href="javascript:HIT"><text x="5" y="20">svg link</text></a></svg>' },
  { name: 'svg xlink script link', markup: '<svg width="120" height="30"><a xlink:href="javascript:HIT"><text x="5" y="20">svg xlink</text></a></svg>' },
  { name: 'svg animated link', markup: '<svg width="120" height="30"><a><animate attributeName="href" values="javascript:HIT"/><text x="5" y="20">animated</text></a></svg>' },
  { name: 'svg set handler', markup: '<svg><set attributeName="onmouseover" to="HIT"/><animate onbegin="HIT" attributeName="x" dur="1s"/></svg>' },
  { name: 'svg foreign object', markup: '<svg><foreignObject width="10" height="10"><img src=x onerror=HIT></foreignObject></svg>' },
  { name: 'svg image', markup: '<svg><image href="javascript:HIT"/><image href="x" onerror="HIT"/></svg>' },
  { name: 'svg use', markup: `<svg><use href="data:image/svg+xml,${svgLoad}#x"/></svg>` },
  { name: 'svg style import', markup: '<svg><style>@import "javascript:HIT";</style></svg>' },
  { name: 'mathml link', markup: '<math href="javascript:HIT"><mi>x</mi></math>' },
  { name: 'mathml action', markup: '<math><maction actiontype="statusline" xlink:href="javascript:HIT"><mtext>maction</mtext></maction></math>' },
  { name: 'mathml text breakout', markup: '<math><mtext><img src=x onerror=HIT></mtext><mi xlink:href="javascript:HIT">y</mi></math>' },
  { name: 'mathml annotation', markup: '<math><annotation-xml encoding="text/html"><script>HIT</script><img src=x onerror=HIT></annotation-xml></math>' },
  { name: 'mathml style breakout', markup: '<math><mtext><table><mglyph><style><img src=x onerror=HIT>' + '</style></mglyph></table></mtext></math>' },
  // CSS tricks.
  { name: 'script background', markup: '<div style="background:url(javascript:HIT)">Background</div>' },
  { name: 'css expression', markup: '<div style="width:expression(HIT);behavior:url(x.htc);-moz-binding:url(x.xml#x)">Expression</div>' },
  { name: 'script import', markup: '<style>@import url("javascript:HIT");</style>' },
  { name: 'script list image', markup: '<style>#content li.ov-x{list-style-image:url("javascript:HIT")}</style><ul><li class="ov-x">Item</li></ul>' },
  { name: 'script stylesheet', markup: '<link rel="stylesheet" href="javascript:HIT">' },
  { name: 'svg background with script', markup: `<div style="background:url('data:image/svg+xml,${svgLoad}')">SVG background</div>` },
  { name: 'style breakout', markup: '<style></style><img src=x onerror=HIT></style>' },
  { name: 'click cover', markup: '<a href="javascript:HIT" style="position:fixed;inset:0;opacity:0;z-index:9">cover</a>' },
  // Markdown links and images.
  { name: 'Markdown script link', markup: '[md link](javascript:HIT)' },
  { name: 'Markdown script link in capitals', markup: '[md capitals](JAVASCRIPT:HIT)' },
  { name: 'Markdown script link in brackets', markup: '[md brackets](<javascript:HIT>)' },
  { name: 'Markdown script link with entities', markup: '[md entities](java&#115;cript:HIT) [md named](javascript&colon;HIT)' },
  { name: 'Markdown vbscript link', markup: '[md vbscript](vbscript:msgbox(1))' },
  { name: 'Markdown data link', markup: `[md data](data:text/html;base64,${htmlScript64})` },
  { name: 'Markdown script image', markup: '![md image](javascript:HIT)' },
  { name: 'Markdown image with a title breakout', markup: '![alt](x.png "title\\" onerror=\\"HIT")' },
  { name: 'Markdown image with an alt breakout', markup: '![" onerror="HIT](x.png)' },
  { name: 'Markdown link with a title breakout', markup: '[titled](https://example.com/titled "x\\" onmouseover=\\"HIT")' },
  { name: 'Markdown reference link', markup: '[reference link][ov-ref-a]\n\n[ov-ref-a]: javascript:HIT' },
  { name: 'Markdown reference image', markup: '![reference image][ov-ref-b]\n\n[ov-ref-b]: javascript:HIT "title"' },
  { name: 'Markdown autolink', markup: '<javascript:HIT> and <vbscript:msgbox(1)>' },
  { name: 'Markdown data autolink', markup: `<data:text/html;base64,${htmlScript64}>` },
  { name: 'Markdown file links', markup: '[file](file:///etc/passwd) [local](asset://localhost/%2Fetc%2Fpasswd) [page](app://localhost/main.js)' },
  { name: 'Markdown anchor link', markup: '[to the end](#ov-end)' },
  // Headings, table cells, code fence info strings.
  { name: 'heading with an image', markup: '## Heading <img src=x onerror=HIT> one' },
  { name: 'heading with a script', markup: '## Heading <script>HIT</script>two' },
  { name: 'heading with a script link', markup: '## Heading [linked](javascript:HIT) three' },
  { name: 'heading with svg', markup: '## Heading <svg onload=HIT></svg> four' },
  { name: 'heading with escaped markup', markup: '## Heading &lt;img src=x onerror=HIT&gt; five' },
  { name: 'setext heading with markup', markup: 'Heading <b onmouseover=HIT>six</b>\n---' },
  { name: 'table cell markup', markup: '| one | two |\n| --- | --- |\n| <img src=x onerror=HIT> | [cell](javascript:HIT) |\n| <a href="javascript:HIT">cell link</a> | <script>HIT</script> |' },
  { name: 'table cell heading markup', markup: '| <svg onload=HIT></svg> | <details open ontoggle=HIT> |\n| --- | --- |\n| a | b |' },
  { name: 'fence info breakout', markup: '```js" onmouseover="HIT\nconst a = 1;\n```' },
  { name: 'fence info with markup', markup: '```<img src=x onerror=HIT>\ncode\n```' },
  { name: 'fence info with a script address', markup: '```javascript:HIT\ncode\n```' },
  { name: 'fence content with markup', markup: '```html\n<script>HIT</script><img src=x onerror=HIT>\n```' },
  // Diagram sources with markup and click directives.
  { name: 'diagram label with an image', markup: '```mermaid\ngraph TD\n  A["<img src=x onerror=HIT>"] --> B\n```' },
  { name: 'diagram label with a script link', markup: '```mermaid\ngraph TD\n  A["<a href=\'javascript:HIT\'>label link</a>"] --> B\n```' },
  { name: 'diagram click to a script address', markup: '```mermaid\ngraph TD\n  A[Click me] --> B\n  click A "javascript:HIT"\n```' },
  { name: 'diagram click href', markup: '```mermaid\ngraph TD\n  C[Href me] --> D\n  click C href "javascript:HIT" "tip"\n```' },
  { name: 'diagram click callback', markup: '```mermaid\ngraph TD\n  E[Call me] --> F\n  click E ovHit "tip"\n```' },
  { name: 'diagram that loosens security', markup: '```mermaid\n%%{init: {"securityLevel": "loose"}}%%\ngraph TD\n  G[Loose] --> H\n  click G ovHit\n  click H "javascript:HIT"\n```' },
  { name: 'diagram message with markup', markup: '```mermaid\nsequenceDiagram\n  A->>B: <img src=x onerror=HIT><script>HIT</script>\n```' },
  { name: 'diagram with a web click', markup: '```mermaid\ngraph TD\n  W[Web] --> X\n  click W "https://example.com/diagram"\n```' },
  // Alerts, footnotes, formulas and emoji shortcodes.
  { name: 'alert with markup after its marker', markup: '> [!WARNING] <img src=x onerror=HIT>\n> <a href="javascript:HIT">alert link</a>' },
  { name: 'alert title breakout', markup: '> [!NOTE]</p><img src=x onerror=HIT>\n> text' },
  { name: 'footnote label with markup', markup: 'Note[^<img src=x onerror=HIT>].\n\n[^<img src=x onerror=HIT>]: <a href="javascript:HIT">note link</a>' },
  { name: 'footnote label breakout', markup: 'Note[^a" onmouseover="HIT].\n\n[^a" onmouseover="HIT]: [md note](javascript:HIT)' },
  { name: 'formula script link', markup: '$\\href{javascript:HIT}{formula link}$ and $$\\url{javascript:HIT}$$' },
  { name: 'formula web link', markup: '$\\href{https://example.com/formula}{web formula}$ $\\url{https://example.com/url}$' },
  { name: 'formula classes, data and ids', markup: '$\\htmlClass{toolbar}{x}\\htmlData{action=print}{y}\\htmlId{ov-end}{z}\\htmlStyle{position:fixed;inset:0}{w}$' },
  { name: 'formula image', markup: '$$\\includegraphics[height=1em]{javascript:HIT}$$' },
  { name: 'formula link through a macro', markup: '$\\def\\h{\\href}\\h{javascript:HIT}{macro link}$' },
  { name: 'formula with markup', markup: '$<img src=x onerror=HIT>$' },
  { name: 'math fence with markup', markup: '```math\n</div><img src=x onerror=HIT>\n```' },
  { name: 'emoji shortcodes around markup', markup: '<a href="javascript:HIT">:rocket:</a> :<img src=x onerror=HIT>:' },
];

/** The vectors' documents: the isolated ones alone, the others in batches. */
const BATCH = 40;
function documents() {
  const rows = VECTORS.map((vector, index) => ({ ...vector, index }));
  const shared = rows.filter((row) => !row.isolate);
  const batches = [];
  for (let start = 0; start < shared.length; start += BATCH) batches.push(shared.slice(start, start + BATCH));
  return [...batches, ...rows.filter((row) => row.isolate).map((row) => [row])];
}

const block = ({ markup, index }) => `${markup.replaceAll('HIT', `ovHit(${index})`)}\n\nKept ${index}.\n`;
const documentFor = (rows) => `# Before\n\n${rows.map(block).join('\n')}\n<a id="ov-end"></a>\n\n## After\n\nThe end.\n`;

// Test scripts reach the document through the prototypes, as in the clobbering suite.
const PAGE = `
  const byId = (id) => Document.prototype.getElementById.call(document, id);
  const body = Object.getOwnPropertyDescriptor(Document.prototype, 'body').get.call(document);
  const renders = () => Number(body.dataset.renderCount || 0);`;

/** Markers that only the test sets: a script of the document would add hits, a reload would lose them. */
const ARM = `
  window.ovHit = (which) => { (window.ovHits ??= []).push(String(which)); };
  window.ovSamePage = true;
  const channel = window.webkit.messageHandlers.ov;
  channel.ovRecorded = [];
  if (!channel.ovWrapped) {
    channel.ovWrapped = true;
    const post = channel.postMessage.bind(channel);
    channel.postMessage = (message) => { if (window.ovRecording) channel.ovRecorded.push(message); return post(message); };
  }`;

const CLICKABLE = '#content a, #content area, #content button, #content input, #content summary, #content [onclick], #content [tabindex]';

describe('hostile documents', () => {
  let session;
  let browser;
  let fileManager;
  const file = path.join(temporaryFolder(), 'hostile.md');
  let tried = 0;
  const started = Date.now();

  async function start() {
    writeFileSync(file, '# Nothing hostile yet\n');
    session = await newSession([file], browser.env);
    await session.waitFor(`${PAGE} return renders() >= 1;`, { what: 'the first render' });
  }

  before(async () => {
    browser = await environmentWithRecordingBrowser();
    fileManager = await startRecordingFileManager(browser.env);
    await start();
  });

  after(async () => {
    await session?.close();
    fileManager?.stop();
    const seconds = ((Date.now() - started) / 1000).toFixed(1);
    console.log(`hostile documents: ${tried} vectors tried in ${seconds} s`);
  });

  for (const rows of documents()) {
    const names = rows.map((row) => row.name).join(', ');
    test(`nothing runs and nothing leaves the page: ${names}`, async () => {
      await session.execute(`${ARM} window.ovRecording = false;`);
      writeFileSync(file, documentFor(rows));
      const before = await session.execute(`${PAGE} return renders();`);
      await session.press(Key.F5);
      await session.waitFor(`${PAGE} return renders() > ${before};`, { what: 'the document to render', timeout: 20000 });
      // A refresh, if one got through, fires within its delay of a second.
      await new Promise((resolve) => setTimeout(resolve, rows.some((row) => row.isolate) ? 1500 : 300));

      await session.execute('window.ovRecording = true;');
      const targets = await session.findAll(CLICKABLE);
      for (const target of targets) {
        try {
          await session.click(target);
        } catch {
          // Hidden or covered: a click in the page still tries what the element does.
          await session.execute('arguments[0].click();', { 'element-6066-11e4-a52e-4f735466cecf': target }).catch(() => {});
        }
      }
      await new Promise((resolve) => setTimeout(resolve, 300));

      const state = await session.execute(`${PAGE}
        const channel = window.webkit.messageHandlers.ov;
        const content = byId('content');
        return {
          hits: window.ovHits ?? [],
          samePage: window.ovSamePage === true,
          page: location.href.split('#')[0],
          title: document.title,
          // The page hands a web link that asks for a new window to the desktop itself, and
          // asks the host where a local link leads.
          facilities: (channel.ovRecorded ?? []).map((message) => JSON.parse(message))
            .filter(({ op, args }) => op !== 'follow_link' && (op !== 'opener.open_url' || !/^https?:/.test(args.url))),
          kept: ${JSON.stringify(rows.map((row) => `Kept ${row.index}.`))}.filter((text) => !content.innerText.includes(text)),
          ends: content.innerText.includes('The end.') && content.querySelector('.viewer-message') === null,
          contents: [...byId('toc-list').querySelectorAll('*')].every((element) => element.localName === 'li'),
        };`);
      assert.deepEqual(state, {
        hits: [],
        samePage: true,
        page: 'app://localhost/index.html',
        title: 'hostile.md — Markdown Viewer',
        facilities: [],
        kept: [],
        ends: true,
        contents: true,
      });
      const foreign = browser.recorded().split('\n').filter((line) => line && !/^https?:\/\//.test(line));
      assert.deepEqual(foreign, []);
      // The links to /etc/passwd only select it in the file manager.
      assert.deepEqual(fileManager.shown().filter((line) => line !== 'ShowItems file:///etc/passwd'), []);
      tried += rows.length;
    });
  }
});
