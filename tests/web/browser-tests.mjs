// The browser build in a real Chromium on a phone-sized touch screen (412 x 915): the splash
// and the home screen show, real touches reach the level list and mark a difference, a won
// level's stars survive a reload, and the repository's scenarios pass in the page.
//
// Usage: node tests/web/browser-tests.mjs [--page DIR] [--only NAME] [--shots DIR]
//   --page DIR   the built page (default build/web)
//   --only NAME  run only the checks whose name contains NAME
//   --shots DIR  keep the screenshots there
// Chromium is found on PATH (or DW_CHROMIUM). Prints one line per check and, last,
// "N passed, M failed".
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { sendPageFile } from './pageFiles.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const pageDir = path.resolve(option('--page', path.join(repo, 'build/web')));
const only = option('--only', '');
const shotsDir = option('--shots', '') || fs.mkdtempSync(path.join(os.tmpdir(), 'dw-web-shots-'));
fs.mkdirSync(shotsDir, { recursive: true });

// ---- a static server for the page and the scenarios (loopback only, any free port) ----
const mounts = [['/tests/scenarios/', path.join(repo, 'tests/scenarios')], ['/', pageDir]];
// Answers for the game's web client: a reply, a missing page, a body over the cap, and a
// server that never answers.
const held = [];
// While set, the server answers nothing but drops each connection, as a dead network would
// (for the page and its service worker alike).
let serverDown = false;
function answerNet(url, res) {
  if (url === '/net/ok') { res.writeHead(200, { 'Content-Type': 'text/plain' }); res.end('ok'); return true; }
  if (url === '/net/missing') { res.writeHead(404); res.end('no such page'); return true; }
  if (url === '/net/big') {
    res.writeHead(200, { 'Content-Type': 'application/octet-stream' });
    res.end(Buffer.alloc(3 * 1024 * 1024, 97));
    return true;
  }
  if (url === '/net/silent') { held.push(res); return true; }
  return false;
}
// Files of the page the server refuses (503) a number of times, or holds back until a check
// lets them go: a download that fails, or one still on its way.
const refusals = new Map();
const heldBack = new Map();  // path -> the answers waiting, or [] while held with none
const holdBack = (url) => heldBack.set(url, []);
function letGo(url) {
  const waiting = heldBack.get(url) || [];
  heldBack.delete(url);
  for (const send of waiting) send();
}
// Every path asked for, in order.
const asked = [];
const server = http.createServer((req, res) => {
  if (serverDown) { req.socket.destroy(); return; }
  const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  asked.push(url);
  if (answerNet(url, res)) return;
  if (refusals.get(url) > 0) {
    refusals.set(url, refusals.get(url) - 1);
    res.writeHead(503);
    res.end('busy');
    return;
  }
  for (const [prefix, dir] of mounts) {
    if (!url.startsWith(prefix)) continue;
    let file = path.join(dir, url.slice(prefix.length) || 'index.html');
    if (!file.startsWith(dir)) break;
    if (heldBack.has(url)) heldBack.get(url).push(() => sendPageFile(req, res, file));
    else sendPageFile(req, res, file);
    return;
  }
  res.writeHead(404);
  res.end('not found');
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

// ---- the browser ----
function findChromium() {
  if (process.env.DW_CHROMIUM) return process.env.DW_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).stdout.trim();
    if (found) return found;
  }
  return null;
}
const chromium = findChromium();
if (!chromium) {
  console.log('no chromium on PATH: the browser tests cannot run');
  process.exit(1);
}
const flags = ['--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run', '--disable-dev-shm-usage',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--autoplay-policy=no-user-gesture-required', '--window-size=412,915'];
// Chromium refuses to start as root with its sandbox; players are never root. A container's
// small /dev/shm would crash it, hence --disable-dev-shm-usage.
if (process.getuid?.() === 0) flags.push('--no-sandbox');
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'dw-web-profile-'));
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: flags,
  userDataDir: profile, protocolTimeout: 120000 });
const phone = { width: 412, height: 915, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

// ---- helpers ----
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A page with its console lines collected, and waits on them.
// `setup` runs in the page before any of its scripts (stand-ins for the browser's services).
async function openPage(url, { setup = null, arg = null, on = browser } = {}) {
  const page = await on.newPage();
  if (setup) await page.evaluateOnNewDocument(setup, arg);
  await page.setViewport(phone);
  const lines = [];
  const waiters = [];
  page.on('console', (m) => {
    const text = m.text();
    lines.push(text);
    for (let i = waiters.length - 1; i >= 0; i--) {
      if (waiters[i].test(text)) waiters.splice(i, 1)[0].resolve(text);
    }
  });
  page.on('pageerror', (e) => lines.push('page error: ' + e.message));
  const waitLine = (re, ms = 30000, from = 0) => {
    const hit = lines.slice(from).find((l) => re.test(l));
    if (hit) return Promise.resolve(hit);
    return new Promise((resolve, reject) => {
      const w = { test: (l) => re.test(l), resolve: (l) => { clearTimeout(t); resolve(l); } };
      const t = setTimeout(() => {
        waiters.splice(waiters.indexOf(w), 1);
        reject(new Error(`no console line ${re} within ${ms} ms; last lines:\n  ` + lines.slice(-8).join('\n  ')));
      }, ms);
      waiters.push(w);
    });
  };
  await page.goto(base + url, { waitUntil: 'load' });
  return { page, lines, waitLine };
}

// Calls one of the game's page probes (app/WebPageProbe.cpp).
const probe = (page, name, type, argTypes = [], values = []) =>
  page.evaluate((n, t, at, v) => Module.ccall(n, t, at, v), name, type, argTypes, values);

// A probe point (canvas pixels from the bottom-left) as a CSS point of the page.
async function cssPoint(page, found) {
  if (!found) return null;
  return page.evaluate(() => {
    const c = Module.canvas;
    const box = c.getBoundingClientRect();
    const sx = c.width / box.width, sy = c.height / box.height;
    return { x: box.left + Module.ccall('dwPointX', 'number') / sx,
             y: box.top + (c.height - Module.ccall('dwPointY', 'number')) / sy };
  });
}

// A real finger: touch events through the browser's input pipeline.
async function touch(page, p) {
  const cdp = await page.createCDPSession();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
  await sleep(60);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

async function until(what, fn, ms = 20000) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(100);
  }
}

// A screenshot and its spread of colours (a blank canvas has one).
async function shot(page, name) {
  const file = path.join(shotsDir, name + '.png');
  const data = await page.screenshot({ encoding: 'base64' });
  fs.writeFileSync(file, Buffer.from(data, 'base64'));
  const stats = await page.evaluate(async (b64) => {
    const blob = await (await fetch('data:image/png;base64,' + b64)).blob();
    const bitmap = await createImageBitmap(blob);
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    const grid = [];
    for (let y = 0; y < c.height; y += 8) {
      for (let x = 0; x < c.width; x += 8) {
        const i = (y * c.width + x) * 4;
        colours.add((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3));
        grid.push(px[i] + px[i + 1] + px[i + 2]);
      }
    }
    return { colours: colours.size, grid };
  }, data);
  return { file, ...stats };
}

const difference = (a, b) => a.grid.reduce((s, v, i) => s + Math.abs(v - b.grid[i]), 0) / a.grid.length;

// ---- the checks ----
const checks = [];
const check = (name, fn) => checks.push({ name, fn });

