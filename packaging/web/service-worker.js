// Keeps the site's files for use offline: each is fetched from the network
// when it can be and from the copy kept at install when it cannot. The
// cache's name changes with every build, so a new build replaces the old.
const cacheName = "orvandel-@ORVANDEL_SITE_VERSION@";
const files = ["./", "index.html", "orvandel.js", "orvandel.wasm", "manifest.webmanifest",
               "icon.svg", "icon-192.png", "icon-512.png"];

self.addEventListener("install", event => {
  event.waitUntil(caches.open(cacheName).then(cache => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(n => n !== cacheName).map(n => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", event => {
  if (event.request.method !== "GET") return;
  event.respondWith(fetch(event.request).then(response => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(cacheName).then(cache => cache.put(event.request, copy));
    }
    return response;
  }).catch(() => caches.match(event.request, {ignoreSearch: true})
    .then(kept => kept || Response.error())));
});
