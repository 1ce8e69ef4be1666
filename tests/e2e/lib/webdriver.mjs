// A small W3C WebDriver client over fetch, driving the viewer through WebKitWebDriver.
// One driver per session: the driver hands its own environment to the app it launches,
// so every session can have its own settings folder.

import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { BINARY, binaryRealPath } from './config.mjs';
import { viewerEnvironment } from './environment.mjs';
import {
  childrenRunning,
  freePort,
  isAlive,
  killQuietly,
  onProcessExit,
  pollUntil,
  within,
} from './processes.mjs';

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
const REQUEST_TIMEOUT = 15000;
// Creating a session waits for the app; a launch without automation would make it hang.
// Generous, as a loaded machine or a large document on the command line slows the launch.
const SESSION_TIMEOUT = 60000;

/** W3C key codes of the non-printing keys the tests press. */
export const Key = Object.freeze({
  Shift: '\uE008',
  Control: '\uE009',
  Alt: '\uE00A',
  Escape: '\uE00C',
  Enter: '\uE007',
  F3: '\uE033',
  F5: '\uE035',
});

export class WebDriverError extends Error {
  constructor(method, path, error, message) {
    super(`${method} ${path}: ${error}: ${message}`);
    this.error = error;
  }
}

async function request(base, method, path, body, timeout = REQUEST_TIMEOUT) {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { 'content-type': 'application/json; charset=utf-8' },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(timeout),
  });
  const answer = await response.json().catch(() => ({ value: null }));
  if (!response.ok) {
    const value = answer.value ?? {};
    throw new WebDriverError(method, path, value.error ?? response.status, value.message ?? '');
  }
  return answer.value;
}

class Driver {
  constructor(child, port) {
    this.child = child;
    this.base = `http://127.0.0.1:${port}`;
    this.output = '';
    this.executable = binaryRealPath();
    child.stdout.setEncoding('utf8');
    child.stderr.setEncoding('utf8');
    // The app's standard error reaches the driver's; keep the tail for failure reports.
    const keep = (chunk) => {
      this.output = (this.output + chunk).slice(-20000);
    };
    child.stdout.on('data', keep);
    child.stderr.on('data', keep);
    this.exited = once(child, 'exit');
    this.dropExitHook = onProcessExit(() => this.killNow());
  }

  static async start(env) {
    const port = await freePort();
    const child = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
      env,
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    const driver = new Driver(child, port);
    try {
      await pollUntil(async () => (await request(driver.base, 'GET', '/status', undefined, 1000)).ready, {
        timeout: 10000,
        what: 'WebKitWebDriver to be ready',
      });
    } catch (error) {
      await driver.stop();
      throw error;
    }
    return driver;
  }

  appProcesses() {
    return childrenRunning(this.child.pid, this.executable);
  }

  killNow() {
    for (const pid of this.appProcesses()) killQuietly(pid);
    killQuietly(this.child.pid);
  }

  /** Ends the app (if the session left it running) and then the driver. */
  async stop() {
    const apps = this.appProcesses();
    for (const pid of apps) killQuietly(pid, 'SIGTERM');
    await pollUntil(() => apps.every((pid) => !isAlive(pid)), { timeout: 3000, what: 'the app to end' }).catch(
      () => apps.forEach((pid) => killQuietly(pid)),
    );
    if (this.child.exitCode === null && this.child.signalCode === null) {
      this.child.kill('SIGTERM');
      await within(this.exited, 3000);
      killQuietly(this.child.pid);
    }
    this.dropExitHook();
  }
}

export class ViewerSession {
  constructor(driver, id, { requestedAt, scriptTimeout } = {}) {
    this.driver = driver;
    this.path = `/session/${id}`;
    /** The wall clock (epoch ms) just before the session was requested. */
    this.requestedAt = requestedAt;
    // A script may run this long before the driver gives up on it; the request waits a little longer.
    this.scriptRequestTimeout = scriptTimeout === undefined ? undefined : scriptTimeout + 5000;
  }

  command(method, path, body, timeout) {
    return request(this.driver.base, method, this.path + path, body, timeout);
  }

  /** The id of the viewer process the driver launched (undefined once it has ended). */
  get appPid() {
    return this.driver.appProcesses()[0];
  }

  /** What the app and the driver wrote to standard error so far. */
  get output() {
    return this.driver.output;
  }

  /** Runs a function body in the page and answers its return value. */
  execute(script, ...args) {
    return this.command('POST', '/execute/sync', { script, args }, this.scriptRequestTimeout);
  }

