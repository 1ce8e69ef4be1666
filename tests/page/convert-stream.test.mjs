// The host's answer to a text reaches the page as a stream of its parts: in order, each
// once, the last one known as the last; a failed conversion is an error with the host's text.
import { test } from 'node:test';
import assert from 'node:assert/strict';

const calls = [];
// What the host answers to the next conversion: its parts, or a rejection's text thrown.
let reply = () => [];
globalThis.window = {
  ovBridge: {
    invoke: async (name, args) => {
      calls.push([name, args]);
      return reply(args);
    },
    window: { current: () => ({ label: 'main' }) },
  },
};
const { NO_PARTS, convertMarkdown } = await import('../../page/src/convert.js');

test('the parts come in the host\'s order, each once, and the stream knows when the last is taken', async () => {
  const parts = [
    { html: '<h1>Nadpis</h1>\n<p>Odstavec.</p>\n', depth: 1 },
    { html: '<blockquote>\n<p>Citace</p>\n</blockquote>\n', depth: 2 },
  ];
  reply = () => parts;
  calls.length = 0;
  const text = '# Nadpis\n\nOdstavec.\n\n> Citace\n';
  const stream = convertMarkdown(text);
  assert.equal(stream.done, false);
  await stream.ready();
  assert.deepEqual(calls, [['convert_markdown', { text }]]);
  assert.deepEqual(stream.waiting, parts);
  assert.deepEqual(await stream.next(), parts[0]);
  assert.deepEqual(stream.waiting, [parts[1]]);
  assert.equal(stream.done, false);
  assert.deepEqual(await stream.next(), parts[1]);
  assert.equal(stream.done, true);
  assert.equal(await stream.next(), null);
});

test('a failed conversion or an answer without parts rejects both ready and next, with the host\'s text', async () => {
  const cases = [
    // [the host's answer, the error's message]
    [() => { throw 'Převod selhal: nedostatek paměti'; }, 'Převod selhal: nedostatek paměti'],
    [() => [], NO_PARTS],
    [() => null, NO_PARTS],
  ];
  for (const [answer, message] of cases) {
    reply = answer;
    const stream = convertMarkdown('text\n');
    await assert.rejects(stream.ready(), (error) => error instanceof Error && error.message === message, message);
    await assert.rejects(stream.next(), { message });
    assert.equal(stream.done, false, message);
  }
});
