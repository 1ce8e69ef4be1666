// The action table, the menu table, and the toolbar's references to actions.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { actions, menuAction, menuActions } from '../../page/src/actions.js';

test('the action table has the fifteen actions', () => {
  assert.deepEqual(Object.keys(actions).sort(), [
    'escape', 'exportPdf', 'goBack', 'goForward', 'openDocument', 'openSearch', 'print', 'reload',
    'searchNext', 'searchPrev', 'toggleDarkMode', 'toggleToc', 'zoomIn', 'zoomOut', 'zoomReset',
  ]);
  for (const [name, action] of Object.entries(actions)) assert.equal(typeof action, 'function', name);
});

test('menu item ids map to their actions; unknown ids to nothing', () => {
  const cases = [
    ['reload', 'reload'],
    ['print', 'print'],
    ['export-pdf', 'exportPdf'],
    ['search-open', 'openSearch'],
    ['search-next', 'searchNext'],
    ['search-prev', 'searchPrev'],
    ['toggle-dark', 'toggleDarkMode'],
    ['toggle-toc', 'toggleToc'],
    ['zoom-in', 'zoomIn'],
    ['zoom-out', 'zoomOut'],
    ['zoom-reset', 'zoomReset'],
    ['open', 'openDocument'],
    ['go-back', 'goBack'],
    ['go-forward', 'goForward'],
    ['escape', null],
    ['quit', null],
    ['toString', null],
    ['__proto__', null],
    ['', null],
  ];
  for (const [id, action] of cases) assert.equal(menuAction(id), action, id);
  assert.equal(Object.keys(menuActions).length, 14);
  for (const action of Object.values(menuActions)) assert.ok(Object.hasOwn(actions, action), action);
});

test('every toolbar button names an action of the table', () => {
  const html = readFileSync(new URL('../../page/index.html', import.meta.url), 'utf8');
  const named = [...html.matchAll(/data-action="([^"]*)"/g)].map((m) => m[1]);
  assert.equal(named.length, 8);
  for (const name of named) assert.ok(Object.hasOwn(actions, name), name);
});
