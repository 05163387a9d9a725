// Tests web/conversation.js in node, without a browser: answers in, bytes and echoes out; pastes
// split into lines; the answer field's label; the ring parsed from the output; the end of a run
// in words.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import * as page from '../conversation.js';

// Reads `count` bytes from `answers`, each once it is there.
async function readBytes(answers, count) {
  const bytes = [];
  for (let i = 0; i < count; ++i) bytes.push(await answers.read());
  return bytes;
}

test('each sent piece becomes its bytes, in order, and is echoed when its first byte is read',
     async () => {
  const rows = [
    // sent: [text, ending] or 'end'; the bytes read; the echoes seen.
    { sent: [['apple', '\n']], bytes: [97, 112, 112, 108, 101, 10], echoes: ['apple\n'] },
    { sent: [['', '\n']], bytes: [10], echoes: ['\n'] },
    { sent: [['apple', '']], bytes: [97, 112, 112, 108, 101], echoes: ['apple'] },
    { sent: ['end'], bytes: [-1], echoes: [''] },
    { sent: [['a', ''], 'end', ['3', '\n']], bytes: [97, -1, 51, 10], echoes: ['a', '', '3\n'] },
    // Latin-1 characters are one byte each; others their UTF-8 bytes.
    { sent: [['é', '\n']], bytes: [0xe9, 10], echoes: ['é\n'] },
    { sent: [['🍓', '']], bytes: [0xf0, 0x9f, 0x8d, 0x93], echoes: ['🍓'] },
    { sent: [['€', '']], bytes: [0xe2, 0x82, 0xac], echoes: ['€'] },
    { sent: [['Ā', '']], bytes: [0xc4, 0x80], echoes: ['Ā'] },
  ];
  for (const row of rows) {
    const echoes = [];
    const answers = page.createAnswers((text) => echoes.push(text));
    for (const piece of row.sent) {
      if (piece === 'end') answers.endInput();
      else answers.send(...piece);
    }
    assert.deepEqual(await readBytes(answers, row.bytes.length), row.bytes, JSON.stringify(row));
    assert.deepEqual(echoes, row.echoes, JSON.stringify(row));
  }
});

test('an answer sent ahead is echoed only when the program reads it', async () => {
  const echoes = [];
  const answers = page.createAnswers((text) => echoes.push(text));
  answers.send('apple', '\n');
  answers.send('3', '\n');
  assert.deepEqual(echoes, []);
  assert.deepEqual(await readBytes(answers, 6), [97, 112, 112, 108, 101, 10]);
  assert.deepEqual(echoes, ['apple\n']);
  assert.equal(await answers.read(), 51);
  assert.deepEqual(echoes, ['apple\n', '3\n']);
});

test('a read that waits is answered by the next piece sent', async () => {
  const echoes = [];
  const answers = page.createAnswers((text) => echoes.push(text));
  const waiting = answers.read();
  answers.send('k', '\n');
  assert.equal(await waiting, 107);
  assert.deepEqual(echoes, ['k\n']);
  assert.equal(await answers.read(), 10);
  const waitingForEnd = answers.read();
  answers.endInput();
  assert.equal(await waitingForEnd, page.END_OF_INPUT);
});

test('after a read that waited, the pieces sent next lose no byte', async () => {
  const answers = page.createAnswers(() => {});
  const waiting = answers.read();
  answers.send('ab', '\n');
  answers.send('3', '\n');
  assert.equal(await waiting, 97);
  assert.deepEqual(await readBytes(answers, 3), [98, 10, 51]);
});

test('nothing sent, nothing read: an empty Ctrl-D piece is not a piece', async () => {
  const answers = page.createAnswers(() => {});
  answers.send('', '');
  answers.send('x', '');
  assert.equal(await answers.read(), 120);
});

