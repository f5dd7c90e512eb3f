// The browser game's service worker: it keeps the game's files, so the next visit starts from
// the browser's cache, quickly, and also with the network off. The page registers it once the
// first frame is drawn; installing copies the page, the engine and the first package from the
// HTTP cache (the server answers the revalidation with 304), so nothing is downloaded twice.
// Every later package is kept as it is fetched (the page keeps the ones it fetched before this
// worker was in charge itself). A kept file is answered at once and refreshed from the network
// behind it, so a new build arrives with the visit after the one that saw it. A package never
// fetched answers 504 offline, and the game shows it as needing the network. The page's query
// (?scene=...) makes no copy of its own.
const CACHE = 'fresco-v2';
const FILES = ['./', 'index.html', 'fresco.js', 'fresco.wasm', 'fresco.data', 'packages.json', 'decode-worker.js'];

const keyOf = (url) => {
  const u = new URL(url, self.location.href);
  return u.origin + u.pathname;
};

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      for (const file of FILES) {
        const response = await fetch(new Request(file, { cache: 'no-cache' }));
        if (response.ok) await cache.put(keyOf(file), response);
      }
      await self.skipWaiting();
    })()
  );
});
// Caches of earlier builds' layouts go.
self.addEventListener('activate', (event) =>
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) if (name !== CACHE) await caches.delete(name);
      await self.clients.claim();
    })()
  )
);

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      const key = keyOf(request.url);
      const cached = await cache.match(key);
      const fresh = fetch(request, { cache: 'no-cache' })
        .then(async (response) => {
          if (response.status === 200) await cache.put(key, response.clone());
          return response;
        })
        .catch(() => null);
      if (cached) {
        event.waitUntil(fresh);
        return cached;
      }
      return (await fresh) || new Response('offline, and not kept', { status: 504 });
    })()
  );
});
