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

/** The binary as /proc/<pid>/exe names it, to recognise the viewer's processes. */
export function binaryRealPath() {
  if (!existsSync(BINARY)) throw new Error(`the viewer binary is missing: ${BINARY} (set OV_BINARY)`);
  return realpathSync(BINARY);
}
