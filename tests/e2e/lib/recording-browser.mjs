// A desktop whose handler for web (and other) addresses is a script that appends the address
// it is given to a file, so a test sees what was handed to the system instead of the network.

import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { viewerEnvironment } from './environment.mjs';
import { temporaryFolder } from './processes.mjs';

const SCHEMES = ['http', 'https', 'mailto', 'tel', 'javascript', 'vbscript', 'data', 'file', 'ftp', 'app', 'asset'];

/** Answers {env, opened, recorded()}: recorded() is every address the handler got, in order. */
export async function environmentWithRecordingBrowser() {
  const home = temporaryFolder();
  const opened = path.join(home, 'opened-urls');
  const browser = path.join(home, 'record-url');
  writeFileSync(browser, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\n`);
  chmodSync(browser, 0o755);
  const config = path.join(home, 'config');
  const applications = path.join(home, 'data', 'applications');
  mkdirSync(config);
  mkdirSync(applications, { recursive: true });
  const types = SCHEMES.map((scheme) => `x-scheme-handler/${scheme}`);
  writeFileSync(
    path.join(applications, 'ov-recording-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=Recording browser\nExec=${browser} %u\n` +
      `MimeType=${types.join(';')};\n`,
  );
  writeFileSync(
    path.join(config, 'mimeapps.list'),
    `[Default Applications]\n${types.map((type) => `${type}=ov-recording-browser.desktop\n`).join('')}`,
  );
  const env = await viewerEnvironment({ configHome: config, extra: { XDG_DATA_HOME: path.join(home, 'data') } });
  const recorded = () => (existsSync(opened) ? readFileSync(opened, 'utf8') : '');
  return { env, opened, recorded };
}