  /** Runs a function body that calls its last argument with the answer. */
  executeAsync(script, ...args) {
    return this.command('POST', '/execute/async', { script, args }, this.scriptRequestTimeout);
  }

  /**
   * Evaluates `expression` in the page (it may use `args`) and settles it as a promise:
   * answers {ok: value} or {err: text}, the rejection turned into its text.
   */
  settle(expression, args = {}) {
    return this.executeAsync(
      `const done = arguments[arguments.length - 1];
       const args = arguments[0];
       Promise.resolve()
         .then(() => (${expression}))
         .then((v) => done({ ok: v === undefined ? null : v }), (e) => done({ err: String(e) }));`,
      args,
    );
  }

  /** Calls a host command through the page's bridge: {ok: answer} or {err: text}. */
  invoke(name, args = {}) {
    return this.settle('ovBridge.invoke(args.name, args.args)', { name, args });
  }

  /** Waits until `script` (a function body) answers something truthy, and answers that. */
  waitFor(script, { timeout = 10000, what = script } = {}) {
    return pollUntil(() => this.execute(script), { timeout, what });
  }

  renderCount() {
    return this.execute('return Number(document.body.dataset.renderCount || 0);');
  }

  /** Waits until the page has finished at least `count` renders. */
  waitForRender(count = 1, timeout = 15000) {
    return this.waitFor(`return Number(document.body.dataset.renderCount || 0) >= ${Number(count)};`, {
      timeout,
      what: `render number ${count}`,
    });
  }

  title() {
    return this.command('GET', '/title');
  }

  async find(selector) {
    const element = await this.command('POST', '/element', { using: 'css selector', value: selector });
    return element[ELEMENT];
  }

  async findAll(selector) {
    const elements = await this.command('POST', '/elements', { using: 'css selector', value: selector });
    return elements.map((element) => element[ELEMENT]);
  }

  click(element) {
    return this.command('POST', `/element/${element}/click`, {});
  }

  text(element) {
    return this.command('GET', `/element/${element}/text`);
  }

  attribute(element, name) {
    return this.command('GET', `/element/${element}/attribute/${encodeURIComponent(name)}`);
  }

  /** Presses the keys together (held in order, released in reverse), e.g. [Key.Control, 'f']. */
  async press(...keys) {
    const actions = [
      ...keys.map((value) => ({ type: 'keyDown', value })),
      ...[...keys].reverse().map((value) => ({ type: 'keyUp', value })),
    ];
    await this.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
    await this.command('DELETE', '/actions');
  }

  windowRect() {
    return this.command('GET', '/window/rect');
  }

  /** Deletes the session (the app closes its window and exits), then stops the driver. */
  async close() {
    try {
      await this.command('DELETE', '', undefined, 10000);
    } catch {
      // The window may be gone already; the driver's stop ends whatever is left.
    }
    await this.driver.stop();
  }
}

/**
 * Launches the viewer with `files` after --automation under its own driver and answers the
 * session once the page has started. `env` is from viewerEnvironment(); by default a fresh one.
 * Options: `waitForPage: false` answers as soon as the session exists (a page busy with a
 * large document would not answer for minutes); `scriptTimeout` (ms) lets page scripts run
 * longer than the driver's default of 30 s.
 */
export async function newSession(files = [], env, { waitForPage = true, scriptTimeout } = {}) {
  const driver = await Driver.start(env ?? (await viewerEnvironment()));
  try {
    const requestedAt = Date.now();
    const created = await request(
      driver.base,
      'POST',
      '/session',
      {
        capabilities: {
          alwaysMatch: { 'webkitgtk:browserOptions': { binary: BINARY, args: ['--automation', ...files] } },
        },
      },
      SESSION_TIMEOUT,
    );
    const session = new ViewerSession(driver, created.sessionId, { requestedAt, scriptTimeout });
    if (scriptTimeout !== undefined) await session.command('POST', '/timeouts', { script: scriptTimeout });
    if (!waitForPage) return session;
    // The page script has run once the bridge and the toolbar's wiring exist.
    await session.waitFor('return document.readyState === "complete" && typeof window.ovBridge === "object";', {
      what: 'the page to load',
    });
    return session;
  } catch (error) {
    const output = driver.output;
    await driver.stop();
    error.message += output ? `\n--- viewer output ---\n${output}` : '';
    throw error;
  }
}