check('splash, then the home screen', async () => {
  const { page, waitLine } = await openPage('index.html');
  await waitLine(/^first frame$/);
  // Everything the page fetched until the splash is on the canvas, the fonts included.
  const fetched = await page.evaluate(() => performance.getEntriesByType('navigation')
    .concat(performance.getEntriesByType('resource'))
    .map((e) => ({ name: e.name, bytes: Math.max(e.transferSize || 0, e.encodedBodySize || 0) })));
  const bytes = fetched.reduce((sum, e) => sum + e.bytes, 0);
  console.log(`     ${(bytes / 1e6).toFixed(2)} MB before the splash: ` +
    fetched.map((e) => `${e.name.split('/').pop() || 'page'} ${(e.bytes / 1e6).toFixed(2)}`).join(', '));
  await sleep(400);
  const splash = await shot(page, 'splash');
  await waitLine(/^scene loaded: 1$/, 20000);
  await sleep(800);
  const home = await shot(page, 'home');
  await page.close();
  if (splash.colours < 4) throw new Error(`the splash is blank (${splash.colours} colours)`);
  if (home.colours < 4) throw new Error(`the home screen is blank (${home.colours} colours)`);
  const d = difference(splash, home);
  if (d < 5) throw new Error(`the splash and the home screen look the same (mean difference ${d.toFixed(1)})`);
  if (bytes > 3e6) throw new Error(`${(bytes / 1e6).toFixed(2)} MB were fetched before the splash showed; at most 3 MB may be`);
});

// The page's resources that had come when the first frame showed, by file name.
const beforeFirstFrame = (page) => page.evaluate(() => performance.getEntriesByType('resource')
  .filter((e) => e.responseEnd <= Module.dwFirstFrameAt).map((e) => e.name.split('/').pop()));

// A fresh visit of its own (no service worker or cache from the other checks), so the page's
// files come from the server.
async function freshVisit(url, run) {
  const context = await browser.createBrowserContext();
  try {
    return await run(await openPage(url, { on: context }));
  } finally {
    await context.close();
  }
}

check('the other screens\' files come after the first frame, tried again when refused, and the splash waits for them', async () => {
  // Refused until the page has said so (the service worker's first copy is refused too).
  refusals.set('/later.data', Infinity);
  try {
    await freshVisit('index.html', async ({ page, lines, waitLine }) => {
      await waitLine(/^first frame$/);
      const early = (await beforeFirstFrame(page)).filter((n) => /^later\.|\.ttc$/.test(n));
      if (early.length) throw new Error('fetched before the first frame: ' + early.join(', '));
      await waitLine(/the other screens' files could not be fetched \(.*503.*\); trying again/, 10000);
      // Refused again: the page says why the splash stays.
      const notice = await until('the notice of a missing connection', () => page.evaluate(() => {
        const box = document.getElementById('dw-notice');
        return !box.hidden && box.querySelector('p').textContent;
      }), 10000);
      if (!/needs a connection/.test(notice)) throw new Error('the notice said: ' + notice);
      await waitLine(/^splash: waiting for the other screens' files$/, 10000);
      await sleep(1000);
      if (lines.some((l) => l === 'scene loaded: 1')) throw new Error('the home screen opened before its files came');
      // Its button tries at once; the file comes, slowly.
      refusals.delete('/later.data');
      holdBack('/later.data');
      const mark = asked.length;
      await page.click('#dw-notice button');
      await until('the page to ask again', async () => asked.slice(mark).includes('/later.data'), 5000);
      letGo('/later.data');
      await waitLine(/^scene loaded: 1$/, 10000);
      await sleep(800);
      const home = await shot(page, 'home-after-late-files');
      const missing = lines.filter((l) => /not found|could not be loaded|cannot be read|no typeface/.test(l));
      if (missing.length) throw new Error('the game missed files that came late:\n  ' + missing.join('\n  '));
      if (!lines.some((l) => /^audio: sound Sounds\/Music waits for its file/.test(l)))
        throw new Error('the music did not wait for its file');
      if (home.colours < 4) throw new Error(`the home screen is blank (${home.colours} colours)`);
      if (await page.evaluate(() => !document.getElementById('dw-notice').hidden)) throw new Error('the notice stayed');
    });
  } finally {
    refusals.delete('/later.data');
    letGo('/later.data');
  }
});

// The pixels of a box of the page (CSS pixels), as 0-765 sums a pixel.
async function boxPixels(page, box) {
  const data = await page.screenshot({ encoding: 'base64', clip: box });
  return page.evaluate(async (b64) => {
    const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const sums = [];
    for (let i = 0; i < px.length; i += 4) sums.push(px[i] + px[i + 1] + px[i + 2]);
    return sums;
  }, data);
}
const pixelsChanged = (a, b) => a.reduce((n, v, i) => n + (Math.abs(v - b[i]) > 90 ? 1 : 0), 0);

check('a text with characters outside the typeface\'s cut is drawn with the full face, fetched only then', async () => {
  const font = '/assets/Fonts/wqy-microhei.ttc';
  holdBack(font);
  try {
    await freshVisit('index.html', async ({ page, lines, waitLine }) => {
      await waitLine(/^scene loaded: 1$/, 20000);
      await sleep(800);
      if (asked.includes(font)) throw new Error('the full typeface was fetched with no text needing it');
      const label = 'PlayBtnLabel';
      let where = await cssPoint(page, await probe(page, 'dwNodePoint', 'number', ['string'], [label]));
      if (!where) throw new Error('no shown label ' + label);
      const box = { x: where.x - 70, y: where.y - 22, width: 140, height: 44 };
      // Two rare ideographs between letters the cut has.
      const text = 'A\u9F98\u9F49A';
      if (!(await probe(page, 'dwSetNodeText', 'number', ['string', 'string'], [label, text]))) throw new Error('no label to set');
      await waitLine(/^text: ".*" has characters the typeface lacks; drawn with those it has until the full face is in$/, 5000);
      await until('the full typeface asked for', async () => asked.includes(font), 5000);
      await sleep(1500);
      const without = await boxPixels(page, box);
      letGo(font);
      await waitLine(/^text: the full typeface is in \(\d+ bytes\)$/, 20000);
      const changed = await until('the label drawn again', async () => {
        const n = pixelsChanged(without, await boxPixels(page, box));
        return n > 40 ? n : 0;
      }, 5000);
      await shot(page, 'full-typeface');
      const lacking = lines.filter((l) => /has characters the typeface lacks/.test(l));
      if (lacking.length !== 1) throw new Error(`the missing characters were logged ${lacking.length} times`);
      console.log(`     ${changed} pixels of the label changed when the full face came`);
      if ((await beforeFirstFrame(page)).some((n) => /\.ttc$/.test(n))) throw new Error('the full typeface came before the first frame');
    });
  } finally {
    letGo(font);
  }
});

// Records each value the loading bar shows, with when (the page's clock).
function watchLoadingBar() {
  window.dwBar = [];
  addEventListener('DOMContentLoaded', () => {
    const bar = document.getElementById('dw-bar');
    new MutationObserver(() => dwBar.push([performance.now(), Number(bar.getAttribute('aria-valuenow'))]))
      .observe(bar, { attributes: true, attributeFilter: ['aria-valuenow'] });
  });
}

check('the loading bar follows the bytes of the program and its data, and is full only when both are in', async () => {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(watchLoadingBar);
  await page.setViewport(phone);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  // The bytes come over the (slowed) network, not from a cache or the service worker.
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.setBypassServiceWorker', { bypass: true });
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 40, downloadThroughput: 4e6 / 8, uploadThroughput: 1e6 / 8 });
  const first = new Promise((resolve) => page.on('console', (m) => { if (m.text() === 'first frame') resolve(); }));
  await page.goto(base + 'index.html', { waitUntil: 'load' });
  await first;
  const got = await page.evaluate(() => ({ bar: window.dwBar,
    ends: performance.getEntriesByType('resource').filter((e) => /index\.(wasm|data)$/.test(e.name))
      .map((e) => [e.name.split('/').pop(), e.responseEnd]) }));
  await page.close();
  const values = got.bar.map(([, v]) => v);
  const full = got.bar.find(([, v]) => v >= 100);
  const lastIn = Math.max(...got.ends.map(([, t]) => t));
  if (values.some((v, i) => i && v < values[i - 1])) throw new Error('the bar went back: ' + values.join(' '));
  if (new Set(values).size < 5 || values[0] > 30) throw new Error('the bar moved in too few steps: ' + values.join(' '));
  if (got.ends.length !== 2 || !full) throw new Error(`the bar ended at ${values.at(-1)}; files ${JSON.stringify(got.ends)}`);
  if (full[0] < lastIn - 100) throw new Error(`the bar was full at ${full[0].toFixed(0)} ms, the last file in at ${lastIn.toFixed(0)} ms`);
});

