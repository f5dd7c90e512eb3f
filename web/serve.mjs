// A small static server for the browser game's site folder (build-web/site): only on the
// loopback address, it hands out each file's precompressed copy (.br or .gz, as the browser
// accepts) with its Content-Encoding, and answers a revalidation of an unchanged file with 304
// (the service worker copies the game's files out of the HTTP cache that way).
// Usage: node web/serve.mjs DIR [PORT]; PORT 0 picks a free one. Prints "serving DIR at http://127.0.0.1:PORT/" once it listens.
import { createServer } from 'node:http';
import { stat, readFile } from 'node:fs/promises';
import { join, normalize, extname, resolve, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
};

export function startServer(root, port = 0) {
  const base = resolve(root);
  const server = createServer(async (req, res) => {
    try {
      const url = new URL(req.url, 'http://127.0.0.1');
      let path = decodeURIComponent(url.pathname);
      if (path.endsWith('/')) path += 'index.html';
      const file = normalize(join(base, path));
      if (file !== base && !file.startsWith(base + sep)) {
        res.writeHead(403).end();
        return;
      }
      const accepts = String(req.headers['accept-encoding'] || '');
      const type = TYPES[extname(file)] || 'application/octet-stream';
      for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz'], [null, '']]) {
        if (encoding && !new RegExp(`\\b${encoding}\\b`).test(accepts)) continue;
        const info = await stat(file + suffix).catch(() => null);
        if (!info || !info.isFile()) continue;
        // no-cache: always asked again, but a copy the browser holds comes back as a 304.
        const etag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}${suffix}"`;
        const headers = {
          'Content-Type': type,
          'Cache-Control': 'no-cache',
          ETag: etag,
          Vary: 'Accept-Encoding',
        };
        if (encoding) headers['Content-Encoding'] = encoding;
        if (String(req.headers['if-none-match'] || '').split(/\s*,\s*/).includes(etag)) {
          res.writeHead(304, headers).end();
          return;
        }
        headers['Content-Length'] = info.size;
        // Set one by one, so a listener (the browser tests) can read them back.
        for (const [name, value] of Object.entries(headers)) res.setHeader(name, value);
        res.writeHead(200);
        res.end(req.method === 'HEAD' ? undefined : await readFile(file + suffix));
        return;
      }
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    } catch (e) {
      res.writeHead(500, { 'Content-Type': 'text/plain' }).end(String(e) + '\n');
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const root = process.argv[2] || 'build-web/site';
  const server = await startServer(root, Number(process.argv[3] || 8080));
  console.log(`serving ${root} at http://127.0.0.1:${server.address().port}/`);
}
