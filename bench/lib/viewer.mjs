// Launching the viewer for a measurement and reading the page's clocks. The session is the
// end-to-end tests' WebDriver client; only the environment differs: the benchmarks run in
// the X server and D-Bus session that run-all.sh provides.

import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { BINARY } from '../../tests/e2e/lib/config.mjs';
import { pollUntil, sleep } from '../../tests/e2e/lib/processes.mjs';
import { Key, newSession } from '../../tests/e2e/lib/webdriver.mjs';
import { bootToWallOffsetMs, processStartEpochMs } from './procfs.mjs';

export { BINARY, Key, sleep };

export const BENCH = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
export const OUT = path.join(BENCH, 'out');

// Large answers and slow renders: a page script may take minutes.
const SCRIPT_TIMEOUT_MS = 600000;

/**
 * The environment of one launch: the X server and D-Bus session the benchmark runs in
 * (run-all.sh provides both) and a fresh settings folder, removed when the process exits.
 */
export function viewerEnvironment() {
  if (!process.env.DISPLAY) throw new Error('no DISPLAY: run the benchmark under xvfb-run (see bench/README.md)');
  const configHome = mkdtempSync(path.join(os.tmpdir(), 'ov-bench-config-'));
  // The viewer adds what it shows to the recently used list: not the user's own.
  const dataHome = mkdtempSync(path.join(os.tmpdir(), 'ov-bench-data-'));
  process.on('exit', () => {
    rmSync(configHome, { recursive: true, force: true });
    rmSync(dataHome, { recursive: true, force: true });
  });
  return { ...process.env, XDG_CONFIG_HOME: configHome, XDG_DATA_HOME: dataHome, NO_AT_BRIDGE: '1' };
}

/**
 * Waits until the X server accepts clients. Xvfb resets when its last client leaves (the
 * previous viewer), and a viewer started during the reset fails with "cannot open display".
 */
export async function waitForDisplay(timeout = 5000) {
  for (const deadline = Date.now() + timeout; ; await sleep(20)) {
    try {
      execFileSync('xdotool', ['getdisplaygeometry'], { stdio: 'ignore' });
      return;
    } catch {
      if (Date.now() > deadline) throw new Error(`the X server ${process.env.DISPLAY} does not answer`);
    }
  }
}

/**
 * Starts the viewer under automation with these files and answers the session, the app's
 * pid, its exec time (wall clock, ms, from the process start time in /proc) and the wall
 * clock just before the session was requested. It does not wait for the page: one busy
 * with a large document would not answer for minutes, and the measurements read the
 * page's own clocks anyway.
 */
export async function launchSession(files = []) {
  const env = viewerEnvironment();
  await waitForDisplay();
  const session = await newSession(files, env, { waitForPage: false, scriptTimeout: SCRIPT_TIMEOUT_MS });
  const appPid = session.appPid;
  if (appPid === undefined) {
    await session.close();
    throw new Error(`the viewer process was not found under the driver\n${session.output}`);
  }
  const execEpochMs = processStartEpochMs(appPid, bootToWallOffsetMs());
  return { session, appPid, execEpochMs, beforeSession: session.requestedAt };
}

/** Evaluates `expression` (it may be a promise; `args` is in scope) in the page and answers its value. */
export async function evaluate(session, expression, args = {}) {
  const answer = await session.settle(expression, args);
  if (answer.err !== undefined) throw new Error(answer.err);
  return answer.ok;
}

/** Polls `expression` in the page until it is truthy, and answers its value. */
export function waitFor(session, expression, { timeout = 30000, what = expression } = {}) {
  return pollUntil(() => evaluate(session, expression), { timeout, what }).catch((error) => {
    error.message += `\n${session.output}`;
    throw error;
  });
}

/** Waits until the page has finished rendering its first document (a long one may take minutes). */
export function waitForFirstRender(session, timeout = 600000) {
  return waitFor(session, 'Number(document.body.dataset.renderCount || 0) >= 1', { timeout, what: 'the first render' });
}

/** The viewer on a document, its first render finished and its search bar open. */
export async function launchWithSearchOpen(file) {
  const { session } = await launchSession([file]);
  try {
    await waitForFirstRender(session);
    await evaluate(session, `document.querySelector('[data-action="openSearch"]').click()`);
    return session;
  } catch (error) {
    await session.close();
    throw error;
  }
}

/** The wall-clock time (epoch ms) of the page's DOMContentLoaded, once it has happened. */
export function domContentLoadedEpochMs(session) {
  return waitFor(
    session,
    `(() => {
       const navigation = performance.getEntriesByType('navigation')[0];
       return navigation && navigation.domContentLoadedEventStart > 0
         ? performance.timeOrigin + navigation.domContentLoadedEventStart
         : null;
     })()`,
    { what: 'DOMContentLoaded' },
  );
}

/** Writes the results as bench/out/<name>.json and says where. */
export function saveResults(name, results) {
  mkdirSync(OUT, { recursive: true });
  const file = path.join(OUT, `${name}.json`);
  writeFileSync(file, JSON.stringify(results, null, 2) + '\n');
  console.log(`results written to ${path.relative(process.cwd(), file) || file}`);
}

export const round = (value, digits = 0) => Number(value.toFixed(digits));