// Opens the game at the home screen of a fresh visit (the splash takes its 4.5 s).
async function atHome() {
  const opened = await openPage('index.html');
  await opened.waitLine(/^scene loaded: 1$/, 20000);
  await sleep(500);
  return opened;
}

async function press(page, handler) {
  const p = await cssPoint(page, await probe(page, 'dwButtonPoint', 'number', ['string'], [handler]));
  if (!p) throw new Error('no shown button bound to ' + handler);
  await touch(page, p);
}

// From the home screen to the level list by touch; a first visit shows how to play on the way.
async function toLevelList(opened) {
  const { page, waitLine } = opened;
  await press(page, 'playBtnClick');
  await sleep(600);
  if (await probe(page, 'dwButtonPoint', 'number', ['string'], ['HelpCloseButtonClick'])) await press(page, 'HelpCloseButtonClick');
  await waitLine(/^scene loaded: 2$/, 10000);
}

// From the home screen to level 1 by touch; resolves when its pictures are on the board.
async function startLevel(opened) {
  const { page, lines, waitLine } = opened;
  await toLevelList(opened);
  await sleep(800);
  await press(page, 'StartBtnClick');
  await waitLine(/^scene loaded: 3$/, 10000).catch(async (e) => { await shot(page, 'start-failed'); throw e; });
  await until('the level pictures', async () => (await probe(page, 'dwPicturesOut', 'number')) === 0);
  await sleep(800);
  return lines;
}

check('a touch on Play reaches the level list', async () => {
  const opened = await atHome();
  await toLevelList(opened);
  await sleep(1000);
  await shot(opened.page, 'level-list');
  await opened.page.close();
});

check('a level starts and a touch on a difference marks it', async () => {
  const opened = await atHome();
  await startLevel(opened);
  const { page } = opened;
  if ((await probe(page, 'dwMarkerFound', 'number', ['number'], [0])) !== 0) throw new Error('marker 0 is found before any touch');
  await shot(page, 'level');
  await touch(page, await cssPoint(page, await probe(page, 'dwMarkerPoint', 'number', ['number'], [0])));
  await until('marker 0 found', async () => (await probe(page, 'dwMarkerFound', 'number', ['number'], [0])) === 1, 5000);
  if ((await probe(page, 'dwMarkerFound', 'number', ['number'], [1])) !== 0) throw new Error('marker 1 was marked too');
  await sleep(600);
  await shot(page, 'level-found');
  await page.close();
});

check('a reload keeps "StarCount" after a won level', async () => {
  const opened = await atHome();
  await startLevel(opened);
  const { page, waitLine } = opened;
  const before = await probe(page, 'dwSavedInt', 'number', ['string'], ['StarCount']);
  for (let i = 0; i < 8; i++) {
    await touch(page, await cssPoint(page, await probe(page, 'dwMarkerPoint', 'number', ['number'], [i])));
    await until(`marker ${i} found`, async () => (await probe(page, 'dwMarkerFound', 'number', ['number'], [i])) === 1, 5000);
    await sleep(250);
  }
  const won = await until('the stars of the won level', async () => {
    const v = await probe(page, 'dwSavedInt', 'number', ['string'], ['StarCount']);
    return v > before ? v : 0;
  }, 10000);
  await until('the save to IndexedDB', async () => (await probe(page, 'dwSavesOut', 'number')) === 0, 10000);
  const mark = opened.lines.length;
  await page.reload({ waitUntil: 'load' });
  await waitLine(/^first frame$/, 20000, mark);
  const after = await probe(page, 'dwSavedInt', 'number', ['string'], ['StarCount']);
  await page.close();
  if (after !== won) throw new Error(`StarCount was ${won} before the reload and ${after} after it`);
});

// The saved files as IndexedDB holds them, changed from a page of the site while the game is
// closed, as a crash mid-write or a cleared site would leave them for its next start (the
// running game would make a deleted file again itself).
async function spoilSaves(spoil) {
  const page = await browser.newPage();
  await page.goto(base + 'scenario-fixtures/files.txt');
  await page.evaluate((f) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/save');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction(['FILE_DATA'], 'readwrite');
      (0, eval)('(' + f + ')')(tx.objectStore('FILE_DATA'));
      tx.oncomplete = () => { db.close(); resolve(); };
      tx.onabort = () => reject(tx.error);
    };
  }), spoil.toString());
  await page.close();
}

check('a damaged or missing save file is handled as on the desktop', async () => {
  const cases = [
    ['damaged', (files) => {
      const get = files.get('/save/settings.db');
      get.onsuccess = () => {
        const entry = get.result;
        entry.contents = new TextEncoder().encode('this is not a database, only words in its place');
        entry.timestamp = new Date();
        files.put(entry, '/save/settings.db');
      };
    }],
    ['missing', (files) => { for (const f of ['settings.db', 'settings.db-wal', 'settings.db-shm']) files.delete('/save/' + f); }],
  ];
  for (const [name, spoil] of cases) {
    const opened = await atHome();
    await savesIn(opened.page);
    await opened.page.close();
    await spoilSaves(spoil);
    const { page, lines, waitLine } = await atHome();
    const said = lines.filter((l) => /^(\w+: )?settings store:/.test(l));
    await setSaved(page, 'WebCheck', 7);
    const kept = await saved(page, 'WebCheck');
    await page.close();
    if (!said.length || said.some((l) => /settings store: opened /.test(l)))
      throw new Error(`${name}: the store said ${JSON.stringify(said)}; the page said:\n  ` + lines.slice(0, 12).join("\n  "));
    if (kept !== 7) throw new Error(`${name}: the store did not keep a write afterwards (${kept})`);
    console.log(`     ${name}: ${said.join(' | ')}`);
  }
});

