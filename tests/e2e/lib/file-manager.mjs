// The desktop's file manager as a test sees it: a stand-in (ov-fake-file-manager, built
// beside the viewer) that owns org.freedesktop.FileManager1 on the test's session bus and
// records every file it is asked to show, instead of showing it.

import { spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { BINARY } from './config.mjs';
import { onProcessExit, temporaryFolder } from './processes.mjs';

const HELPER = path.join(path.dirname(BINARY), 'ov-fake-file-manager');

/** Starts the stand-in on env's bus; answers {shown(), stop()}: shown() is every "Method uri" line. */
export function startRecordingFileManager(env) {
  const record = path.join(temporaryFolder('ov-file-manager-'), 'shown');
  const child = spawn(HELPER, [record], { env, stdio: ['ignore', 'pipe', 'inherit'] });
  const stopHook = onProcessExit(() => child.kill('SIGKILL'));
  const shown = () => (existsSync(record) ? readFileSync(record, 'utf8').split('\n').filter(Boolean) : []);
  const stop = () => {
    child.kill('SIGTERM');
    stopHook();
  };
  return new Promise((resolve, reject) => {
    let output = '';
    child.stdout.setEncoding('utf8').on('data', (chunk) => {
      output += chunk;
      if (output.includes('ready\n')) resolve({ shown, stop });
    });
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error(`the fake file manager exited with ${code}`)));
  });
}
