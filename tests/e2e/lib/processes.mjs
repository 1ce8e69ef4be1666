// Process bookkeeping shared by the harness: polling, free ports, temporary folders
// and a last-resort clean-up that runs even when a test fails half way.

import { mkdtempSync, readdirSync, readFileSync, readlinkSync, rmSync } from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

const exitHooks = new Set();

/** Runs `hook` (synchronously) when this test process exits, unless it is dropped first. */
export function onProcessExit(hook) {
  exitHooks.add(hook);
  return () => exitHooks.delete(hook);
}

process.on('exit', () => {
  for (const hook of exitHooks) {
    try {
      hook();
    } catch {
      // Best effort: the process is ending anyway.
    }
  }
});

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export const TIMED_OUT = Symbol('timed out');

/** Settles like `promise`, or with TIMED_OUT after `ms`; leaves no timer behind. */
export async function within(promise, ms) {
  let timer;
  const timeout = new Promise((resolve) => {
    timer = setTimeout(() => resolve(TIMED_OUT), ms);
  });
  try {
    return await Promise.race([promise, timeout]);
  } finally {
    clearTimeout(timer);
  }
}

/**
 * Calls `probe` until it returns something other than undefined/false, and returns that.
 * Errors thrown by the probe count as "not yet"; the last one is reported on timeout.
 */
export async function pollUntil(probe, { timeout = 10000, interval = 50, what = 'a condition' } = {}) {
  const deadline = Date.now() + timeout;
  let lastError;
  for (;;) {
    try {
      const value = await probe();
      if (value !== undefined && value !== false && value !== null) return value;
    } catch (error) {
      lastError = error;
    }
    if (Date.now() > deadline) {
      const cause = lastError ? ` (last error: ${lastError.message ?? lastError})` : '';
      throw new Error(`timed out after ${timeout} ms waiting for ${what}${cause}`);
    }
    await sleep(interval);
  }
}

/** A TCP port that was free a moment ago on 127.0.0.1. */
export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

/** A fresh temporary folder, removed when the test process exits. */
export function temporaryFolder(prefix = 'ov-e2e-') {
  const folder = mkdtempSync(path.join(os.tmpdir(), prefix));
  onProcessExit(() => rmSync(folder, { recursive: true, force: true }));
  return folder;
}

function parentOf(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  // The command name may hold spaces and parentheses; the fields after its last ")" are fixed.
  return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
}

function executableOf(pid) {
  // A binary rebuilt while it runs reads "<path> (deleted)".
  return readlinkSync(`/proc/${pid}/exe`).replace(/ \(deleted\)$/, '');
}

/** Ids of the direct children of `parent` that run `executable`. */
export function childrenRunning(parent, executable) {
  const found = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (parentOf(entry) === parent && executableOf(entry) === executable) found.push(Number(entry));
    } catch {
      // Gone meanwhile, or not ours to inspect.
    }
  }
  return found;
}

/** Whether a process with this id still exists (a zombie counts as gone). */
export function isAlive(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2)[0] !== 'Z';
  } catch {
    return false;
  }
}

export function killQuietly(pid, signal = 'SIGKILL') {
  try {
    process.kill(pid, signal);
  } catch {
    // Already gone.
  }
}