const saved = (page, key) => probe(page, 'dwSavedInt', 'number', ['string'], [key]);
const setSaved = (page, key, value) => probe(page, 'dwSetSavedInt', null, ['string', 'number'], [key, value]);
const savesIn = (page) => until('the saves in IndexedDB', async () => (await probe(page, 'dwSavesOut', 'number')) === 0, 10000);
const noticeShown = (page) => page.evaluate(() => {
  const box = document.getElementById('dw-notice');
  return box && !box.hidden ? box.querySelector('p').textContent : '';
});

check('a second tab says the game is open elsewhere; taking over carries the first tab\'s last write', async () => {
  const first = await atHome();
  await setSaved(first.page, 'WebCheck', 5);
  await savesIn(first.page);
  const second = await openPage('index.html');
  await second.waitLine(/^settings: the game is open in another tab$/, 20000);
  const said = await noticeShown(second.page);
  // The second tab's game waits for the saves: it has not started.
  const started = second.lines.some((l) => /^scene loaded/.test(l));
  // The first tab plays on meanwhile; the second must start from this.
  await setSaved(first.page, 'WebCheck', 6);
  await second.page.click('#dw-notice button');
  await first.waitLine(/this one stops$/, 10000);
  const firstSays = await noticeShown(first.page);
  await second.waitLine(/^scene loaded: 1$/, 20000);
  const taken = await saved(second.page, 'WebCheck');
  // A write in the stopped tab stays there.
  await setSaved(first.page, 'WebCheck', 99);
  await sleep(500);
  await first.page.close();
  const mark = second.lines.length;
  await second.page.reload({ waitUntil: 'load' });
  await second.waitLine(/^scene loaded: 1$/, 20000, mark);
  const after = await saved(second.page, 'WebCheck');
  await second.page.close();
  if (!/open in another tab/.test(said) || started) throw new Error(`the second tab said "${said}" and started: ${started}`);
  if (!/now open in another tab/.test(firstSays)) throw new Error(`the first tab said "${firstSays}" once taken over`);
  if (taken !== 6) throw new Error(`the tab that took over read WebCheck ${taken}, not the first tab's last write 6`);
  if (after !== 6) throw new Error(`after the stopped tab wrote 99, a reload read WebCheck ${after}`);
});

check('site data cleared while the game is open: the next write makes the database again with everything', async () => {
  const opened = await atHome();
  const { page, lines, waitLine } = opened;
  await savesIn(page);
  const cdp = await page.createCDPSession();
  await cdp.send('Storage.clearDataForOrigin', { origin: new URL(base).origin, storageTypes: 'indexeddb' });
  await cdp.detach();
  await waitLine(/^settings: .*making it again/, 10000);
  await setSaved(page, 'WebCheck', 8);
  await savesIn(page);
  const mark = lines.length;
  await page.reload({ waitUntil: 'load' });
  await waitLine(/^scene loaded: 1$/, 20000, mark);
  const kept = await saved(page, 'WebCheck');
  // Not only the new write: what the page held before the database went (a first-run default).
  const levels = await saved(page, 'LvlCount');
  await page.close();
  if (kept !== 8 || levels !== 309) throw new Error(`after the reload WebCheck read ${kept} and LvlCount ${levels}`);
});

check('a tab closed right after a win keeps the win', async () => {
  const opened = await atHome();
  await startLevel(opened);
  const { page } = opened;
  const before = await saved(page, 'StarCount');
  for (let i = 0; i < 8; i++) {
    await touch(page, await cssPoint(page, await probe(page, 'dwMarkerPoint', 'number', ['number'], [i])));
    await until(`marker ${i} found`, async () => (await probe(page, 'dwMarkerFound', 'number', ['number'], [i])) === 1, 5000);
  }
  const won = await until('the stars of the won level', async () => {
    const v = await saved(page, 'StarCount');
    return v > before ? v : 0;
  }, 10000);
  // Closed at once, no wait for the save.
  await page.close();
  const again = await atHome();
  const after = await saved(again.page, 'StarCount');
  await again.page.close();
  if (after !== won) throw new Error(`StarCount was ${won} when the tab closed and ${after} when it opened again`);
});

