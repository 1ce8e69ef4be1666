// The environment a viewer under test runs in: its own settings folder, and an X display
// and a D-Bus session bus private to this test file. Test files may run side by side: on a
// shared display they would take the keyboard focus from each other, and on a shared bus a
// launch could hand its file to another file's viewer.

import { spawn } from 'node:child_process';
import { onProcessExit, temporaryFolder } from './processes.mjs';

let busAddress;
let display;

function startDisplay() {
  return new Promise((resolve, reject) => {
    // The server picks a free display number and writes it to descriptor 3. It must not
    // reset when the last viewer disconnects, or the next launch finds no display.
    const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp', '-noreset'], {
      stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
    });
    onProcessExit(() => server.kill('SIGKILL'));
    let output = '';
    const channel = server.stdio[3];
    channel.setEncoding('utf8');
    channel.on('data', (chunk) => {
      output += chunk;
      if (!output.includes('\n')) return;
      server.unref();
      channel.destroy();
      resolve(`:${output.trim()}`);
    });
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`Xvfb exited with ${code} before it was ready`)));
  });
}

/** The DISPLAY of this test file's X server, started on first use. */
export async function testDisplay() {
  display ??= startDisplay();
  return display;
}

function startBus() {
  return new Promise((resolve, reject) => {
    const daemon = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], {
      stdio: ['ignore', 'pipe', 'ignore'],
    });
    onProcessExit(() => daemon.kill('SIGKILL'));
    let output = '';
    daemon.stdout.setEncoding('utf8');
    daemon.stdout.on('data', (chunk) => {
      output += chunk;
      const newline = output.indexOf('\n');
      if (newline < 0) return;
      // From here on the bus must not keep the test process alive; it ends with it.
      daemon.unref();
      daemon.stdout.destroy();
      resolve(output.slice(0, newline).trim());
    });
    daemon.on('error', reject);
    daemon.on('exit', (code) => reject(new Error(`dbus-daemon exited with ${code} before it was ready`)));
  });
}

/** The address of this test file's session bus, started on first use. */
export async function sessionBus() {
  busAddress ??= startBus();
  return busAddress;
}

/**
 * Environment variables for a viewer launch: a fresh XDG_CONFIG_HOME (unless one is given,
 * for a test that checks what an earlier launch left there), a fresh XDG_DATA_HOME (the
 * viewer adds every shown document to the recently used list there, which must not be the
 * tester's own) and the private session bus.
 */
export async function viewerEnvironment({ configHome = temporaryFolder('ov-config-'), extra = {} } = {}) {
  return {
    ...process.env,
    XDG_CONFIG_HOME: configHome,
    XDG_DATA_HOME: temporaryFolder('ov-data-'),
    DISPLAY: await testDisplay(),
    DBUS_SESSION_BUS_ADDRESS: await sessionBus(),
    NO_AT_BRIDGE: '1',
    ...extra,
  };
}
