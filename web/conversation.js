// @ts-check
// The conversation's logic, without the DOM: the queue of answers the program reads, the
// question that labels the answer field, a reader that parses the ring out of the output, the
// end of a run in words, and run links. The page's runner, app state and views call it;
// web/test/conversation_test.mjs tests it in node, with no browser.

// What a read returns at end of input, outside the bytes 0 to 255.
export const END_OF_INPUT = -1;

/**
 * Encodes `text` as the program reads it: a code point up to 255 as one byte (Latin-1, as the
 * page shows the output), any other as UTF-8.
 * @param {string} text
 * @returns {number[]}
 */
export function bytesOf(text) {
  const bytes = [];
  for (const character of text) {
    const code = character.codePointAt(0);
    if (code <= 0xff) bytes.push(code);
    else bytes.push(...new TextEncoder().encode(character));
  }
  return bytes;
}

/**
 * Decodes the program's output as Latin-1, one character per byte, matching bytesOf.
 * @param {Iterable<number>} bytes
 */
export function textOf(bytes) {
  let text = '';
  for (const byte of bytes) text += String.fromCharCode(byte);
  return text;
}

/**
 * Queue of answers sent but not yet read. Each piece (a line, text sent without a line end,
 * or an end of input) is echoed via `echo(text)` when the program starts reading it, so an
 * answer typed ahead shows after its question.
 * @param {(text: string) => void} echo
 */
export function createAnswers(echo) {
  /** @type {{ text: string, bytes: number[] }[]} */
  const pieces = [];  // pieces not started yet
  /** @type {number[]} */
  let bytes = [];  // rest of the piece being read
  /** @type {((byte: number) => void) | null} */
  let waiting = null;  // resolve of the pending read, if any

  /**
   * The next byte, echoing its piece when it is the piece's first; the queue must not be empty.
   * @returns {number}
   */
  function takeByte() {
    if (bytes.length === 0) {
      const piece = pieces.shift();
      echo(piece.text);
      bytes = piece.bytes;
    }
    return bytes.shift();
  }

  /**
   * Queues a piece, handing its first byte to a read that waits.
   * @param {string} text
   * @param {number[]} pieceBytes
   */
  function sendPiece(text, pieceBytes) {
    pieces.push({ text, bytes: pieceBytes });
    if (waiting !== null) {
      const resolve = waiting;
      waiting = null;
      resolve(takeByte());
    }
  }

  return {
    /**
     * Queues `text` plus `ending`: a line end, or '' for Ctrl-D after some characters.
     * @param {string} text
     * @param {string} ending
     */
    send(text, ending) {
      const piece = text + ending;
      if (piece !== '') sendPiece(piece, bytesOf(piece));
    },
    // Queues an end of input; the program may read past it.
    endInput() {
      sendPiece('', [END_OF_INPUT]);
    },
    /**
     * Resolves to the next byte (0 to 255, or END_OF_INPUT); waits while the queue is empty.
     * @returns {Promise<number>}
     */
    read() {
      if (bytes.length > 0 || pieces.length > 0) return Promise.resolve(takeByte());
      return new Promise((resolve) => {
        waiting = resolve;
      });
    },
  };
}

/**
 * Splits a paste into the answer field, where `pasted` replaces the selection between
 * `before` and `after`: the caller sends each whole line of `lines` in order; `rest` stays in
 * the field, with the caret at `caret`.
 * @param {string} before
 * @param {string} pasted
 * @param {string} after
 */
export function pasteInto(before, pasted, after) {
  const parts = (before + pasted + after).split(/\r\n|\r|\n/);
  const rest = parts.pop();
  return { lines: parts, rest, caret: rest.length - after.length };
}

/**
 * The answer field's label: the last paragraph the program wrote since its last read, on one
 * line; empty if it wrote nothing.
 * @param {string} written
 */
export function questionIn(written) {
  const paragraph = written.slice(written.lastIndexOf('\n\n') + 1);
  return paragraph.replace(/\s+/g, ' ').trim();
}

// The program's last line when it rejects an answer.
const refusal = ' Invalid Input - program terminated.\n';

/**
 * How a run ended, in words, from its exit `status`; the last line of `output` tells a
 * rejected answer from a normal end.
 * @param {number} status
 * @param {string} output
 */
export function endInWords(status, output = '') {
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
 * The ring reader's callbacks, called as the output describes the ring.
 * @typedef {object} RingHandlers
 * @property {(name: string) => void} fruit each fruit of the listing, in ring order
 * @property {() => void} listed at the listing's end
 * @property {(name: string, last: boolean) => void} added each fruit the program announces
 *   as added to the salad; `last` for the last one
 */
/**
 * Takes the program's output in chunks of any size.
 * @typedef {{ take: (text: string) => void }} RingReader
 */

/**
 * Parses the ring out of the program's output, line by line as it arrives.
 * @param {RingHandlers} handlers
 * @returns {RingReader}
 */
export function createRingReader({ fruit, listed, added }) {
  let partial = '';  // the unfinished last line
  let state = 'opening';  // then 'listing', then 'salad'

  /**
   * @param {string} text
   */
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
    // Feeds the next chunk of output.
    take(text) {
      const lines = (partial + text).split('\n');
      partial = lines.pop();
      lines.forEach(line);
    },
  };
}

// Longest answer a link may carry; the rest is dropped, and the page says so.
const longestLinkAnswer = 100;

/**
 * The hash of a link to a run: the fruit, the count and the replay's step (or 'try', or
 * 'rule'), URI-encoded.
 * @param {string} fruit
 * @param {string} count
 * @param {number | 'try' | 'rule'} step
 */
export function hashOf(fruit, count, step) {
  return [fruit.toLowerCase(), count, String(step)].map(encodeURIComponent).join('/');
}

/**
 * Parses a run link's `hash` (`#apple/3/10`; `#apple/3/try` opens the exercise, `#apple/3/rule`
 * the last fruit's working): the two answers, the replay's opening step, whether it opens the
 * exercise or the working, and a sentence saying what the page does. Null if the hash is no
 * run link. Answers are cut at a line end and after 100 characters; once the run's `steps` are
 * known, a step past them opens the last.
 * @param {string} hash
 * @param {number} [steps]
 * @returns {{ answers: string[], step: number, exercise: boolean, rule: boolean,
 *             told: string } | null}
 */
export function linkOf(hash, steps = Infinity) {
  const parts = hash.replace(/^#/, '').split('/');
  if (parts.length < 2 || parts.length > 3) return null;
  const changes = [];
  const answers = parts.slice(0, 2).map((part, i) => {
    let text = part;
    try {
      text = decodeURIComponent(part);
    } catch {
      // Malformed percent-encoding: take the text as it is.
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
  const rule = parts.length === 3 && parts[2] === 'rule';
  if (parts.length === 3 && parts[2] !== '' && !exercise && !rule) {
    if (/^[0-9]{1,3}$/.test(parts[2])) step = Number(parts[2]);
    else changes.push('the step is not a number, so the replay opens at the full ring');
  }
  if (step > steps) {
    changes.push(`step ${step} is past the run's ${steps} steps, so the replay opens at its last`);
    step = steps;
  }
  const opens = exercise ? ', and opens the exercise on its ring' :
    rule ? ', and opens the working of where its last fruit stood' :
    step > 0 ? `, and opens the replay at step ${step}` : '';
  const changed = changes.length === 0 ? '' : ` From the link, ${changes.join('; ')}.`;
  return {
    answers, step, exercise, rule,
    told: `This run comes from the link in the address: it answers “${answers[0]}” and ` +
      `“${answers[1]}”, as if typed${opens}.${changed}`,
  };
}
