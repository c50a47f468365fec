// Sends a file of the built page as the game's own server does (scripts/serve_page.py): the
// gzip copy the build made beside it, when there is one and the browser accepts gzip, with
// the file's own type. The tests and the figures then see the bytes a phone would get.
import fs from 'node:fs';
import path from 'node:path';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.txt': 'text/plain',
  '.scenario': 'text/plain', '.script': 'text/plain', '.webmanifest': 'application/manifest+json' };

export function sendPageFile(req, res, file, headers = {}) {
  const type = types[path.extname(file)] || 'application/octet-stream';
  const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '') && fs.existsSync(file + '.gz') && fs.existsSync(file);
  fs.readFile(gzip ? file + '.gz' : file, (err, body) => {
    if (err) { res.writeHead(404); res.end('not found'); return; }
    const head = { 'Content-Type': type, 'Cache-Control': 'no-cache', ...headers };
    if (gzip) Object.assign(head, { 'Content-Encoding': 'gzip', Vary: 'Accept-Encoding' });
    res.writeHead(200, head);
    res.end(body);
  });
}
