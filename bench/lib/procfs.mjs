// What the kernel knows about the viewer's processes: their tree, start times and memory.

import { readdirSync, readFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';

const CLOCK_TICKS = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim());

/** The fields of /proc/<pid>/stat after the command name; index 0 is field 3 (state). */
function statFields(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  return { name: stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')), fields: stat.slice(stat.lastIndexOf(')') + 2).split(' ') };
}

/** The process and all its descendants, as [{pid, name}], the process first. */
export function processTree(root) {
  const children = new Map();
  const names = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const { name, fields } = statFields(entry);
      if (fields[0] === 'Z') continue;
      const parent = Number(fields[1]);
      names.set(Number(entry), name);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // Gone meanwhile.
    }
  }
  const tree = [];
  const visit = (pid) => {
    tree.push({ pid, name: names.get(pid) ?? '?' });
    for (const child of children.get(pid) ?? []) visit(child);
  };
  visit(root);
  return tree;
}

/**
 * Offset from the boot-time clock (which /proc/uptime and the process start times count)
 * to the wall clock, in ms. /proc/stat's btime is whole seconds, too coarse here, so the
 * offset is taken at the moment /proc/uptime ticks over to its next hundredth.
 */
export function bootToWallOffsetMs() {
  const uptime = () => readFileSync('/proc/uptime', 'utf8').split(' ')[0];
  const first = uptime();
  let now;
  let current;
  do {
    current = uptime();
    now = Date.now();
  } while (current === first);
  return now - Number(current) * 1000;
}

/** The wall-clock time (epoch ms) at which the process was started (field 22 of stat). */
export function processStartEpochMs(pid, offsetMs = bootToWallOffsetMs()) {
  const ticks = Number(statFields(pid).fields[19]);
  return (ticks / CLOCK_TICKS) * 1000 + offsetMs;
}

/** The kB value of a "Name:   123 kB" line, or 0 when the line is missing. */
function kilobytes(text, name) {
  const match = text.match(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm'));
  return match ? Number(match[1]) : 0;
}

/** Memory of one process in kB: resident, proportional share, peak resident. */
export function processMemory(pid) {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  let pss = 0;
  try {
    pss = kilobytes(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'), 'Pss');
  } catch {
    // Not readable (another user's process): the sum then lacks it.
  }
  return { rss: kilobytes(status, 'VmRSS'), pss, hwm: kilobytes(status, 'VmHWM') };
}

/** Per-process memory of the tree and its sums (kB). */
export function treeMemory(root) {
  const processes = [];
  for (const { pid, name } of processTree(root)) {
    try {
      processes.push({ pid, name, ...processMemory(pid) });
    } catch {
      // Ended meanwhile.
    }
  }
  const sum = (key) => processes.reduce((total, process) => total + process[key], 0);
  return { processes, rss: sum('rss'), pss: sum('pss') };
}

/**
 * Processor time (user and system, ms) that a process has used in all its threads, and
 * that its main thread has used alone (the thread whose id is the process's).
 */
export function processCpuMs(pid) {
  const used = (fields) => ((Number(fields[11]) + Number(fields[12])) / CLOCK_TICKS) * 1000;
  const main = readFileSync(`/proc/${pid}/task/${pid}/stat`, 'utf8');
  return { all: used(statFields(pid).fields), main: used(main.slice(main.lastIndexOf(')') + 2).split(' ')) };
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

export const MiB = (kB) => kB / 1024;
