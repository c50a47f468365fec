// The page's service worker: the game plays without a network once it has been opened.
//
// The game's own files are kept in a cache named after the build (a new build is a new
// worker, which fetches the new files while the old ones still serve, and takes over when no
// tab runs the old game, so a tab never mixes two builds). Level pictures are kept once
// fetched, in a cache of their own that holds at most a fixed number of them (the oldest go
// first), and a level's pictures bring the next few levels' with them, so the levels a
// player reaches next are there when the network is not. The full typeface (fetched only for
// a text that needs a character outside the page's cut of it) joins the game's files once
// fetched.
const BUILD = '@BUILD@';
const GAME_CACHE = 'dw-game-' + BUILD;
const PICTURE_CACHE = 'dw-pictures';
const GAME_FILES = @GAME_FILES@;
const PICTURES_KEPT = 240;   // about 80 levels' two pictures and thumbnail
const LEVELS_AHEAD = 3;
// A level's pictures, by the number in their names.
const LEVEL_PICTURES = [/\/assets\/OriginalImg\/img_original_(\d+)\.png$/, /\/assets\/DiffrentImg\/img_different_(\d+)\.png$/];
const levelFiles = (n) => ['OriginalImg/img_original_' + n + '.png', 'DiffrentImg/img_different_' + n + '.png',
  'Thumbs/img_original_' + n + '.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(GAME_CACHE).then((cache) => cache.addAll(GAME_FILES)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('dw-game-') && n !== GAME_CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

const scope = () => new URL(self.registration.scope);
const gamePaths = () => new Set(GAME_FILES.map((f) => new URL(f, scope()).pathname));

// The oldest pictures go once there are more than the cache may keep.
async function trimPictures(cache) {
  const keys = await cache.keys();
  for (let i = 0; i < keys.length - PICTURES_KEPT; i++) await cache.delete(keys[i]);
}

async function picture(request) {
  const cache = await caches.open(PICTURE_CACHE);
  const kept = await cache.match(request);
  if (kept) return kept;
  const response = await fetch(request);
  if (response.ok) {
    await cache.put(request, response.clone());
    await trimPictures(cache);
  }
  return response;
}

// A file kept in the cache once fetched.
async function kept(name, request) {
  const cache = await caches.open(name);
  const found = await cache.match(request);
  if (found) return found;
  const response = await fetch(request);
  if (response.ok) await cache.put(request, response.clone());
  return response;
}

// The next levels' pictures, into the cache only (the page asks for them when it wants them).
async function fetchAhead(url) {
  let level = 0;
  for (const re of LEVEL_PICTURES) {
    const m = re.exec(url.pathname);
    if (m) level = Number(m[1]);
  }
  if (!level) return;
  const cache = await caches.open(PICTURE_CACHE);
  const base = new URL('assets/', scope());
  for (let n = level + 1; n <= level + LEVELS_AHEAD; n++) {
    for (const file of levelFiles(n)) {
      const address = new URL(file, base).href;
      if (await cache.match(address)) continue;
      try {
        const response = await fetch(address);
        if (response.ok) await cache.put(address, response);
      } catch (e) {
        return;  // offline: what is cached serves, the rest waits for the page to ask again
      }
    }
  }
  await trimPictures(cache);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (url.pathname.startsWith(new URL('assets/Fonts/', scope()).pathname)) {
    event.respondWith(kept(GAME_CACHE, request));
    return;
  }
  if (url.pathname.startsWith(new URL('assets/', scope()).pathname) && url.pathname.endsWith('.png') && !gamePaths().has(url.pathname)) {
    event.respondWith(picture(request));
    event.waitUntil(fetchAhead(url));
    return;
  }
  // The game's files, the page itself with any query (index.html?script=... included).
  const path = request.mode === 'navigate' && url.pathname === scope().pathname ? new URL('index.html', scope()).pathname : url.pathname;
  if (!gamePaths().has(path)) return;
  event.respondWith(caches.open(GAME_CACHE).then((cache) => cache.match(path)).then((kept) => kept || fetch(request)));
});
