// Keyboard shortcuts on a Mac and elsewhere.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { keyAction } from '../../page/src/keys.js';

const press = (spec) => {
  // "Ctrl+Shift+F" -> {key: "F", ctrlKey: true, shiftKey: true}; "Ctrl++" -> key "+".
  const parts = spec === '+' ? ['+'] : spec.split(/\+(?!$)/);
  const key = parts.pop();
  return {
    key,
    ctrlKey: parts.includes('Ctrl'),
    metaKey: parts.includes('Cmd'),
    shiftKey: parts.includes('Shift'),
    altKey: parts.includes('Alt'),
  };
};

// [keys, action on a Mac, action elsewhere]
const cases = [
  ['Escape', 'escape', 'escape'],
  ['Ctrl+Shift+Alt+Escape', 'escape', 'escape'],
  ['Cmd+Escape', 'escape', 'escape'],
  ['Ctrl+f', 'openSearch', 'openSearch'],
  ['Ctrl+F', 'openSearch', 'openSearch'],
  ['Cmd+f', 'openSearch', null],
  ['Ctrl+Shift+F', null, null],
  ['Cmd+Shift+F', null, null],
  ['f', null, null],
  ['Alt+f', null, null],
  ['Ctrl+p', 'print', 'print'],
  ['Ctrl+Shift+P', null, null],
  ['Cmd+e', 'exportPdf', null],
  ['Ctrl+e', 'exportPdf', 'exportPdf'],
  ['Cmd+Shift+E', null, null],
  ['Ctrl+d', 'toggleDarkMode', 'toggleDarkMode'],
  ['Cmd+Shift+D', null, null],
  ['Ctrl+t', 'toggleToc', 'toggleToc'],
  ['Cmd+Shift+T', null, null],
  ['F5', 'reload', 'reload'],
  ['Shift+F5', 'reload', 'reload'],
  ['Ctrl+r', 'reload', 'reload'],
  ['Cmd+R', 'reload', null],
  ['Cmd+Shift+R', null, null],
  ['Ctrl+Shift+R', null, null],
  ['F3', 'searchNext', 'searchNext'],
  ['Shift+F3', 'searchPrev', 'searchPrev'],
  ['Ctrl+F3', 'searchNext', 'searchNext'],
  ['Cmd+g', 'searchNext', null],
  ['Ctrl+g', 'searchNext', null],
  ['Cmd+Shift+G', 'searchPrev', null],
  ['Cmd+G', 'searchPrev', null],
  ['g', null, null],
  ['Ctrl++', 'zoomIn', 'zoomIn'],
  ['Ctrl+Shift++', 'zoomIn', 'zoomIn'],
  ['Cmd+=', 'zoomIn', null],
  ['Ctrl+=', 'zoomIn', 'zoomIn'],
  ['Ctrl+-', 'zoomOut', 'zoomOut'],
  ['Ctrl+Shift+-', 'zoomOut', 'zoomOut'],
  ['Cmd+-', 'zoomOut', null],
  ['Ctrl+0', 'zoomReset', 'zoomReset'],
  ['Ctrl+Shift+0', 'zoomReset', 'zoomReset'],
  ['+', null, null],
  ['-', null, null],
  ['0', null, null],
  ['Enter', null, null],
  ['Ctrl+a', null, null],
  ['Ctrl+o', 'openDocument', 'openDocument'],
  ['Ctrl+O', 'openDocument', 'openDocument'],
  ['Cmd+o', 'openDocument', null],
  ['Ctrl+Shift+O', null, null],
  ['Alt+ArrowLeft', 'goBack', 'goBack'],
  ['Alt+ArrowRight', 'goForward', 'goForward'],
  ['ArrowLeft', null, null],
  ['Ctrl+Alt+ArrowLeft', null, null],
  ['Alt+Shift+ArrowRight', null, null],
  ['Cmd+Alt+ArrowLeft', null, null],
];

for (const [isMac, column, system] of [[true, 1, 'a Mac'], [false, 2, 'elsewhere']]) {
  test(`key table on ${system}`, () => {
    for (const row of cases) {
      assert.equal(keyAction(press(row[0]), isMac), row[column], `${row[0]} on ${system}`);
    }
  });
}
