// Where the binary under test and the fixtures are; both can be set from the environment.

import { existsSync, realpathSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

export const BINARY = path.resolve(process.env.OV_BINARY ?? path.join(repository, 'build/ov-md-viewer'));
export const FIXTURES = path.resolve(process.env.OV_FIXTURES ?? path.join(repository, 'tests/fixtures'));

/** Absolute path of a document or image under tests/fixtures/e2e. */
export function fixture(name) {
  return path.join(FIXTURES, 'e2e', name);
}

/**
 * The running viewer as /proc/<pid>/exe names it, to recognise its processes: the launcher
 * becomes the window program beside it (exec, same process).
 */
export function binaryRealPath() {
  if (!existsSync(BINARY)) throw new Error(`the viewer binary is missing: ${BINARY} (set OV_BINARY)`);
  const launcher = realpathSync(BINARY);
  const windowProgram = path.join(path.dirname(launcher), 'ov-md-viewer-window');
  return existsSync(windowProgram) ? windowProgram : launcher;
}
