// Joins a web program's script, as emscripten links and esbuild minifies it, with its
// WebAssembly, into the one script that the page loads: a page opened from a file may load
// scripts but not fetch. The WebAssembly is a string of one character per byte, decoded once
// when the script runs and handed to every instance that the page creates. Each byte is first
// shifted by a constant (mod 256), which moves NUL, the commonest byte, off the characters
// that need an escape; a shifted byte below 0x80 then stands as it is, but for the quote, the
// backslash, the line ends and NUL, and one of 0x80 or above is a marker character followed by
// the byte with some of its bits flipped, which brings it below 0x80, so that the script is
// ASCII and reads the same in any encoding a server names. The shift, the marker and the bits
// are chosen from the bytes, as those whose script is the shortest with zlib's gzip -9, so the
// same program gives the same script wherever that zlib gives the same output.
// Usage: node embed-program.mjs SCRIPT WASM OUTPUT
import { readFileSync, writeFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';

// The escapes of the characters below 0x80 that cannot stand in a string in double quotes.
const escapes = new Map([[0x22, '\\"'], [0x5c, '\\\\'], [0x0a, '\\n'], [0x0d, '\\r']]);

// `codes` (character codes below 0x100) as the text between the quotes of a JavaScript string.
function quoted(codes) {
  let text = '';
  codes.forEach((code, at) => {
    const digitNext = codes[at + 1] >= 0x30 && codes[at + 1] <= 0x39;
    if (escapes.has(code)) text += escapes.get(code);
    else if (code === 0) text += digitNext ? '\\x00' : '\\0';
    else if (code < 0x80) text += String.fromCharCode(code);
    else text += `\\x${code.toString(16)}`;
  });
  return text;
}

// The character codes that stand for `bytes` shifted by `shift`: a shifted byte of 0x80 or
// above, or one equal to `marker`, is the marker and the byte XOR `flip` (0x80 to 0xff), which
// is below 0x80 for the first and, written as an escape, at or above it for the second.
function encoded(bytes, shift, marker, flip) {
  const codes = [];
  for (const byte of bytes) {
    const shifted = (byte + shift) & 0xff;
    if (shifted >= 0x80 || shifted === marker) codes.push(marker, shifted ^ flip);
    else codes.push(shifted);
  }
  return codes;
}

// The script that defines the factory emscripten's script defines, wrapped so that each
// instance gets the bytes, and written as minified as the script it joins; a plain loop decodes
// them, reversing `encoded`, four times as fast as Uint8Array.from with a mapping function (the
// array keeps each value mod 256).
function joined(script, bytes, { shift, marker, flip }) {
  const size = bytes.length;
  return script + 'create_saladorium=((f,t)=>{' +
    `const wasmBinary=new Uint8Array(${size});` +
    `for(let i=0,n=0,c;n<${size};++n)c=t.charCodeAt(i++),` +
    `wasmBinary[n]=(c==${marker}?t.charCodeAt(i++)^${flip}:c)-${shift};` +
    'return h=>f(Object.assign(h,{wasmBinary}))})' +
    `(create_saladorium,"${quoted(encoded(bytes, shift, marker, flip))}");\n`;
}

// The markers that cost least for `bytes` shifted by `shift`: the characters below 0x80 that
// need no escape and occur least often among the shifted bytes, none at all where one is free.
function rarestMarkers(bytes, shift) {
  const counts = new Array(0x80).fill(0);
  for (const byte of bytes) {
    const shifted = (byte + shift) & 0xff;
    if (shifted < 0x80) counts[shifted] += 1;
  }
  const candidates = counts.map((count, code) => ({ code, count }))
    .filter(({ code }) => code !== 0 && !escapes.has(code));
  const least = Math.min(...candidates.map(({ count }) => count));
  return candidates.filter(({ count }) => count === least).map(({ code }) => code);
}

// The joined script of `script` and `bytes` that is the shortest with gzip -9: every shift is
// tried with its first rarest marker and the high bit alone flipped, then, for the best shift,
// every flip, then each of its rarest markers. For the site's program, trying every shift
// again with the flip found finds none shorter.
function shortest(script, bytes) {
  let best = { size: Infinity, text: '', shift: 0, marker: 0, flip: 0x80 };
  const keepShorter = (code) => {
    const text = joined(script, bytes, code);
    const size = gzipSync(Buffer.from(text, 'latin1'), { level: 9 }).length;
    if (size < best.size) best = { ...code, size, text };
  };
  for (let shift = 0; shift < 0x100; ++shift) {
    keepShorter({ shift, marker: rarestMarkers(bytes, shift)[0], flip: 0x80 });
  }
  for (let flip = 0x81; flip < 0x100; ++flip) keepShorter({ ...best, flip });
  for (const marker of rarestMarkers(bytes, best.shift)) keepShorter({ ...best, marker });
  return best.text;
}

const [script, wasm, output] = process.argv.slice(2);
writeFileSync(output, shortest(readFileSync(script, 'latin1'), readFileSync(wasm)), 'latin1');
