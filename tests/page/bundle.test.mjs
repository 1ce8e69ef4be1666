// The page sources bundle into the served main.js, and the bundle installs the
// key handler at once and defers the rest to DOMContentLoaded.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';
import * as esbuild from 'esbuild';

const entry = fileURLToPath(new URL('../../page/src/main.js', import.meta.url));

async function bundle() {
  const result = await esbuild.build({
    entryPoints: [entry],
    bundle: true,
    format: 'iife',
    target: 'es2020',
    write: false,
    logLevel: 'silent',
  });
  assert.deepEqual(result.errors, []);
  assert.deepEqual(result.warnings, []);
  return result.outputFiles[0].text;
}

test('main.js bundles as the served script and starts by installing two listeners', async () => {
  const code = await bundle();
  const listeners = [];
  const bridgeCalls = [];
  const context = vm.createContext({
    console,
    navigator: { platform: 'Linux x86_64' },
    document: { addEventListener: (type) => listeners.push(type) },
    window: {
      ovBridge: {
        invoke: async (name) => bridgeCalls.push(name),
        window: { current: () => ({ label: 'main' }) },
      },
    },
  });
  vm.runInContext(code, context);
  assert.deepEqual(listeners, ['keydown', 'DOMContentLoaded']);
  assert.deepEqual(bridgeCalls, [], 'nothing is asked of the host before start-up');
});
