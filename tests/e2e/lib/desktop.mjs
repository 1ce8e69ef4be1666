// The viewer launched directly, as a person launches it (no automation), observed from
// outside through the X server with xdotool: window titles, real key presses, exit status.

import { execFile, spawn } from 'node:child_process';
import { once } from 'node:events';
import { promisify } from 'node:util';
import { BINARY } from './config.mjs';
import { testDisplay } from './environment.mjs';
import { killQuietly, onProcessExit, pollUntil, TIMED_OUT, within } from './processes.mjs';

const run = promisify(execFile);

/** Runs xdotool and answers its standard output without the final newline. */
export async function xdotool(...args) {
  const env = { ...process.env, DISPLAY: await testDisplay() };
  const { stdout } = await run('xdotool', args, { timeout: 10000, env });
  return stdout.trim();
}

/** Focuses the window (real input focus, which GTK needs) and types the keys, e.g. 'ctrl+q'. */
export async function pressIn(window, ...keys) {
  await xdotool('windowfocus', '--sync', window);
  for (const key of keys) await xdotool('key', '--delay', '60', key);
}

/** Visible windows whose name matches the (POSIX extended) pattern, optionally of one process. */
export async function findWindows(pattern, pid) {
  const args = ['search', '--onlyvisible'];
  if (pid !== undefined) args.push('--all', '--pid', String(pid));
  args.push('--name', pattern);
  try {
    return (await xdotool(...args)).split('\n').filter(Boolean);
  } catch {
    return []; // xdotool fails when nothing matches
  }
}

export function windowName(window) {
  return xdotool('getwindowname', window);
}

export class DirectViewer {
  constructor(args, env, { cwd } = {}) {
    this.child = spawn(BINARY, args, { env, cwd, stdio: ['ignore', 'pipe', 'pipe'] });
    this.output = '';
    const keep = (chunk) => {
      this.output = (this.output + chunk).slice(-20000);
    };
    this.child.stdout.setEncoding('utf8').on('data', keep);
    this.child.stderr.setEncoding('utf8').on('data', keep);
    this.exit = once(this.child, 'exit').then(([code, signal]) => ({ code, signal }));
    this.dropExitHook = onProcessExit(() => killQuietly(this.child.pid));
  }

  get pid() {
    return this.child.pid;
  }

  /** Waits for the process to end and answers {code, signal}. */
  async exited(timeout = 10000) {
    const result = await within(this.exit, timeout);
    if (result === TIMED_OUT) throw new Error(`the viewer did not exit within ${timeout} ms\n${this.output}`);
    this.dropExitHook();
    return result;
  }

  /** The viewer's main window once it is shown, titled as the pattern says. */
  async mainWindow(pattern = '^Markdown Viewer$', timeout = 15000) {
    try {
      return await pollUntil(async () => (await findWindows(pattern, this.pid))[0], {
        timeout,
        what: `a window named ${pattern} of process ${this.pid}`,
      });
    } catch (error) {
      const { exitCode, signalCode } = this.child;
      error.message += `\nprocess exit code ${exitCode}, signal ${signalCode}; output:\n${this.output}`;
      throw error;
    }
  }

  /** Waits until the window's title is exactly `title`. */
  waitForTitle(window, title, timeout = 15000) {
    return pollUntil(async () => (await windowName(window)) === title, {
      timeout,
      what: `the window title "${title}"`,
    });
  }

  /** Ends the process if a test left it running. */
  async stop() {
    if (this.child.exitCode === null && this.child.signalCode === null) {
      this.child.kill('SIGTERM');
      await within(this.exit, 3000);
      killQuietly(this.child.pid);
    }
    this.dropExitHook();
  }
}

/**
 * Launches the viewer binary with these arguments and environment (from viewerEnvironment),
 * optionally in another working folder (`{ cwd }`).
 */
export function launchViewer(args, env, options) {
  return new DirectViewer(args, env, options);
}
