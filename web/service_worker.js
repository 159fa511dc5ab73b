// Keeps the page for use without a network: every file of this build (the
// first load, the recorder, the look, the writers) is kept when this worker
// is installed, so that a page of this build only ever loads this build's
// files. Every build names its own cache (the build writes VERSION and
// FILES), and a new build's worker waits until no page of the old one is
// open before it takes over and takes the old cache away: a page still
// open never meets the new build's files. Pages of any address
// (?press=...) are the one page.
const VERSION = '@VERSION@';
const CACHE = `verluhe-${VERSION}`;
const FILES = [
  '@FILES@',
];

self.addEventListener('install', (event) => {
  // Asked again of the server, which answers "not modified" for what the
  // browser has just loaded.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((path) => new Request(path, { cache: 'no-cache' })))));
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
