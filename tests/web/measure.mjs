// Figures of the browser build on a phone-sized screen, for reading, not for passing: the
// bytes fetched before the first frame (the splash) shows, the time to that frame, and the
// level start (the Start touch on the level list until both pictures are on the board),
// each over fresh visits.
//
// Last, the level list on a throttled connection: how long pictures stay on their way after a
// page turn. With --levels N, the page's memory over N levels won in a row: the JavaScript heap
// (after a collection), the program's memory, the files the page holds, and the resident
// memory of the tab's renderer and of the browser's GPU process (where the textures are).
//
// Usage: node tests/web/measure.mjs [--page DIR] [--runs N] [--shots DIR] [--dpr X] [--levels N]
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { sendPageFile } from './pageFiles.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const pageDir = path.resolve(option('--page', path.join(here, '../../build/web')));
const runs = Number(option('--runs', '3'));
const shotsDir = option('--shots', '');
const dpr = Number(option('--dpr', '2.625'));  // a common phone's; 1 for the canvas at CSS size
const levels = Number(option('--levels', '0'));
// The connection of the level-list figure: a fair phone connection (bits per second, ms).
const network = { down: 10e6, up: 5e6, latency: 40 };
// The first visit's figure: a slow phone connection.
const slowNetwork = { down: 1.6e6, up: 750e3, latency: 150 };

