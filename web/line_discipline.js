// A terminal's line discipline in canonical mode, as the program expects of a console: typed
// characters are echoed and collected into a line; Backspace erases the last one; Enter hands
// the line over with its LF, and nothing is handed over before it; Ctrl-D hands over what is
// typed without a line end, or, on an empty line, an end of input after which reading goes on;
// Ctrl-C interrupts. Pasted text arrives as if typed. The program reads bytes: a character up
// to 255 is one byte (Latin-1), any other its UTF-8 bytes.
'use strict';

// The byte that stands for an end of input among the bytes handed over.
const END_OF_INPUT = -1;

// Makes a line discipline that shows its echo with `echo(text)`, takes the last echoed
// character off the screen with `erase()`, and tells of Ctrl-C with `interrupt()`.
function createLineDiscipline({ echo, erase, interrupt }) {
  let line = [];  // the characters typed on the current line, not yet handed over
  const ready = [];  // the bytes handed over and not yet read, END_OF_INPUT among them
  let waiting = null;  // the resolve of a read that waits for a byte
  let escape = false;  // within an escape sequence (a cursor key, say), which is ignored

  function handOver(bytes) {
    ready.push(...bytes);
    if (waiting !== null && ready.length > 0) {
      const resolve = waiting;
      waiting = null;
      resolve(ready.shift());
    }
  }

  function bytesOf(characters) {
    const bytes = [];
    for (const character of characters) {
      const code = character.codePointAt(0);
      if (code <= 0xff) {
        bytes.push(code);
      } else {
        bytes.push(...new TextEncoder().encode(character));
      }
    }
    return bytes;
  }

  function take(character) {
    if (escape) {
      // An escape sequence ends with a letter or a tilde.
      escape = !/[A-Za-z~]/.test(character);
      return;
    }
    switch (character) {
      case '\x1b':
        escape = true;
        return;
      case '\r':
      case '\n':
        echo('\n');
        handOver([...bytesOf(line), 10]);
        line = [];
        return;
      case '\x7f':
      case '\b':
        if (line.length > 0) {
          line.pop();
          erase();
        }
        return;
      case '\x04':
        handOver(line.length > 0 ? bytesOf(line) : [END_OF_INPUT]);
        line = [];
        return;
      case '\x03':
        echo('^C\n');
        line = [];
        interrupt();
        return;
      default:
        if (character === '\t' || character >= ' ') {
          line.push(character);
          echo(character);
        }
    }
  }

  return {
    // Takes what the terminal sends: one key, or pasted text.
    input(data) {
      for (const character of data) take(character);
    },
    // The next byte handed over (0 to 255), or END_OF_INPUT, when there is one.
    read() {
      if (ready.length > 0) return Promise.resolve(ready.shift());
      return new Promise((resolve) => {
        waiting = resolve;
      });
    },
  };
}
