// Crash safety of the two per-user files: the viewer is killed with SIGKILL at random moments
// while its settings change and its window moves, and after every kill settings.json and
// .window-state.json must still parse and hold either the old or the new values.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" node bench/kill-trials.mjs [TRIALS]
//
// TRIALS defaults to 1000 (OV_KILL_TRIALS works too). Figures go to bench/out/kill-trials.json.

import { execFile, spawn } from 'node:child_process';
import { once } from 'node:events';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { BINARY } from '../tests/e2e/lib/config.mjs';

const run = promisify(execFile);
const here = path.dirname(fileURLToPath(import.meta.url));
const FOLDER = 'cz.ovmdviewer.Viewer';
const STATE_MEMBERS = ['width', 'height', 'x', 'y', 'prev_x', 'prev_y', 'maximized', 'visible', 'decorated', 'fullscreen'];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const randomInt = (below) => Math.floor(Math.random() * below);

/** The settings file's rule: an object; the page's keys, where present, of their kinds. */
function settingsProblem(text, allowed) {
  let value;
  try {
    value = JSON.parse(text);
  } catch (error) {
    return `settings.json does not parse: ${error.message}`;
  }
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return 'settings.json is not an object';
  for (const [key, seen] of Object.entries(allowed)) {
    if (key in value && !seen.has(JSON.stringify(value[key]))) {
      return `settings.json holds ${key} = ${JSON.stringify(value[key])}, neither an old nor a new value`;
    }
  }
  return null;
}

/** The window state file's rule: one entry "main" with the ten members, at an old or a new place. */
function windowStateProblem(text, places) {
  let value;
  try {
    value = JSON.parse(text);
  } catch (error) {
    return `.window-state.json does not parse: ${error.message}`;
  }
  const entry = value?.main;
  if (!entry || JSON.stringify(Object.keys(entry)) !== JSON.stringify(STATE_MEMBERS)) {
    return `.window-state.json lacks a whole entry: ${text}`;
  }
  if (!places.has(`${entry.x},${entry.y}`)) return `.window-state.json holds the place ${entry.x},${entry.y}, never taken`;
  return null;
}

/**
 * Runs `trials` kill trials against one settings folder and answers the figures. `env` is
 * the viewer's environment (DISPLAY, the session bus); `log` gets one line per problem.
 */
