// Keeps the page for use without a network: what the first load needs is
// kept when this worker is installed, and the recorder, the look and the
// writers are kept once a visitor has used them. Every build names its own
// cache (the build writes VERSION from its files), so a new build fetches
// afresh and takes the old cache away. Pages of any address (?press=...)
// are the one page.
const VERSION = '@VERSION@';
const CACHE = `verluhe-${VERSION}`;
const FIRST_LOAD = [
  './', 'page.css', 'page.js', 'keys.js', 'code_page.js', 'pc_tables.js', 'settings.js', 'replay_link.js', 'layout.js', 'verluhe.js', 'verluhe.wasm',
  'manifest.webmanifest', 'icons/icon-32.png', 'icons/icon-180.png', 'icons/icon-192.png', 'icons/icon-512.png',
];

self.addEventListener('install', (event) => {
  // Asked again of the server, which answers "not modified" for what the
  // browser has just loaded.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FIRST_LOAD.map((path) => new Request(path, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('verluhe-') && name !== CACHE).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(caches.match('./', { cacheName: CACHE }).then((kept) => kept ?? fetch(request)));
    return;
  }
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const kept = await cache.match(request);
    if (kept) return kept;
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
  }));
});