// The service worker's caches, as the page sees them.
const cachedPictures = (page) => page.evaluate(async () => {
  const cache = await caches.open('dw-pictures');
  return (await cache.keys()).map((r) => new URL(r.url).pathname.replace(/^.*\/assets\//, ''));
});

check('installable, and played offline from the cache; a level whose pictures never came says so until they do', async () => {
  const opened = await atHome();
  const { page } = opened;
  const manifest = await page.evaluate(async () => {
    const m = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
    const icons = [];
    for (const icon of m.icons) {
      const r = await fetch(new URL(icon.src, location.href));
      const bitmap = await createImageBitmap(await r.blob());
      icons.push(`${icon.sizes}=${bitmap.width}x${bitmap.height}`);
    }
    return { name: m.name, display: m.display, start: m.start_url, icons };
  });
  await until('the service worker in charge', () => page.evaluate(() => !!navigator.serviceWorker.controller), 20000);
  await startLevel(opened);
  // The level's pictures are kept, and the next levels' are fetched ahead.
  const kept = await until('the next levels\' pictures', async () => {
    const files = await cachedPictures(page);
    const numbers = files.filter((f) => f.startsWith('OriginalImg/')).map((f) => Number(/(\d+)\.png$/.exec(f)[1]));
    const shown = Math.min(...numbers);
    return [1, 2, 3].every((k) => numbers.includes(shown + k) && files.includes(`DiffrentImg/img_different_${shown + k}.png`)) ? files : null;
  }, 20000);
  await page.close();
  if (manifest.name !== 'Dapplewick' || manifest.display !== 'standalone' || manifest.icons.join() !== '192x192=192x192,512x512=512x512')
    throw new Error('the manifest: ' + JSON.stringify(manifest));

  const markerFound = (p, i) => probe(p, 'dwMarkerFound', 'number', ['number'], [i]);
  const tapMarker = async (p, i) => touch(p, await cssPoint(p, await probe(p, 'dwMarkerPoint', 'number', ['number'], [i])));
  serverDown = true;
  let offline = null, far = null, noticeOnKept, noticeOnFar, scoredOffline;
  try {
    // The level played before: from the cache, as if online.
    offline = await atHome();
    await startLevel(offline);
    noticeOnKept = await probe(offline.page, 'dwNodeShown', 'number', ['string'], ['NotInternetCan']);
    await tapMarker(offline.page, 0);
    await until('marker 0 found offline', async () => (await markerFound(offline.page, 0)) === 1, 5000);
    await offline.page.close();
    offline = null;
    // A level far ahead, never fetched: the notice, and no taps, until its pictures come.
    far = await atHome();
    await setSaved(far.page, 'SelectPage', 200);
    await startLevel(far);
    noticeOnFar = await until('the no-network notice', async () =>
      (await probe(far.page, 'dwNodeShown', 'number', ['string'], ['NotInternetCan'])) === 1 ? 1 : 0, 10000).catch(() => 0);
    await tapMarker(far.page, 0);
    await sleep(800);
    scoredOffline = await markerFound(far.page, 0);
  } finally {
    serverDown = false;
    if (offline) await offline.page.close();
  }
  // Back online: the pictures come without a reload, the notice goes, taps score.
  await far.page.evaluate(() => dispatchEvent(new Event('online')));
  await until('the pictures after the network came back', async () =>
    (await probe(far.page, 'dwNodeShown', 'number', ['string'], ['NotInternetCan'])) === 0, 15000);
  await tapMarker(far.page, 0);
  await until('marker 0 found once the pictures came', async () => (await markerFound(far.page, 0)) === 1, 5000);
  await far.page.close();
  if (noticeOnKept === 1) throw new Error('a level whose pictures were kept showed the no-network notice');
  if (noticeOnFar !== 1) throw new Error('a level whose pictures could not be fetched showed no notice');
  if (scoredOffline !== 0) throw new Error('a tap scored on a board without its pictures');
  console.log(`     pictures kept: ${kept.length}`);
});

// A closed port on this machine: a listener opened and shut again.
async function closedPort() {
  const probeServer = http.createServer();
  await new Promise((r) => probeServer.listen(0, '127.0.0.1', r));
  const port = probeServer.address().port;
  await new Promise((r) => probeServer.close(r));
  return port;
}

check('web requests keep the desktop client\'s time-out and body cap', async () => {
  const opened = await atHome();
  const { page } = opened;
  const get = async (url, timeout) => {
    const t0 = Date.now();
    if (!(await probe(page, 'dwRequestStart', 'number', ['string', 'number'], [url, timeout]))) throw new Error('no web client');
    const state = await until('the answer of ' + url, async () => {
      const s = await probe(page, 'dwRequestState', 'number');
      return s > 0 ? s : 0;
    }, (timeout + 5) * 1000);
    return { state, ms: Date.now() - t0, code: await probe(page, 'dwRequestCode', 'number'),
      size: await probe(page, 'dwRequestBodySize', 'number'), error: await probe(page, 'dwRequestError', 'string') };
  };
  const ok = await get(base + 'net/ok', 3);
  if (ok.state !== 1 || ok.code !== 200 || ok.size !== 2) throw new Error('a plain reply came back as ' + JSON.stringify(ok));
  const missing = await get(base + 'net/missing', 3);
  if (missing.state !== 1 || missing.code !== 404) throw new Error('a 404 came back as ' + JSON.stringify(missing));
  const big = await get(base + 'net/big', 3);
  if (big.state !== 1 || big.size !== 1024 * 1024) throw new Error('a 3 MiB body came back as ' + JSON.stringify(big));
  const silent = await get(base + 'net/silent', 1);
  if (silent.state !== 2 || !/time-out after 1 s/.test(silent.error) || silent.ms < 900 || silent.ms > 4000)
    throw new Error('a server that never answers came back as ' + JSON.stringify(silent));
  const dead = await get(`http://127.0.0.1:${await closedPort()}/`, 3);
  if (dead.state !== 2) throw new Error('a closed port came back as ' + JSON.stringify(dead));
  await page.close();
});

check('reachability follows the browser going offline', async () => {
  const opened = await atHome();
  const { page } = opened;
  const online = await probe(page, 'dwReachability', 'number');
  await page.setOfflineMode(true);
  await until('offline', async () => (await probe(page, 'dwReachability', 'number')) === 0 ? 'yes' : '', 3000);
  await page.setOfflineMode(false);
  await until('online again', async () => (await probe(page, 'dwReachability', 'number')) === 2 ? 'yes' : '', 3000);
  await page.close();
  if (online !== 2) throw new Error('online, the game saw ' + online);
});

check('a hidden tab stops the game\'s clock', async () => {
  const opened = await atHome();
  const { page } = opened;
  // The page believes it is hidden, as when the player switches tabs or apps.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const clock = () => probe(page, 'dwGameTime', 'number');
  const running = await clock();
  await sleep(500);
  if ((await clock()) <= running) throw new Error('the game clock does not run while shown');
  await setHidden(true);
  const hiddenAt = await clock();
  await sleep(1500);
  const later = await clock();
  const shownAt = Date.now();
  await setHidden(false);
  await sleep(500);
  const shown = await clock();
  const away = (Date.now() - shownAt) / 1000;
  await page.close();
  if (later !== hiddenAt) throw new Error(`the clock ran ${(later - hiddenAt).toFixed(2)} s while hidden`);
  // Shown again, it runs on from where it stopped: no more than the time since (and a
  // clamped frame), never the 1.5 s it was hidden.
  if (shown <= later || shown - later > away + 0.34)
    throw new Error(`after showing again the clock moved ${(shown - later).toFixed(2)} s in ${away.toFixed(2)} s`);
});

// Counts the canvas's WebGL draw calls, and the animation frames that had any.
function countDraws() {
  window.dwDraws = 0;
  for (const proto of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
    for (const name of ['drawArrays', 'drawElements', 'clear']) {
      const real = proto[name];
      proto[name] = function (...a) { window.dwDraws++; return real.apply(this, a); };
    }
  }
}
// Over `ms`: the animation frames, and those in which the game drew anything.
const drawnFrames = (page, ms) => page.evaluate((ms) => new Promise((resolve) => {
  let frames = 0, drawn = 0, seen = window.dwDraws;
  const end = performance.now() + ms;
  (function tick() {
    frames++;
    if (window.dwDraws !== seen) drawn++;
    seen = window.dwDraws;
    if (performance.now() < end) requestAnimationFrame(tick); else resolve({ frames, drawn });
  })();
}), ms);
const setPageHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

check('a still screen draws nothing between its once-a-second refreshes; a hidden tab is silent', async () => {
  const { page, waitLine } = await openPage('index.html', { setup: countDraws });
  await waitLine(/^scene loaded: 1$/, 20000);
  // The home screen with its settings panel up, once its opening moves are over.
  await press(page, 'SettingBtnClick');
  await sleep(1500);
  const still = await drawnFrames(page, 3000);
  const sound = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
  const playing = await sound();
  await setPageHidden(page, true);
  const hidden = await until('the sound stopped', async () => ((await sound()) === 'suspended' ? 'suspended' : ''), 3000).catch(() => sound());
  await setPageHidden(page, false);
  const shown = await until('the sound again', async () => ((await sound()) === 'running' ? 'running' : ''), 3000).catch(() => sound());
  await page.close();
  if (still.frames < 30 || still.drawn > 4) throw new Error(`in 3 s of a still screen ${still.drawn} of ${still.frames} frames were drawn`);
  if (playing !== 'running' || hidden !== 'suspended' || shown !== 'running')
    throw new Error(`the sound was ${playing} when shown, ${hidden} when hidden and ${shown} when shown again`);
});

// A node's centre as a CSS point of the page, or null when it is not shown.
const nodePoint = async (page, name) => cssPoint(page, await probe(page, 'dwNodePoint', 'number', ['string'], [name]));
const zoomOf = async (page, name) => {
  const scale = await probe(page, 'dwZoom', 'number', ['string'], [name]);
  const [x, y] = await page.evaluate(() => [Module.ccall('dwPointX', 'number'), Module.ccall('dwPointY', 'number')]);
  return { scale, x, y };
};

// Fingers moved together in steps, as a hand does: `paths` holds each finger's start and end.
async function gesture(page, paths, steps = 8) {
  const cdp = await page.createCDPSession();
  const at = (k) => paths.map(([a, b], id) => ({ x: a.x + (b.x - a.x) * k / steps, y: a.y + (b.y - a.y) * k / steps, id: id + 1 }));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  await sleep(60);
  for (let k = 1; k <= steps; k++) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(k) });
    await sleep(40);
  }
  await sleep(60);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
  await sleep(300);
}

