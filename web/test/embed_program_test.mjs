// Tests web/embed-program.mjs in node: the script it writes hands an instance the very bytes of
// the WebAssembly it was given, whatever they are, and stays ASCII.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const embed = fileURLToPath(new URL('../embed-program.mjs', import.meta.url));
// A stand-in for emscripten's script: its factory gives back what it was handed.
const script = 'var create_saladorium=(hooks)=>hooks;\n';

// Runs embed-program.mjs on `bytes`; returns the script's text and the bytes that an instance
// made from it is handed.
function embedded(bytes) {
  const folder = mkdtempSync(join(tmpdir(), 'saladorium-embed-'));
  try {
    writeFileSync(join(folder, 'program.js'), script);
    writeFileSync(join(folder, 'program.wasm'), Uint8Array.from(bytes));
    const output = join(folder, 'page-program.js');
    execFileSync(process.execPath, [embed, join(folder, 'program.js'),
                                    join(folder, 'program.wasm'), output]);
    const text = readFileSync(output, 'latin1');
    const context = vm.createContext({ Uint8Array, Object });
    vm.runInContext(text, context);
    const made = context.create_saladorium({ saladorium: 'hooks' });
    assert.equal(made.saladorium, 'hooks');
    return { text, handed: Array.from(made.wasmBinary) };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

test('every byte reaches the instance as it was, and the script is ASCII', () => {
  const cases = [
    { name: 'each byte value once', bytes: Array.from({ length: 256 }, (_, i) => i) },
    // A NUL before a digit is not an octal escape: 0, then the digit.
    { name: 'NUL before each digit', bytes: [0, 0x30, 0, 0x37, 0, 0x39, 0] },
    { name: 'quotes, backslashes and line ends', bytes: [0x22, 0x5c, 0x5c, 0x0a, 0x0d, 0x22] },
    // Few byte values, so that every shift leaves a marker free: the WebAssembly's usual case.
    { name: 'bytes at 0x80 and above beside NUL', bytes: [0x80, 0xff, 0, 0x31, 0xc0, 0x7f, 0x80] },
  ];
  for (const { name, bytes } of cases) {
    const { text, handed } = embedded(bytes);
    assert.deepEqual(handed, bytes, name);
    assert.ok(/^[\x00-\x7f]*$/.test(text), `${name}: not ASCII`);
    assert.ok(text.startsWith(script), name);
  }
});