test('a paste sends its whole lines and leaves the rest in the field', () => {
  const rows = [
    { field: ['', '', ''], pasted: 'apple\n3\n', lines: ['apple', '3'], rest: '', caret: 0 },
    { field: ['', '', ''], pasted: 'apple\r\n3', lines: ['apple'], rest: '3', caret: 1 },
    { field: ['', '', ''], pasted: 'a\rb\n', lines: ['a', 'b'], rest: '', caret: 0 },
    // Typed before the caret, and after it: the paste goes between them.
    { field: ['ap', '', 'X'], pasted: 'ple\n3', lines: ['apple'], rest: '3X', caret: 1 },
    { field: ['', '', ''], pasted: '\n\n', lines: ['', ''], rest: '', caret: 0 },
  ];
  for (const row of rows) {
    const [before, , after] = row.field;
    const got = page.pasteInto(before, row.pasted, after);
    assert.deepEqual(got, { lines: row.lines, rest: row.rest, caret: row.caret },
                     JSON.stringify(row));
  }
});

test('the field is labelled by the question written since the last answer', () => {
  const opening = 'WELCOME\n\n The fruits:\nLIME\n\nWhat is the first fruit\n (i.e. remove?): ';
  assert.equal(page.questionIn(opening), 'What is the first fruit (i.e. remove?):');
  assert.equal(page.questionIn('Give me a number\n me how far: '), 'Give me a number me how far:');
  assert.equal(page.questionIn(''), '');
});

// The four ends of a run in the words the page promises, from the stored runs' status and
// output (a normal end, a refused answer, the end of input before the count) and Ctrl-C, which
// only the page makes; a status 0 is a refusal only when the output's last line is the refusal.
test('a run\'s end is told in words from its status and output', () => {
  const rows = [
    { run: 'apple_3', said: 'The program ended normally (status 0).' },
    { run: 'grape', said: 'The program did not accept the answer and ended (status 0).' },
    { run: 'end_before_number', said: 'The program ended with an error report (status 1).' },
    { status: 130, output: 'Give me a number\n^C', said: 'The program was stopped with Ctrl-C ' +
      '(status 130).' },
    { status: 2, output: '', said: 'The program ended with status 2.' },
    { status: 0, output: ' Invalid Input - program terminated.\nand more\n',
      said: 'The program ended normally (status 0).' },
  ];
  for (const row of rows) {
    const read = (part) => readFileSync(new URL(`linux/${row.run}.${part}`, import.meta.url),
                                        'latin1');
    const status = row.run ? Number(read('status')) : row.status;
    assert.equal(page.endInWords(status, row.run ? read('out') : row.output), row.said,
                 row.run ?? row.output);
  }
  assert.equal(page.endInWords(0), 'The program ended normally (status 0).');
});