export async function runKillTrials({ trials, env, log = () => {}, document }) {
  const configHome = mkdtempSync(path.join(os.tmpdir(), 'ov-kill-config-'));
  const folder = path.join(configHome, FOLDER);
  const settingsPath = path.join(folder, 'settings.json');
  const statePath = path.join(folder, '.window-state.json');
  const viewerEnv = { ...env, XDG_CONFIG_HOME: configHome, NO_AT_BRIDGE: '1' };
  const xdotool = async (...args) => (await run('xdotool', args, { env: viewerEnv, timeout: 10000 })).stdout.trim();
  const figures = { trials: 0, filesChecked: 0, damagedFiles: 0, killedDuringQuit: 0, cleanExits: 0, temporaryFilesLeft: 0, problems: [] };
  // Every value a key held in a file or was given by a trial, as JSON text.
  const allowed = { darkMode: new Set(['true', 'false']), zoomLevel: new Set(['1', '1.0']), tocVisible: new Set(['true', 'false']) };
  const places = new Set();

  try {
    for (let trial = 0; trial < trials; trial += 1) {
      figures.trials += 1;
      const child = spawn(BINARY, [document], { env: viewerEnv, stdio: 'ignore' });
      const exited = once(child, 'exit');
      let window;
      try {
        // The title names the document once the page has read its settings and loaded it.
        for (let tries = 0; !window && tries < 300; tries += 1) {
          window = (await xdotool('search', '--onlyvisible', '--pid', String(child.pid), '--name', '— Markdown Viewer$').catch(() => ''))
            .split('\n')
            .filter(Boolean)[0];
          if (!window) await sleep(50);
        }
        if (!window) throw new Error('the viewer window did not appear');
        const [, x0, y0] = (await xdotool('getwindowgeometry', window)).match(/Position: (-?\d+),(-?\d+)/);
        places.add(`${x0},${y0}`);
        let zoom = (() => {
          try {
            return JSON.parse(readFileSync(settingsPath, 'utf8')).zoomLevel ?? 1;
          } catch {
            return 1;
          }
        })();

        // A few changes with short random pauses; the kill comes at a random moment in them,
        // or while the viewer quits.
        const steps = 1 + randomInt(6);
        const quitting = Math.random() < 0.4;
        const killAfter = randomInt(steps + 1);
        await xdotool('windowfocus', '--sync', window).catch(() => {});
        for (let step = 0; step < steps; step += 1) {
          if (step === killAfter && !quitting) break;
          const kind = randomInt(3);
          if (kind === 0) {
            await xdotool('key', 'ctrl+d');
          } else if (kind === 1) {
            const up = zoom < 2.9 && Math.random() < 0.7;
            zoom = Math.round((zoom + (up ? 0.1 : -0.1)) * 10) / 10;
            zoom = Math.min(3, Math.max(0.5, zoom));
            allowed.zoomLevel.add(JSON.stringify(zoom));
            await xdotool('key', up ? 'ctrl+plus' : 'ctrl+minus');
          } else {
            const x = 20 * randomInt(20);
            const y = 20 * randomInt(10);
            places.add(`${x},${y}`);
            await xdotool('windowmove', window, String(x), String(y));
          }
          await sleep(randomInt(150));
        }
        if (quitting) {
          await xdotool('key', 'ctrl+q').catch(() => {});
          await sleep(randomInt(400));
          figures.killedDuringQuit += 1;
        }
      } catch (error) {
        log(`trial ${trial}: ${error.message}`);
        figures.problems.push(`trial ${trial}: ${error.message}`);
      }
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
      const [code] = await exited;
      if (code === 0) figures.cleanExits += 1;

      for (const [file, problem] of [
        [settingsPath, (text) => settingsProblem(text, allowed)],
        [statePath, (text) => windowStateProblem(text, places)],
      ]) {
        let text;
        try {
          text = readFileSync(file, 'utf8');
        } catch {
          continue; // not written yet
        }
        figures.filesChecked += 1;
        const found = problem(text);
        if (found) {
          figures.damagedFiles += 1;
          figures.problems.push(`trial ${trial}: ${found}`);
          log(`trial ${trial}: ${found}`);
          // Start the next trial from a good file, so one fault is not counted again.
          writeFileSync(file, file === settingsPath ? '{}' : '');
          if (file === statePath) rmSync(file, { force: true });
        }
      }
    }
    figures.temporaryFilesLeft = existsSync(folder) ? readdirSync(folder).filter((name) => name.includes('.tmp-')).length : 0;
  } finally {
    rmSync(configHome, { recursive: true, force: true });
  }
  return figures;
}

async function main() {
  if (!process.env.DISPLAY) throw new Error('no DISPLAY: run under xvfb-run (see the head of this file)');
  const trials = Number(process.argv[2] ?? process.env.OV_KILL_TRIALS ?? 1000);
  const documents = mkdtempSync(path.join(os.tmpdir(), 'ov-kill-docs-'));
  const document = path.join(documents, 'kill.md');
  writeFileSync(document, '# Kill trials\n\nA short page whose settings change while the viewer is killed.\n');
  const started = Date.now();
  try {
    const figures = await runKillTrials({ trials, env: process.env, document, log: (line) => console.log(line) });
    figures.seconds = Math.round((Date.now() - started) / 1000);
    console.log(
      `${figures.trials} trials in ${figures.seconds} s: ${figures.damagedFiles} damaged files, ` +
        `${figures.filesChecked} files checked, ${figures.killedDuringQuit} killed while quitting, ${figures.cleanExits} clean exits, ` +
        `${figures.temporaryFilesLeft} temporary files left, ${figures.problems.length} problems`,
    );
    mkdirSync(path.join(here, 'out'), { recursive: true });
    writeFileSync(path.join(here, 'out', 'kill-trials.json'), JSON.stringify(figures, null, 2));
    process.exitCode = figures.damagedFiles === 0 ? 0 : 1;
  } finally {
    rmSync(documents, { recursive: true, force: true });
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) await main();