check('two fingers zoom both pictures, one finger pans them, and neither scores a tap', async () => {
  const opened = await atHome();
  await startLevel(opened);
  const { page, lines } = opened;
  const mark = lines.length;
  const c = await nodePoint(page, 'OriginalFrame');
  if (!c) throw new Error('no picture frame on the board');
  await gesture(page, [[{ x: c.x - 30, y: c.y }, { x: c.x - 110, y: c.y }], [{ x: c.x + 30, y: c.y }, { x: c.x + 110, y: c.y }]]);
  const original = await zoomOf(page, 'MainOriginalImg1');
  const different = await zoomOf(page, 'MainDifferentImg1');
  if (!(original.scale > 1.5)) throw new Error(`spreading two fingers from 60 to 220 px zoomed the picture to ${original.scale}`);
  if (Math.abs(original.scale - different.scale) > 1e-3) throw new Error(`the pictures zoomed apart: ${original.scale} and ${different.scale}`);
  await shot(page, 'level-zoomed');
  // One finger drags the zoomed pictures the way it moves (up the page is up the canvas).
  await gesture(page, [[{ x: c.x, y: c.y }, { x: c.x - 60, y: c.y - 50 }]]);
  const panned = await zoomOf(page, 'MainOriginalImg1');
  const twin = await zoomOf(page, 'MainDifferentImg1');
  if (!(panned.x < original.x - 10 && panned.y > original.y + 10))
    throw new Error(`a drag left and up moved the picture from (${original.x}, ${original.y}) to (${panned.x}, ${panned.y})`);
  if (Math.abs(panned.x - twin.x) > 0.5 || Math.abs(panned.y - twin.y) > 0.5)
    throw new Error(`the pictures panned apart: (${panned.x}, ${panned.y}) and (${twin.x}, ${twin.y})`);
  const taps = lines.slice(mark).filter((l) => l === 'single tap');
  const found = [];
  for (let i = 0; i < 8; i++) if ((await probe(page, 'dwMarkerFound', 'number', ['number'], [i])) === 1) found.push(i);
  await page.close();
  if (taps.length) throw new Error(`the gestures scored ${taps.length} tap(s)`);
  if (found.length) throw new Error(`the gestures marked difference(s) ${found.join(', ')}`);
});

check('with a mouse, a click marks a difference and the wheel zooms both pictures', async () => {
  const opened = await atHome();
  await startLevel(opened);
  const { page } = opened;
  if ((await probe(page, 'dwMarkerFound', 'number', ['number'], [2])) !== 0) throw new Error('marker 2 is found before any click');
  const m = await cssPoint(page, await probe(page, 'dwMarkerPoint', 'number', ['number'], [2]));
  await page.mouse.click(m.x, m.y, { delay: 60 });
  await until('marker 2 found by a click', async () => (await probe(page, 'dwMarkerFound', 'number', ['number'], [2])) === 1, 5000);
  const c = await nodePoint(page, 'OriginalFrame');
  await page.mouse.move(c.x, c.y);
  for (let i = 0; i < 4; i++) {
    await page.mouse.wheel({ deltaY: -120 });
    await sleep(80);
  }
  const zoomed = await until('the wheel zoom', async () => {
    const z = await zoomOf(page, 'MainOriginalImg1');
    return z.scale > 1.1 ? z : null;
  }, 5000);
  const twin = await zoomOf(page, 'MainDifferentImg1');
  await page.close();
  if (Math.abs(zoomed.scale - twin.scale) > 1e-3) throw new Error(`the wheel zoomed the pictures apart: ${zoomed.scale} and ${twin.scale}`);
});

// Stand-ins for the browser's share sheet, clipboard and vibration motor, recording calls.
// `kind`: 'sheet' (a share sheet), 'clipboard' (a clipboard that takes the text), 'refused'
// (one that refuses it, as without permission), 'none' (neither).
function deviceStandIns(kind) {
  window.dwCalls = { vibrate: [], share: [], clipboard: [] };
  Object.defineProperty(Navigator.prototype, 'vibrate', { configurable: true,
    value: (ms) => { dwCalls.vibrate.push(ms); return true; } });
  if (kind === 'sheet') {
    Object.defineProperty(Navigator.prototype, 'share', { configurable: true,
      value: (data) => { dwCalls.share.push(data); return Promise.resolve(); } });
  } else {
    delete Navigator.prototype.share;
  }
  const writeText = kind === 'refused'
    ? (text) => { dwCalls.clipboard.push(text); return Promise.reject(new DOMException('Write permission denied.', 'NotAllowedError')); }
    : (text) => { dwCalls.clipboard.push(text); return Promise.resolve(); };
  Object.defineProperty(Navigator.prototype, 'clipboard', { configurable: true,
    get: () => (kind === 'none' ? undefined : { writeText }) });
}
const calls = (page) => page.evaluate(() => window.dwCalls);