// Links to a run: the answers as text, whatever they hold, cut where they would not be one
// answer or would flood the conversation; the step as a number or not at all, or the exercise;
// and the note that says all that above the conversation.
test('a link gives its two answers as text and the step at which the replay opens', () => {
  const long = '9'.repeat(150);
  const rows = [
    { hash: '#apple/3/10', answers: ['apple', '3'], step: 10, opens: 'the replay at step 10' },
    { hash: '#apple/3', answers: ['apple', '3'], step: 0 },
    { hash: '#apple/3/try', answers: ['apple', '3'], step: 0, opens: 'the exercise on its ring',
      exercise: true },
    { hash: '#DATE/999/rule', answers: ['DATE', '999'], step: 0,
      opens: 'the working of where its last fruit stood', rule: true },
    { hash: '#apple/3/0', answers: ['apple', '3'], step: 0 },
    // A step past the run's end, once its steps are known, opens its last and says so.
    { hash: '#apple/3/500', steps: 27, answers: ['apple', '3'], step: 27,
      opens: 'the replay at step 27',
      changed: ['step 500 is past the run\'s 27 steps, so the replay opens at its last'] },
    { hash: '#apple/3/27', steps: 27, answers: ['apple', '3'], step: 27,
      opens: 'the replay at step 27' },
    { hash: '#KIWI/16%231F%23/', answers: ['KIWI', '16#1F#'], step: 0 },
    { hash: '#%3Cb%3Ex%3C%2Fb%3E/3/1', answers: ['<b>x</b>', '3'], step: 1,
      opens: 'the replay at step 1' },
    { hash: '#apple/3%0A4/2', answers: ['apple', '3'], step: 2, opens: 'the replay at step 2',
      changed: ['the count was cut at its line end'] },
    { hash: `#apple/${long}/2`, answers: ['apple', long.slice(0, 100)], step: 2,
      opens: 'the replay at step 2', changed: ['the count was cut to its first 100 characters'] },
    { hash: `#${long}%0Ax/3`, answers: [long.slice(0, 100), '3'], step: 0,
      changed: ['the fruit was cut at its line end', 'the fruit was cut to its first 100 ' +
        'characters'] },
    { hash: `#apple/${long.slice(0, 100)}`, answers: ['apple', long.slice(0, 100)], step: 0 },
    ...['ten', 'x10', '10x'].map((step) => ({
      hash: `#apple/3/${step}`, answers: ['apple', '3'], step: 0,
      changed: ['the step is not a number, so the replay opens at the full ring'],
    })),
    { hash: '#%E0%A4%A/3', answers: ['%E0%A4%A', '3'], step: 0 },
    { hash: '', link: null },
    { hash: '#top', link: null },
    { hash: '#a/b/c/d', link: null },
  ];
  for (const row of rows) {
    const link = page.linkOf(row.hash, row.steps);
    if (row.link === null) {
      assert.equal(link, null, row.hash);
      continue;
    }
    assert.deepEqual([link.answers, link.step, link.exercise, link.rule],
                     [row.answers, row.step, row.exercise ?? false, row.rule ?? false], row.hash);
    // The note: the answers as typed, what the page opens, and what it changed, in that order.
    const [fruit, count] = row.answers;
    const opens = row.opens ? `, and opens ${row.opens}` : '';
    assert.equal(link.told, `This run comes from the link in the address: it answers ` +
      `“${fruit}” and “${count}”, as if typed${opens}.` +
      `${row.changed ? ` From the link, ${row.changed.join('; ')}.` : ''}`, row.hash);
  }
  // The page's own links give back what they were made of.
  const made = page.linkOf(`#${page.hashOf('APPLE', '16#1F#', 5)}`);
  assert.deepEqual({ answers: made.answers, step: made.step },
                   { answers: ['apple', '16#1F#'], step: 5 });
});

test('the ring is read from the listing and the announcements, in any pieces', () => {
  const written = 'WELCOME\n\n The fruits in the list are:\nBANANA\nKIWI\nLIME\n\nWhat? \n' +
    'KIWI was added to the fruit salad.\nBANANA was added to the fruit salad.\n' +
    'KIWI was added to the fruit salad. Or was it?\n' +
    'LIME was the last fruit, and it was added to the fruit salad. Or was it?\n' +
    'LIME was the last fruit, and it was added to the fruit salad.\n\nThis program terminated.\n';
  const expected = ['fruit BANANA', 'fruit KIWI', 'fruit LIME', 'listed', 'added KIWI false',
                    'added BANANA false', 'added LIME true'];
  // Whole, a byte at a time, and cut inside the lines that matter.
  for (const size of [written.length, 1, 7]) {
    const events = [];
    const reader = page.createRingReader({
      fruit: (name) => events.push(`fruit ${name}`),
      listed: () => events.push('listed'),
      added: (name, last) => events.push(`added ${name} ${last}`),
    });
    for (let i = 0; i < written.length; i += size) reader.take(written.slice(i, i + size));
    assert.deepEqual(events, expected, `in pieces of ${size}`);
  }
});

test('a run that ends before the listing draws no ring', () => {
  const events = [];
  const reader = page.createRingReader({
    fruit: (name) => events.push(name), listed: () => events.push('listed'),
    added: (name) => events.push(name),
  });
  reader.take('WELCOME\n\nraised STORAGE_ERROR : heap exhausted\n');
  assert.deepEqual(events, []);
});

test('textOf reads each byte as one character', () => {
  assert.equal(page.textOf([65, 10, 0xe9]), 'A\né');
  assert.deepEqual(page.bytesOf(page.textOf([0, 127, 128, 255])), [0, 127, 128, 255]);
});
