// Joins a web program's script, as emscripten links and esbuild minifies it, with its
// WebAssembly, into the one script that the page loads: a page opened from a file may load
// scripts but not fetch. The WebAssembly is a string of one character per byte, decoded once
// when the script runs and handed to every instance that the page creates. Bytes below 0x80
// stand as they are, but for the quote, the backslash, the line ends and NUL; the others are
// written \xNN, so that the script is ASCII and reads the same in any encoding a server names.
// With gzip that is about a fifth shorter than base64, emscripten's own way to embed it.
// Usage: node embed-program.mjs SCRIPT WASM OUTPUT
import { readFileSync, writeFileSync } from 'node:fs';

const [script, wasm, output] = process.argv.slice(2);

// The escapes of the bytes below 0x80 that cannot stand in a string in double quotes.
const escapes = new Map([[0x22, '\\"'], [0x5c, '\\\\'], [0x0a, '\\n'], [0x0d, '\\r']]);

// `bytes` as the text between the quotes of a JavaScript string, one character per byte.
function quoted(bytes) {
  let text = '';
  bytes.forEach((byte, at) => {
    const digitNext = bytes[at + 1] >= 0x30 && bytes[at + 1] <= 0x39;
    if (escapes.has(byte)) text += escapes.get(byte);
    else if (byte === 0) text += digitNext ? '\\x00' : '\\0';
    else if (byte < 0x80) text += String.fromCharCode(byte);
    else text += `\\x${byte.toString(16)}`;
  });
  return text;
}

// The factory that emscripten's script defines, wrapped so that each instance gets the bytes;
// a plain loop decodes them, four times as fast as Uint8Array.from with a mapping function.
const handOver = 'create_saladorium=((create,text)=>{' +
  'const wasmBinary=new Uint8Array(text.length);' +
  'for(let i=0;i<text.length;++i)wasmBinary[i]=text.charCodeAt(i);' +
  'return(hooks)=>create(Object.assign(hooks,{wasmBinary}))})' +
  `(create_saladorium,"${quoted(readFileSync(wasm))}");\n`;
writeFileSync(output, readFileSync(script, 'latin1') + handOver, 'latin1');