check('share opens the share sheet; without one the link goes to the clipboard, and the note says whether it did', async () => {
  // [stand-in, calls of the share sheet, of the clipboard, the note (null: none)]
  const cases = [['sheet', 1, 0, null], ['clipboard', 0, 1, 'Link copied to the clipboard'],
    ['refused', 0, 1, 'The link could not be copied'], ['none', 0, 0, 'The link could not be copied']];
  for (const [kind, sheets, copies, said] of cases) {
    const opened = await openPage('index.html', { setup: deviceStandIns, arg: kind });
    await opened.waitLine(/^scene loaded: 1$/, 20000);
    await sleep(500);
    const { page } = opened;
    await press(page, 'ShareBtnClick');
    const shown = await until('the note or the shared link', async () => {
      const c = await calls(page);
      return (await probe(page, 'dwNodeShown', 'number', ['string'], ['Toast'])) === 1 || c.share.length ? 1 : 0;
    }, 5000).catch(() => 0);
    await sleep(300);
    const got = await calls(page);
    const note = shown && (await probe(page, 'dwNodeShown', 'number', ['string'], ['Toast'])) === 1
      ? await probe(page, 'dwNodeText', 'string', ['string'], ['ToastText']) : null;
    await page.close();
    if (got.share.length !== sheets || got.clipboard.length !== copies || note !== said)
      throw new Error(`${kind}: ${JSON.stringify(got)}, note ${JSON.stringify(note)}`);
    const link = sheets ? got.share[0].text : got.clipboard[0];
    if ((sheets || copies) && (!/^https?:\/\//.test(link) || (sheets && got.share[0].title !== 'Dapplewick')))
      throw new Error(`${kind}: shared ${JSON.stringify(got)}`);
  }
});

check('switching vibration on vibrates once through navigator.vibrate', async () => {
  const opened = await openPage('index.html', { setup: deviceStandIns, arg: 'sheet' });
  await opened.waitLine(/^scene loaded: 1$/, 20000);
  await sleep(500);
  const { page } = opened;
  await press(page, 'SettingBtnClick');
  await sleep(500);
  await press(page, 'SettingVibrateBtnClick');  // off: no buzz
  await sleep(300);
  const off = (await calls(page)).vibrate.length;
  await press(page, 'SettingVibrateBtnClick');  // on again: one buzz to show it
  await until('a vibration', async () => (await calls(page)).vibrate.length > off, 5000);
  const { vibrate } = await calls(page);
  await page.close();
  if (off !== 0 || vibrate.length !== 1 || !(vibrate[0] > 0)) throw new Error('vibrations asked for: ' + JSON.stringify(vibrate));
});

check('a video offer answers "no video" as there is no ad SDK in a browser', async () => {
  const opened = await atHome();
  const { page, waitLine } = opened;
  await probe(page, 'dwSetSavedInt', null, ['string', 'number'], ['TipsCount', 0]);
  await probe(page, 'dwSetSavedInt', null, ['string', 'number'], ['HideStore', 1]);
  await startLevel(opened);
  await press(page, 'ShowHintBtnClick');
  await until('the video offer', async () => (await probe(page, 'dwNodeShown', 'number', ['string'], ['VideoHintCan'])) === 1, 5000);
  await sleep(400);
  const mark = opened.lines.length;
  await press(page, 'VideoHintYasBtnClick');
  await waitLine(/^No video available right now$/, 5000, mark);
  await until('the notice', async () => (await probe(page, 'dwNodeShown', 'number', ['string'], ['Toast'])) === 1, 3000);
  const text = await probe(page, 'dwNodeText', 'string', ['string'], ['ToastText']);
  await sleep(800);
  const usable = await probe(page, 'dwButtonPoint', 'number', ['string'], ['ShowHintBtnClick']);
  const tips = await probe(page, 'dwSavedInt', 'number', ['string'], ['TipsCount']);
  await page.close();
  if (text !== 'No video available right now') throw new Error('the notice read ' + JSON.stringify(text));
  if (!usable) throw new Error('the hint button is gone after the answer');
  if (tips !== 0) throw new Error(`the answer granted ${tips} hint(s)`);
});

check('sound starts on the first touch, not before', async () => {
  // A browser of its own, holding sound back until a gesture as phones do.
  const strict = await puppeteer.launch({ executablePath: chromium, headless: true,
    args: flags.filter((f) => !f.startsWith('--autoplay-policy')), protocolTimeout: 120000 });
  try {
    const opened = await openPage('index.html', { on: strict });
    await opened.waitLine(/^scene loaded: 1$/, 20000);
    await sleep(500);
    const { page } = opened;
    const state = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
    const before = await state();
    if (before !== 'suspended') throw new Error('before any touch the sound was ' + before);
    // A touch on the background, away from every button.
    const c = await page.evaluate(() => { const b = Module.canvas.getBoundingClientRect(); return { x: b.left + b.width / 2, y: b.top + b.height * 0.68 }; });
    await touch(page, c);
    await until('the sound running', async () => (await state()) === 'running', 5000);
  } finally {
    await strict.close();
  }
});

// A pixel of the page as it shows (CSS pixels at DPR 1).
const pagePixel = (page, x, y) => page.screenshot({ clip: { x, y, width: 1, height: 1 }, encoding: 'base64' })
  .then((b64) => page.evaluate(async (data) => {
    const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + data)).blob());
    const c = new OffscreenCanvas(1, 1);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    return Array.from(g.getImageData(0, 0, 1, 1).data.slice(0, 3));
  }, b64));

check('on a phone: the bars show the scene, sideways asks to turn, Back goes back a screen and at home asks to leave; the page left can start again', async () => {
  const opened = await atHome();
  const { page, lines, waitLine } = opened;
  // 412 x 915 letterboxes the portrait game with a bar above it: the home screen's sky there.
  const bar = await pagePixel(page, 206, 6);
  await page.setViewport({ ...phone, width: 915, height: 412 });
  const sideways = await page.evaluate(() => getComputedStyle(document.getElementById('dw-turn')).display);
  await page.setViewport(phone);
  const upright = await page.evaluate(() => getComputedStyle(document.getElementById('dw-turn')).display);
  await toLevelList(opened);
  await sleep(600);
  let mark = lines.length;
  await page.goBack();
  await waitLine(/^scene loaded: 1$/, 10000, mark);
  await sleep(600);
  const stayed = page.url();
  await page.goBack();
  const asked = await until('the exit prompt', async () => (await probe(page, 'dwNodeShown', 'number', ['string'], ['ExitCan'])) === 1, 5000)
    .catch(() => false);
  const after = page.url();
  await press(page, 'ExitYasBtnClick');
  await waitLine(/^left: the game has ended$/, 5000);
  const said = await noticeShown(page);
  mark = lines.length;
  await page.click('#dw-notice button');
  await waitLine(/^scene loaded: 1$/, 20000, mark);
  await page.close();
  if (bar.every((v) => v < 40)) throw new Error(`the bar above the game is dark (${bar})`);
  if (sideways !== 'flex' || upright !== 'none') throw new Error(`the turn prompt: ${sideways} sideways, ${upright} upright`);
  if (!/index\.html/.test(stayed) || !/index\.html/.test(after)) throw new Error(`Back left the game: ${stayed}, ${after}`);
  if (!asked) throw new Error('Back on the home screen did not ask whether to leave');
  if (!/Thanks for playing/.test(said)) throw new Error(`after leaving the page said "${said}"`);
});

// Every scenario of the repository, through index.html?script=, on the virtual clock.
// A photo given to the page's file picker becomes a level, played to a win, in each of the
// forms a phone gives: JPEG, PNG, WebP, and a JPEG stored sideways with its EXIF saying so.
// The photo is one of the pack's pictures (it has plenty in it), encoded by the browser. The
// bar moves in many small steps while the level is made, and the picture to share, which
// downloads as a PNG of the two pictures, shows the photo the right way up.
const photoForms = [
  { name: 'JPEG', type: 'image/jpeg', file: 'photo.jpg' },
  { name: 'PNG', type: 'image/png', file: 'photo.png' },
  { name: 'WebP', type: 'image/webp', file: 'photo.webp' },
  { name: 'JPEG turned by its EXIF', type: 'image/jpeg', file: 'photo-turned.jpg', orientation: 6 },
];

// Mean colours of an 8 x 6 grid over the top `h` rows of a picture, in the page.
const photoGrid = () => {
  window.dwPhotoGrid = (bitmap, h) => {
    const c = new OffscreenCanvas(bitmap.width, h);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const d = g.getImageData(0, 0, bitmap.width, h).data;
    const cells = [];
    for (let gy = 0; gy < 6; gy++)
      for (let gx = 0; gx < 8; gx++) {
        const sum = [0, 0, 0];
        let n = 0;
        for (let y = Math.floor((gy * h) / 6); y < Math.floor(((gy + 1) * h) / 6); y += 2)
          for (let x = Math.floor((gx * bitmap.width) / 8); x < Math.floor(((gx + 1) * bitmap.width) / 8); x += 2) {
            const i = (y * bitmap.width + x) * 4;
            for (let k = 0; k < 3; k++) sum[k] += d[i + k];
            n++;
          }
        cells.push(sum.map((v) => v / n));
      }
    return cells;
  };
};

