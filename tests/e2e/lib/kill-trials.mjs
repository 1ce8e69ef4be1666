// Crash safety of the two per-user files: the viewer is killed with SIGKILL at random moments
// while its settings change and its window moves, and after every kill settings.json and
// .window-state.json must still parse and hold either the old or the new values.
//
// The trials themselves; bench/kill-trials.mjs runs a thousand of them, the e2e test a few.

import { execFile, spawn } from 'node:child_process';
import { once } from 'node:events';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { BINARY } from './config.mjs';
import { ZOOM_MAX, ZOOM_MIN } from '../../../page/src/settings.js';

const run = promisify(execFile);
const FOLDER = 'cz.ovmdviewer.Viewer';
const STATE_MEMBERS = ['width', 'height', 'x', 'y', 'prev_x', 'prev_y', 'maximized', 'visible', 'decorated', 'fullscreen'];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const randomInt = (below) => Math.floor(Math.random() * below);

/**
 * The settings file's rule: an object that keeps every key it held before, each holding a
 * value the page can write.
 */
function settingsProblem(text, allowed, keysHeld) {
  let value;
  try {
    value = JSON.parse(text);
  } catch (error) {
    return `settings.json does not parse: ${error.message}`;
  }
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return 'settings.json is not an object';
  for (const key of keysHeld) {
    if (!(key in value)) return `settings.json lost ${key}`;
  }
  for (const key of Object.keys(value)) keysHeld.add(key);
  for (const [key, seen] of Object.entries(allowed)) {
    if (key in value && !seen.has(JSON.stringify(value[key]))) {
      return `settings.json holds ${key} = ${JSON.stringify(value[key])}, a value the page never writes`;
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
  // Every value the page can write, as JSON text. Zoom is any tenth within its bounds: a key
  // press that never reached the window would make a value predicted here wrong, while a
  // torn or mixed write shows as text that does not parse or as a lost key.
  const zoomLevels = new Set();
  for (let tenths = Math.round(ZOOM_MIN * 10); tenths <= Math.round(ZOOM_MAX * 10); tenths += 1) {
    zoomLevels.add(JSON.stringify(tenths / 10));
  }
  const allowed = { darkMode: new Set(['true', 'false']), zoomLevel: zoomLevels, tocVisible: new Set(['true', 'false']) };
  const keysHeld = new Set();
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
            zoom = Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, zoom));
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
        [settingsPath, (text) => settingsProblem(text, allowed, keysHeld)],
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
          if (file === settingsPath) keysHeld.clear();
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
