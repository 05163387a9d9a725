// A small static server for the tests: serves the site and, beside it, the program's test
// builds, on 127.0.0.1 at a port the system picks, until closed. A path in the set `missing`
// gets 404 Not Found while it is there; a path in `aliases` gets the file it maps to (a test
// build in the program's place, saladorium.js); a path in `held` is answered only once the
// promise it maps to resolves.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.txt': 'text/plain; charset=utf-8',
};

// Serves `folders`, the first that holds a path winning; resolves to the server and its origin.
export async function serve(folders, missing = new Set(), aliases = {}, held = new Map()) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const asked = path === '/' ? '/index.html' : path;
    const file = aliases[asked] ?? asked;
    if (held.has(asked)) await held.get(asked);
    if (missing.has(asked)) {
      response.writeHead(404);
      response.end();
      return;
    }
    for (const folder of folders) {
      try {
        const body = await readFile(join(folder, file));
        // Typed by the path asked for, as a server that serves the wrong file would type it.
        response.writeHead(200, { 'Content-Type': types[extname(asked)] ?? 'application/octet-stream' });
        response.end(body);
        return;
      } catch {
        // not in this folder
      }
    }
    response.writeHead(404);
    response.end();
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}