for (const form of photoForms) {
  check(`a ${form.name} photo from the file picker becomes a level played to a win, the right way up`, async () => {
    const opened = await atHome();
    const { page, lines, waitLine } = opened;
    let made, shared;
    try {
      await page.evaluate(photoGrid);
      const photo = path.join(shotsDir, form.file);
      made = await page.evaluate(async (type, orientation) => {
        const bitmap = await createImageBitmap(await (await fetch('assets/OriginalImg/img_original_12.png')).blob());
        const w = bitmap.width, h = bitmap.height;
        // Stored turned a quarter anticlockwise; orientation 6 tells a viewer to turn it back.
        const c = new OffscreenCanvas(orientation ? h : w, orientation ? w : h);
        const g = c.getContext('2d');
        if (orientation) {
          g.translate(0, w);
          g.rotate(-Math.PI / 2);
        }
        g.drawImage(bitmap, 0, 0);
        let bytes = new Uint8Array(await (await c.convertToBlob({ type, quality: 0.92 })).arrayBuffer());
        if (orientation) {
          // "Exif\0\0", a little-endian TIFF head and one entry: tag 0x0112, SHORT, count 1.
          const exif = [0x45, 0x78, 0x69, 0x66, 0, 0, 0x49, 0x49, 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0,
            orientation, 0, 0, 0, 0, 0, 0, 0];
          const segment = [0xff, 0xe1, (exif.length + 2) >> 8, (exif.length + 2) & 255, ...exif];
          bytes = new Uint8Array([...bytes.subarray(0, 2), ...segment, ...bytes.subarray(2)]);
        }
        return { bytes: Array.from(bytes), width: w, height: h, grid: window.dwPhotoGrid(bitmap, h) };
      }, form.type, form.orientation || 0);
      fs.writeFileSync(photo, Buffer.from(made.bytes));
      const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'dw-web-downloads-'));
      const cdp = await page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });

      await toLevelList(opened);
      await sleep(800);
      const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }), press(page, 'PhotoBtnClick')]);
      if (chooser.isMultiple()) throw new Error('the picker takes several files');
      const accept = await page.evaluate(() => document.getElementById('photo-picker').accept);
      if (accept !== 'image/*') throw new Error(`the picker accepts "${accept}", not images`);
      const mark = lines.length;
      // The bar, read every frame while the level is made.
      const bar = page.evaluate(() => new Promise((resolve) => {
        const seen = [];
        const start = performance.now();
        const look = () => {
          const v = Module.ccall('dwImageFill', 'number', ['string'], ['PhotoProgress']);
          if (v >= 0 && seen.at(-1) !== v) seen.push(v);
          // Full, or gone with its screen once the level is made.
          if (v >= 1 || (v < 0 && seen.length) || performance.now() - start > 30000) resolve(seen);
          else requestAnimationFrame(look);
        };
        look();
      }));
      await chooser.accept([photo]);
      await waitLine(/photo level: making a level of \/tmp\/photo-1$/, 10000, mark);
      await waitLine(/photo level: (made|refused)/, 30000, mark);
      if (lines.slice(mark).some((l) => /photo level: refused/.test(l)))
        throw new Error('the photo was refused: ' + lines.slice(mark).filter((l) => /refused/.test(l)).join(' '));
      const steps = (await bar).filter((v) => v > 0);
      const leap = Math.max(...steps.map((v, i) => v - (i ? steps[i - 1] : 0)));
      if (steps.length < 8 || leap > 0.2)
        throw new Error(`the bar moved in ${steps.length} steps, the largest ${leap.toFixed(2)}: ${steps.map((v) => v.toFixed(2))}`);
      await waitLine(/^scene loaded: 3$/, 10000, mark);
      await until('the level pictures', async () => (await probe(page, 'dwPicturesOut', 'number')) === 0);
      await sleep(800);
      const level = await shot(page, `photo-level-${form.file.replace('.', '-')}`);
      if (level.colours < 20) throw new Error(`the photo level looks blank (${level.colours} colours)`);
      const stars = await saved(page, 'StarCount');
      for (let i = 0; i < 8; i++) {
        await touch(page, await cssPoint(page, await probe(page, 'dwMarkerPoint', 'number', ['number'], [i])));
        await until(`marker ${i} found`, async () => (await probe(page, 'dwMarkerFound', 'number', ['number'], [i])) === 1, 5000);
        await sleep(250);
      }
      await until('the win panel', async () => (await probe(page, 'dwNodeShown', 'number', ['string'], ['WinCan'])) === 1, 10000);
      if ((await saved(page, 'StarCount')) !== stars) throw new Error('a photo level gave stars');
      if ((await probe(page, 'dwNodeShown', 'number', ['string'], ['WinStars'])) !== 0) throw new Error('a photo level shows a star');

      await sleep(600);
      await press(page, 'ManuBtnClick');
      await waitLine(/^scene loaded: 2$/, 15000, mark);
      await sleep(800);
      await press(page, 'PhotoBtnClick');
      // The second tap opens the picker again; the player closes it and shares the last level.
      await sleep(800);
      await press(page, 'PhotoShareBtnClick');
      const file = await until('the downloaded picture', async () => {
        const done = fs.readdirSync(downloads).filter((f) => !f.endsWith('.crdownload'));
        return done.length ? done[0] : null;
      }, 10000);
      await cdp.detach();
      const png = fs.readFileSync(path.join(downloads, file));
      fs.rmSync(downloads, { recursive: true, force: true });
      if (file !== 'PhotoLevel-share.png') throw new Error(`the download is named ${file}`);
      if (png.subarray(1, 4).toString() !== 'PNG') throw new Error('the download is no PNG');
      const w = png.readUInt32BE(16), h = png.readUInt32BE(20);
      // The pack's pictures are the level's size: the two, one above the other, 12 px apart.
      if (w !== made.width || h !== 2 * made.height + 12)
        throw new Error(`the downloaded picture is ${w}x${h}, not two ${made.width}x${made.height} pictures one above the other`);
      shared = await page.evaluate(async (b64, height) => {
        const bytes = Uint8Array.from(atob(b64), (ch) => ch.charCodeAt(0));
        return window.dwPhotoGrid(await createImageBitmap(new Blob([bytes], { type: 'image/png' })), height);
      }, png.toString('base64'), made.height);
    } finally {
      await page.close().catch(() => {});
    }
    // The level's first picture is the photo itself: grid cell by cell it is the picture given,
    // up to the encoder's loss, which a picture turned or mirrored is not.
    const off = shared.reduce((sum, cell, i) => sum + cell.reduce((s, v, k) => s + Math.abs(v - made.grid[i][k]), 0) / 3, 0) / shared.length;
    if (off > 10) throw new Error(`the level's picture is not the photo the right way up (off by ${off.toFixed(1)} a channel)`);
  });
}

const scenarioDir = path.join(repo, 'tests/scenarios');
for (const file of fs.readdirSync(scenarioDir).filter((f) => f.endsWith('.scenario')).sort()) {
  const first = fs.readFileSync(path.join(scenarioDir, file), 'utf8').split('\n')[0];
  // The Android platform runs an embedded Java VM: there is none in a browser.
  if (first.startsWith('#!') && first.includes('--platform android')) continue;
  check('scenario ' + file, async () => {
    const { page, lines, waitLine } = await openPage('index.html?script=tests/scenarios/' + file);
    let verdict;
    try {
      verdict = await waitLine(/^\d+ passed, \d+ failed$/, 120000);
    } finally {
      await page.close();
    }
    if (!/ 0 failed$/.test(verdict)) {
      const why = lines.filter((l) => l.includes(': expected ') || l.startsWith('page error')).join('\n  ');
      throw new Error(verdict + (why ? '\n  ' + why : ''));
    }
  });
}

// ---- run ----
let passed = 0, failed = 0;
for (const { name, fn } of checks) {
  if (only && !name.includes(only)) continue;
  const t0 = Date.now();
  try {
    await fn();
    passed++;
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${name}: ${e.message}`);
  }
}
for (const res of held) res.destroy();
await browser.close();
server.close();
fs.rmSync(profile, { recursive: true, force: true });
console.log(`screenshots in ${shotsDir}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
