// A minimal W3C WebDriver client over fetch for the benchmarks: one WebKitWebDriver per
// session, which launches the viewer with --automation. Unlike a test client it does not
// wait for the page after creating the session: a page busy rendering a large document
// would not answer for minutes, and the benchmark reads the page's own clocks anyway.

import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { readdirSync, readFileSync } from 'node:fs';
import net from 'node:net';

const SESSION_TIMEOUT_MS = 60000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

function childrenOf(parent) {
  const found = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      if (Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]) === parent) found.push(Number(entry));
    } catch {
      // Gone meanwhile.
    }
  }
  return found;
}

function kill(pid, signal) {
  try {
    process.kill(pid, signal);
  } catch {
    // Already gone.
  }
}

async function request(base, method, path, body, timeout) {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { 'content-type': 'application/json; charset=utf-8' },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(timeout),
  });
  const answer = await response.json().catch(() => ({ value: null }));
  if (!response.ok) throw new Error(`${method} ${path}: ${answer.value?.error ?? response.status}: ${answer.value?.message ?? ''}`);
  return answer.value;
}

export class Session {
  /**
   * Starts a driver and a session with `binary --automation ...files` in `env`. Answers the
   * session once the app runs; `beforeRequest` is the wall clock just before POST /session.
   */
  static async start(binary, files, env) {
    const port = await freePort();
    const driver = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], { env, stdio: ['ignore', 'ignore', 'pipe'] });
    const session = new Session(driver, `http://127.0.0.1:${port}`);
    try {
      for (let ready = false; !ready; await sleep(ready ? 0 : 20)) {
        ready = await request(session.base, 'GET', '/status', undefined, 1000).then((v) => v.ready, () => false);
        if (driver.exitCode !== null) throw new Error(`WebKitWebDriver exited: ${session.output}`);
      }
      session.beforeRequest = Date.now();
      const capabilities = { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args: ['--automation', ...files] } } };
      const created = await request(session.base, 'POST', '/session', { capabilities }, SESSION_TIMEOUT_MS);
      session.path = `/session/${created.sessionId}`;
      // Large answers and slow renders: asynchronous scripts may take minutes.
      await session.command('POST', '/timeouts', { script: 600000 });
      const [app] = childrenOf(driver.pid);
      if (app === undefined) throw new Error('the viewer process was not found under the driver');
      session.appPid = app;
      return session;
    } catch (error) {
      await session.close();
      throw error;
    }
  }

  constructor(driver, base) {
    this.driver = driver;
    this.base = base;
    this.output = '';
    driver.stderr.setEncoding('utf8').on('data', (chunk) => (this.output = (this.output + chunk).slice(-20000)));
    this.exited = once(driver, 'exit');
  }

  command(method, path, body, timeout = 30000) {
    return request(this.base, method, this.path + path, body, timeout);
  }

  /** Evaluates `expression` (it may await; `args` is in scope) in the page and answers its value. */
  async evaluate(expression, args = {}, timeout = 600000) {
    const script = `const done = arguments[arguments.length - 1];
      const args = arguments[0];
      (async () => (${expression}))().then((v) => done({ ok: v ?? null }), (e) => done({ err: String(e) }));`;
    const answer = await this.command('POST', '/execute/async', { script, args: [args] }, timeout);
    if (answer.err !== undefined) throw new Error(answer.err);
    return answer.ok;
  }

  /** Polls `expression` in the page until it is truthy. */
  async waitFor(expression, { timeout = 30000, what = expression } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(expression, {}, Math.max(1000, deadline - Date.now())).catch(() => null);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`timed out after ${timeout} ms waiting for ${what}\n${this.output}`);
      await sleep(50);
    }
  }

  /** Presses one key (a W3C key code) in the page. */
  async press(key) {
    const actions = [{ type: 'keyDown', value: key }, { type: 'keyUp', value: key }];
    await this.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
    await this.command('DELETE', '/actions');
  }

  /** Ends the session (the viewer exits), then the driver; kills whatever is left. */
  async close() {
    if (this.path) await this.command('DELETE', '', undefined, 10000).catch(() => {});
    for (const pid of childrenOf(this.driver.pid)) kill(pid, 'SIGKILL');
    if (this.driver.exitCode === null && this.driver.signalCode === null) {
      this.driver.kill('SIGTERM');
      await Promise.race([this.exited, sleep(3000)]);
      kill(this.driver.pid, 'SIGKILL');
    }
  }
}

export const F5 = '\uE035';
