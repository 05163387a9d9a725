// @ts-check
// The page's side of the conversation, without the page: the answers that the visitor sends and
// the program reads, the question that labels the answer field, the ring that the program's
// own listing and announcements describe, and the end of a run in words. page.js puts these on
// the page; web/test/conversation_test.mjs drives them from node, with no browser. Published
// as one object, saladoriumConversation.
'use strict';

const saladoriumConversation = (() => {

  // What a read hands over at an end of input, among the bytes 0 to 255.
  const END_OF_INPUT = -1;

  // The bytes that the program reads for `text`: a character up to 255 is one byte (Latin-1, as
  // the program's own output is shown), any other is its UTF-8 bytes.
  function bytesOf(text) {
    const bytes = [];
    for (const character of text) {
      const code = character.codePointAt(0);
      if (code <= 0xff) bytes.push(code);
      else bytes.push(...new TextEncoder().encode(character));
    }
    return bytes;
  }

  // The text that the program's bytes stand for, one character per byte, as bytesOf reads it.
  function textOf(bytes) {
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    return text;
  }

  // A queue of answers sent and not yet read. Each piece (a line, characters sent without a
  // line end, or an end of input) is echoed with `echo(text)` when the program starts reading
  // it, so an answer typed ahead shows after the question it answers.
  function createAnswers(echo) {
    const pieces = [];  // each sent piece not yet begun: { text, bytes }
    let bytes = [];  // what is left of the piece being read
    let waiting = null;  // the resolve of a read that waits for a piece

    function takeByte() {
      if (bytes.length === 0) {
        const piece = pieces.shift();
        echo(piece.text);
        bytes = piece.bytes;
      }
      return bytes.shift();
    }

    function sendPiece(text, pieceBytes) {
      pieces.push({ text, bytes: pieceBytes });
      if (waiting !== null) {
        const resolve = waiting;
        waiting = null;
        resolve(takeByte());
      }
    }

    return {
      // Sends `text` and then `ending` (a line end, or nothing as Ctrl-D after some characters).
      send(text, ending) {
        const piece = text + ending;
        if (piece !== '') sendPiece(piece, bytesOf(piece));
      },
      // Sends an end of input, after which the program may read on.
      endInput() {
        sendPiece('', [END_OF_INPUT]);
      },
      // The next byte (0 to 255, or END_OF_INPUT), once there is one.
      read() {
        if (bytes.length > 0 || pieces.length > 0) return Promise.resolve(takeByte());
        return new Promise((resolve) => {
          waiting = resolve;
        });
      },
    };
  }

  // What a paste into the answer field makes of it: the field held `before` and `after` around
  // the selection that `pasted` replaces. Each whole line is sent in turn; `rest` stays in the
  // field, with the caret at `caret`.
  function pasteInto(before, pasted, after) {
    const parts = (before + pasted + after).split(/\r\n|\r|\n/);
    const rest = parts.pop();
    return { lines: parts, rest, caret: rest.length - after.length };
  }

  // The question that the program has written since it last read an answer, as the answer
  // field's label: from its last paragraph, on one line. Empty when it has written nothing.
  function questionIn(written) {
    const paragraph = written.slice(written.lastIndexOf('\n\n') + 1);
    return paragraph.replace(/\s+/g, ' ').trim();
  }

  // The line with which the program refuses an answer, as it ends its output.
  const refusal = ' Invalid Input - program terminated.\n';

  // The end of a run with `status`, in words; `output` is what the program wrote, whose last
  // line tells a refused answer from a normal end.
  function endInWords(status, output = '') {
    switch (status) {
      case 0:
        if (output.endsWith(refusal)) {
          return 'The program did not accept the answer and ended (status 0).';
        }
        return 'The program ended normally (status 0).';
      case 1:
        return 'The program ended with an error report (status 1).';
      case 130:
        return 'The program was stopped with Ctrl-C (status 130).';
      default:
        return `The program ended with status ${status}.`;
    }
  }

  /**
   * What the ring reader calls as the program's output describes the ring.
   * @typedef {object} RingHandlers
   * @property {(name: string) => void} fruit each fruit of the listing, in ring order
   * @property {() => void} listed at the listing's end
   * @property {(name: string, last: boolean) => void} added each fruit the program announces
   *   as added to the salad; `last` for the last one
   */
  /**
   * A reader of the ring: takes what the program writes, in pieces of any size.
   * @typedef {{ take: (text: string) => void }} RingReader
   */

  /**
   * Reads the ring from what the program writes, line by line as it comes.
   * @param {RingHandlers} handlers
   * @returns {RingReader}
   */
  function createRingReader({ fruit, listed, added }) {
    let partial = '';  // the line being written
    let state = 'opening';  // then 'listing', then 'salad'

    function line(text) {
      if (state === 'opening') {
        if (text === ' The fruits in the list are:') state = 'listing';
      } else if (state === 'listing') {
        if (text === '') {
          state = 'salad';
          listed();
        } else {
          fruit(text);
        }
      } else {
        const last = /^(.+) was the last fruit, and it was added to the fruit salad\.$/.exec(text);
        const next = /^(.+) was added to the fruit salad\.$/.exec(text);
        if (last !== null) added(last[1], true);
        else if (next !== null) added(next[1], false);
      }
    }

    return {
      // Takes the next text that the program wrote.
      take(text) {
        const lines = (partial + text).split('\n');
        partial = lines.pop();
        lines.forEach(line);
      },
    };
  }

  // The longest answer that a link may give; the rest is dropped, and the page says so.
  const longestLinkAnswer = 100;

  /**
   * A link to a run: the fruit, the count and the replay's step, each as the address gives it.
   * @param {string} fruit
   * @param {string} count
   * @param {number | 'try'} step
   */
  function hashOf(fruit, count, step) {
    return [fruit.toLowerCase(), count, String(step)].map(encodeURIComponent).join('/');
  }

  /**
   * The run that an address's `hash` (`#apple/3/10`) asks for: its two answers as text, the
   * step at which the replay opens, whether it opens as an exercise (`#apple/3/try`), and in
   * words what the page does with them. Null when the hash is not a link to a run. An answer
   * is cut at a line end and at its 100th character.
   * @param {string} hash
   * @returns {{ answers: string[], step: number, exercise: boolean, told: string } | null}
   */
  function linkOf(hash) {
    const parts = hash.replace(/^#/, '').split('/');
    if (parts.length < 2 || parts.length > 3) return null;
    const changes = [];
    const answers = parts.slice(0, 2).map((part, i) => {
      let text = part;
      try {
        text = decodeURIComponent(part);
      } catch {
        // Not percent-encoded as an address should be: the text is taken as it stands.
      }
      const which = i === 0 ? 'fruit' : 'count';
      const line = text.split(/\r\n|\r|\n/)[0];
      if (line !== text) changes.push(`the ${which} was cut at its line end`);
      if (line.length > longestLinkAnswer) {
        changes.push(`the ${which} was cut to its first ${longestLinkAnswer} characters`);
      }
      return line.slice(0, longestLinkAnswer);
    });
    let step = 0;
    const exercise = parts.length === 3 && parts[2] === 'try';
    if (parts.length === 3 && parts[2] !== '' && !exercise) {
      if (/^[0-9]{1,3}$/.test(parts[2])) step = Number(parts[2]);
      else changes.push('the step is not a number, so the replay opens at the full ring');
    }
    const opens = exercise ? ', and opens the exercise on its ring' :
      step > 0 ? `, and opens the replay at step ${step}` : '';
    const changed = changes.length === 0 ? '' : ` From the link, ${changes.join('; ')}.`;
    return {
      answers, step, exercise,
      told: `This run comes from the link in the address: it answers “${answers[0]}” and ` +
        `“${answers[1]}”, as if typed${opens}.${changed}`,
    };
  }

  return Object.freeze({
    END_OF_INPUT, bytesOf, textOf, createAnswers, pasteInto, questionIn, endInWords,
    createRingReader, hashOf, linkOf,
  });
})();
