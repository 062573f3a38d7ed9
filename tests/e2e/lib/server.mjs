// A static server for the built page on loopback, for browser tests.
// Serves build/page with the same content types as the shell's asset table.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';

const root = resolve(new URL('../../..', import.meta.url).pathname);
export const pageDir = join(root, 'build/page');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.woff2': 'font/woff2',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
};

// Starts the server on an ephemeral port; `routes` may override paths
// (path -> {status, type, body, headers, delayMs}) for tests that need extra
// endpoints; `dir` serves another build of the page. `requests` lists every
// path asked for, in order.
export async function startPageServer(routes = {}, { dir = pageDir } = {}) {
  const requests = [];
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    requests.push(path);
    const route = routes[path];
    if (route) {
      if (route.delayMs) await new Promise((ok) => setTimeout(ok, route.delayMs));
      res.writeHead(route.status ?? 200, { 'content-type': route.type ?? 'application/json', ...(route.headers ?? {}) });
      res.end(route.body ?? '');
      return;
    }
    const file = normalize(join(dir, path === '/' ? '/index.html' : path));
    if (!file.startsWith(dir)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404).end('not found');
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}`,
    requests,
    close: () => {
      server.closeAllConnections();
      return new Promise((ok) => server.close(ok));
    },
  };
}
