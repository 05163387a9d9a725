// The one headless Chromium that the browser tests share under ctest: `start` launches it before
// the first test and `stop` ends it after the last (a ctest fixture), and each test connects to
// it and works in a browser context of its own. The record file names the browser's process,
// its profile folder and its DevTools address; `start` first ends a browser that a killed run
// left behind, found by that file, and a test connects only to a browser that still runs with
// the recorded profile. A test given no record, or a record of a browser that has gone,
// launches a browser of its own.
// Usage: node shared_browser.mjs start --chromium PATH --record FILE
//        node shared_browser.mjs stop --record FILE
import { spawn } from 'node:child_process';
import { closeSync, existsSync, mkdtempSync, openSync, readFileSync, renameSync, rmSync,
         writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';

// The browser driver, loaded only where a browser is started or connected to: `stop` needs
// none, and is quicker without it.
const driver = async () => (await import('puppeteer-core')).default;

// Every test browser's flags, the screenshots' and the bench's too: this machine's network is
// closed, so Chromium's own connections (updates, sync, QUIC probes) are turned off rather than
// refused at each start.
export const flags = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// The record in `file`, or null when there is none.
function readRecord(file) {
  try {
    return JSON.parse(readFileSync(file, 'utf8'));
  } catch {
    return null;
  }
}

// Whether the browser of `record` still runs: its process is alive and was started with the
// recorded profile, so a process id since given to another program, or a browser that ended and
// waits unreaped, does not count.
function runs(record) {
  if (!existsSync('/proc/self')) {
    try {
      process.kill(record.pid, 0);
      return true;
    } catch {
      return false;
    }
  }
  let commandLine = '';
  try {
    commandLine = readFileSync(`/proc/${record.pid}/cmdline`, 'utf8');
  } catch {
    // no such process
  }
  return commandLine.split('\0').includes(`--user-data-dir=${record.profile}`);
}

// Ends the browser that `file` records, with the processes it started, if it still runs; then
// removes its profile and the record.
async function end(file) {
  const record = readRecord(file);
  if (record === null) return;
  if (runs(record)) {
    // Started as the leader of its own process group: its renderers go with it.
    process.kill(-record.pid, 'SIGKILL');
    for (let waited = 0; runs(record); waited += 20) {
      if (waited > 10000) throw new Error(`the browser ${record.pid} does not end`);
      await sleep(20);
    }
  }
  rmSync(record.profile, { recursive: true, force: true, maxRetries: 5 });
  rmSync(file, { force: true });
}

// The DevTools address of the browser `child`, started with the profile `profile`, as it writes
// it there once it listens; fails if the browser ends first or is not listening in 30 s.
async function devToolsAddress(child, profile, log) {
  for (let waited = 0; waited < 30000; waited += 50) {
    if (child.exitCode !== null || child.signalCode !== null) {
      throw new Error(`Chromium ended as it started (${child.exitCode ?? child.signalCode}); ` +
                      `its output is in ${log}`);
    }
    let written = '';
    try {
      written = readFileSync(join(profile, 'DevToolsActivePort'), 'utf8');
    } catch {
      // not listening yet
    }
    const [port, path] = written.split('\n');
    if (/^[0-9]+$/.test(port) && path?.startsWith('/devtools/browser/')) {
      return `ws://127.0.0.1:${port}${path}`;
    }
    await sleep(50);
  }
  throw new Error(`Chromium is not listening after 30 s; its output is in ${log}`);
}

// Launches the shared browser, with the flags and defaults of puppeteer's own launch, and
// records it in `file` (written whole, then renamed into place); a browser that the file still
// names is ended first. The browser outlives this process, its output going to FILE.log.
async function start(chromium, file) {
  await end(file);
  const profile = mkdtempSync(join(tmpdir(), 'saladorium-browser-'));
  const log = `${file}.log`;
  const output = openSync(log, 'w');
  const args = (await driver()).defaultArgs({ headless: true, userDataDir: profile,
                                       args: [...flags, '--remote-debugging-port=0'] });
  const child = spawn(chromium, args, { detached: true, stdio: ['ignore', output, output] });
  closeSync(output);
  const address = await devToolsAddress(child, profile, log);
  child.unref();
  writeFileSync(`${file}.new`, JSON.stringify({ pid: child.pid, profile, address }));
  renameSync(`${file}.new`, file);
}

// A browser for one test: `newContext` gives a fresh browser context in it, and `release` lets
// it go. It is the shared browser that `file` records, if that still runs (disconnected at the
// end, and attached only to the contexts that this test creates), else one launched for this
// test alone (closed at the end).
export async function openBrowser(chromium, file) {
  const puppeteer = await driver();
  const record = file === undefined ? null : readRecord(file);
  if (record === null || !runs(record)) {
    const browser = await puppeteer.launch({ executablePath: chromium, headless: true,
                                             args: flags });
    return { newContext: () => browser.createBrowserContext(), release: () => browser.close() };
  }
  // Another test's pages are in its own contexts: never attached to, so never waited on.
  const ours = new Set();
  const browser = await puppeteer.connect({
    browserWSEndpoint: record.address,
    targetFilter: (target) => target.type() === 'browser' ||
      ours.has(target._getTargetInfo().browserContextId),
  });
  const newContext = async () => {
    const context = await browser.createBrowserContext();
    ours.add(context.id);
    return context;
  };
  return { newContext, release: () => browser.disconnect() };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const { values, positionals } = parseArgs({
    allowPositionals: true,
    options: { chromium: { type: 'string' }, record: { type: 'string' } },
  });
  if (positionals[0] === 'start') {
    await start(values.chromium, values.record);
  } else if (positionals[0] === 'stop') {
    await end(values.record);
  } else {
    throw new Error(`no command named ${positionals[0]}`);
  }
}
