// Takes the README's screenshots from the real viewer showing docs/sample.md: its web view
// as WebDriver's screenshot command captures it, saved as PNG files under docs/.
// Run through scripts/screenshots.sh, which provides the X display and the session bus.

import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { sleep } from '../tests/e2e/lib/processes.mjs';
import { Key, newSession } from '../tests/e2e/lib/webdriver.mjs';

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const docs = path.join(repository, 'docs');

const session = await newSession([path.join(docs, 'sample.md')]);
try {
  await session.waitForRender(1, 60000);
  const settle = () => sleep(1500); // diagrams restyle after theme changes
  const scrollTo = (heading) =>
    session.execute(
      `const h = [...document.querySelectorAll('#content h2')].find((e) => e.textContent === arguments[0]);
       h.scrollIntoView({ block: 'start' });
       window.scrollBy(0, -parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--toolbar-h')) - 8);`,
      heading,
    );
  const shoot = async (name) => {
    const file = path.join(docs, `screenshot-${name}.png`);
    writeFileSync(file, Buffer.from(await session.command('GET', '/screenshot'), 'base64'));
    console.log(`wrote ${path.relative(repository, file)}`);
  };

  await scrollTo('Code');
  await settle();
  await shoot('light-code');

  await scrollTo('Diagrams');
  await settle();
  await shoot('diagram');

  await scrollTo('Written for GitHub');
  await settle();
  await shoot('github');

  await session.press(Key.Control, 'd');
  await session.press(Key.Control, 't');
  await session.execute('document.scrollingElement.scrollTop = 0; document.getElementById("content").scrollTop = 0;');
  await settle();
  await shoot('dark-contents');
} finally {
  await session.close();
}
