// Serves the built page (blinkbow.html and its .js, .wasm and .data) on the loopback address only.
//   node web/serve.mjs DIR [PORT]   (PORT 0 picks a free one; the address is printed)
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
};

export function serve(dir, port = 0) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (rel === '/') rel = '/blinkbow.html';
    const file = path.resolve(root, '.' + rel);
    // The page's own files only: nothing else of the build folder, nothing outside it.
    if (path.dirname(file) !== root || !/^blinkbow\.(html|js|wasm|data)$/.test(path.basename(file))) {
      res.writeHead(404).end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-store' });
      res.end(data);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dir, port] = process.argv.slice(2);
  const server = await serve(dir || 'build/web', Number(port || 8022));
  console.log(`web: serving http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