const server = http.createServer((req, res) => {
  let file = path.join(pageDir, decodeURIComponent(new URL(req.url, 'http://x').pathname));
  if (!file.startsWith(pageDir)) { res.writeHead(404); res.end(); return; }
  if (file.endsWith('/')) file += 'index.html';
  sendPageFile(req, res, file);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/index.html`;

const chromium = process.env.DW_CHROMIUM || spawnSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).stdout.trim();
const flags = ['--disable-gpu', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run', '--disable-dev-shm-usage',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];
if (process.getuid?.() === 0) flags.push('--no-sandbox');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// A fresh browser on a phone's screen with the game's console lines and page probes at hand.
async function openVisit() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'dw-measure-'));
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: flags, userDataDir: profile });
  const page = await browser.newPage();
  await page.setViewport({ width: 412, height: 915, deviceScaleFactor: dpr, isMobile: true, hasTouch: true });
  const lines = [];
  page.on('console', (m) => lines.push([Date.now(), m.text()]));
  const waitLine = async (re, ms = 30000) => {
    const end = Date.now() + ms;
    for (;;) {
      const hit = lines.find(([, l]) => re.test(l));
      if (hit) return hit[0];
      if (Date.now() > end) throw new Error('no ' + re);
      await sleep(5);
    }
  };
  const probe = (name, type, at = [], v = []) => page.evaluate((n, t, a, x) => Module.ccall(n, t, a, x), name, type, at, v);
  const point = async (handler) => {
    if (!(await probe('dwButtonPoint', 'number', ['string'], [handler]))) return null;
    return page.evaluate(() => {
      const c = Module.canvas, box = c.getBoundingClientRect();
      return { x: box.left + Module.ccall('dwPointX', 'number') * box.width / c.width,
               y: box.top + (c.height - Module.ccall('dwPointY', 'number')) * box.height / c.height };
    });
  };
  const touch = async (p) => {
    const cdp = await page.createCDPSession();
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
    await sleep(50);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { page, lines, waitLine, probe, point, touch, close };
}

// From the home screen to the level list by touch, past a first visit's help.
async function toList({ waitLine, point, touch }) {
  await waitLine(/^scene loaded: 1$/);
  await sleep(700);
  await touch(await point('playBtnClick'));
  await sleep(600);
  const help = await point('HelpCloseButtonClick');
  if (help) await touch(help);
  await waitLine(/^scene loaded: 2$/);
}

async function visit(run) {
  const v = await openVisit();
  const { page, waitLine, probe, point, touch } = v;
  const t0 = Date.now();
  await page.goto(base);
  const firstFrame = (await waitLine(/^first frame$/)) - t0;
  // What had come by the first frame: the page goes on fetching the other screens' files.
  const bytes = await page.evaluate(() => performance.getEntriesByType('resource')
    .filter((e) => e.responseEnd <= Module.dwFirstFrameAt)
    .concat(performance.getEntriesByType('navigation'))
    .reduce((sum, e) => sum + (e.transferSize || e.encodedBodySize || 0), 0));
  if (shotsDir && run === 0) await page.screenshot({ path: path.join(shotsDir, 'phone-splash.png') });
  await waitLine(/^scene loaded: 1$/);
  await sleep(700);
  if (shotsDir && run === 0) await page.screenshot({ path: path.join(shotsDir, 'phone-home.png') });
  await toList(v);
  await sleep(1500);
  if (shotsDir && run === 0) await page.screenshot({ path: path.join(shotsDir, 'phone-level-list.png') });
  const start = await point('StartBtnClick');
  const touched = Date.now();
  await touch(start);
  const scene = (await waitLine(/^scene loaded: 3$/)) - touched;
  for (;;) {
    if ((await probe('dwPicturesOut', 'number')) === 0) break;
    await sleep(5);
  }
  const pictures = Date.now() - touched;
  // Both pictures drawn: one more animation frame after they are in.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const levelStart = Date.now() - touched;
  await sleep(800);
  if (shotsDir && run === 0) await page.screenshot({ path: path.join(shotsDir, 'phone-level.png') });
  await v.close();
  return { bytes, firstFrame, levelStart, scene, pictures };
}

// The level list on a throttled connection: after each page turn, how long until no picture
// is still on its way (the card's thumbnail and its neighbours'): an upper bound on how long a
// card shows empty.
async function pagerVisit(turns) {
  const v = await openVisit();
  const { page, probe, touch } = v;
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: network.latency,
    downloadThroughput: network.down / 8, uploadThroughput: network.up / 8 });
  await page.goto(base);
  await toList(v);
  const waitIn = async () => {
    const t = Date.now();
    while ((await probe('dwPicturesOut', 'number')) !== 0) await sleep(5);
    return Date.now() - t;
  };
  const first = await waitIn();
  const next = await page.evaluate(() => {
    if (!Module.ccall('dwNodePoint', 'number', ['string'], ['nextButton'])) return null;
    const c = Module.canvas, box = c.getBoundingClientRect();
    return { x: box.left + Module.ccall('dwPointX', 'number') * box.width / c.width,
             y: box.top + (c.height - Module.ccall('dwPointY', 'number')) * box.height / c.height };
  });
  const level = () => probe('dwNodeText', 'string', ['string'], ['LvlText']);
  const startedAt = await level();
  const waits = [];
  for (let i = 0; i < turns; i++) {
    await touch(next);
    await sleep(20);
    waits.push(await waitIn());
    await sleep(400);
  }
  const endedAt = await level();
  await v.close();
  if (endedAt === startedAt) throw new Error(`the page turns did not move the level list (level ${startedAt})`);
  return { first, waits, startedAt, endedAt };
}

// A first visit on the slow connection: how long until the first frame, and the bytes (as
// sent: compressed where the server compresses) that came before it.
async function slowVisit() {
  const v = await openVisit();
  const { page, waitLine } = v;
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: slowNetwork.latency,
    downloadThroughput: slowNetwork.down / 8, uploadThroughput: slowNetwork.up / 8 });
  const t0 = Date.now();
  await page.goto(base);
  const firstFrame = (await waitLine(/^first frame$/, 180000)) - t0;
  const files = await page.evaluate(() => performance.getEntriesByType('navigation')
    .concat(performance.getEntriesByType('resource').filter((e) => e.responseEnd <= Module.dwFirstFrameAt))
    .map((e) => [e.name.split('/').pop() || 'page', e.transferSize || e.encodedBodySize || 0]));
  await v.close();
  return { firstFrame, files, bytes: files.reduce((s, [, b]) => s + b, 0) };
}

// Resident memory of a process, in MB.
function residentMb(pid) {
  try {
    const m = /VmRSS:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
    return m ? Number(m[1]) / 1024 : 0;
  } catch (e) {
    return 0;
  }
}

// Levels won one after another from level 1, through the win panel's next button; the page's
// memory after the first level and after every fifth.
async function memoryVisit(count) {
  const v = await openVisit();
  const { page, waitLine, probe, point, touch } = v;
  const browserCdp = await page.browser().target().createCDPSession();
  const cdp = await page.createCDPSession();
  await page.goto(base);
  // Every level played is open (a group of twenty opens on the level list, from the stars).
  await waitLine(/^scene loaded: 1$/);
  await probe('dwSetSavedInt', null, ['string', 'number'], ['LvlCount', count + 20]);
  await toList(v);
  await sleep(800);
  await touch(await point('StartBtnClick'));
  const figures = [];
  const take = async (level) => {
    await cdp.send('HeapProfiler.collectGarbage');
    const heap = await cdp.send('Runtime.getHeapUsage');
    const { processInfo } = await browserCdp.send('SystemInfo.getProcessInfo');
    // The largest renderer is the game's tab (the browser keeps a spare one).
    const resident = (type) => Math.max(0, ...processInfo.filter((p) => p.type === type).map((p) => residentMb(p.id)));
    const held = await page.evaluate(() => ({ program: Module.HEAP8.length, files: Object.keys(Module.dwAssets.state).length }));
    // The array buffers (the page's files among them) live outside the heap proper.
    figures.push({ level, heap: heap.usedSize / 1e6, buffers: (heap.backingStorageSize || 0) / 1e6,
      program: held.program / 1e6, files: held.files, renderer: resident('renderer'), gpu: resident('GPU') });
  };
  const lastLines = () => v.lines.slice(-12).map(([, l]) => l).join('\n  ');
  await waitLine(/^scene loaded: 3$/);
  for (let level = 1; level <= count; level++) {
    while ((await probe('dwPicturesOut', 'number')) !== 0) await sleep(20);
    await sleep(300);
    for (let i = 0; (await probe('dwNodeShown', 'number', ['string'], ['WinCan'])) !== 1; i++) {
      if (i > 40) throw new Error(`level ${level}: no win after ${i} taps; last lines:\n  ` + lastLines());
      if (!(await probe('dwMarkerPoint', 'number', ['number'], [i]))) { await sleep(200); continue; }
      const p = await page.evaluate(() => {
        const c = Module.canvas, box = c.getBoundingClientRect();
        return { x: box.left + Module.ccall('dwPointX', 'number') * box.width / c.width,
                 y: box.top + (c.height - Module.ccall('dwPointY', 'number')) * box.height / c.height };
      });
      await touch(p);
      await sleep(250);
    }
    if (level === 1 || level % 5 === 0) await take(level);
    if (level === count) break;
    // The win panel's next button, once it has come in; touched again if the touch came early.
    await sleep(800);
    v.lines.length = 0;
    for (let tries = 0; ; tries++) {
      // The request for a rating, which comes after some wins, is put off.
      const later = await point('RatUsLaterBtnClick');
      if (later) {
        await touch(later);
        await sleep(600);
      }
      const next = await point('NextLvlLoadBtnClick');
      if (next) await touch(next);
      try {
        await waitLine(/^scene loaded: 3$/, 4000);
        break;
      } catch (e) {
        if (tries >= 4) {
          if (shotsDir) await page.screenshot({ path: path.join(shotsDir, 'memory-stuck.png') });
          throw new Error(`level ${level}: the next level did not open; last lines:\n  ` + lastLines());
        }
      }
    }
  }
  await v.close();
  return figures;
}

// --runs 0 --levels N: the memory figure alone.
const slow = runs > 0 ? await slowVisit() : null;
const results = [];
for (let i = 0; i < runs; i++) results.push(await visit(i));
const pager = runs > 0 ? await pagerVisit(8) : null;
const memory = levels > 0 ? await memoryVisit(levels) : [];
server.close();
if (slow) {
  console.log(`first visit at ${slowNetwork.down / 1e6} Mbit/s, ${slowNetwork.latency} ms: first frame after ${slow.firstFrame} ms; ` +
    `${(slow.bytes / 1e6).toFixed(2)} MB as sent before it (${slow.files.map(([n, b]) => `${n} ${(b / 1e6).toFixed(3)}`).join(', ')})`);
  for (const r of results) {
    console.log(`visit: ${(r.bytes / 1e6).toFixed(2)} MB before the first frame, first frame ${r.firstFrame} ms, ` +
      `level start ${r.levelStart} ms (scene built ${r.scene} ms, pictures in ${r.pictures} ms, drawn ${r.levelStart} ms after the touch)`);
}
console.log(`level list at ${network.down / 1e6} Mbit/s, ${network.latency} ms: pictures in ${pager.first} ms after it opened; ` +
  `levels ${pager.startedAt} to ${pager.endedAt}, after each page turn ${pager.waits.join(', ')} ms (worst ${Math.max(...pager.waits)} ms)`);
console.log(`canvas at ${dpr} x CSS pixels; median of ${runs}: ${(median(results.map((r) => r.bytes)) / 1e6).toFixed(2)} MB before the splash, ` +
  `first frame ${median(results.map((r) => r.firstFrame))} ms, level start ${median(results.map((r) => r.levelStart))} ms`);
}
for (const m of memory) {
  console.log(`memory after level ${m.level}: JS heap ${m.heap.toFixed(1)} MB and array buffers ${m.buffers.toFixed(1)} MB, ` +
    `program ${m.program.toFixed(0)} MB, ` +
    `${m.files} fetched files held, renderer ${m.renderer.toFixed(0)} MB, GPU process ${m.gpu.toFixed(0)} MB resident`);
}
