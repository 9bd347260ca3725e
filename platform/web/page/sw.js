// SPDX-License-Identifier: MIT
// The page's service worker: keeps one version of the page's files (PAGE, written above
// this by the build: the version and each file's address and SHA-256) and serves them, so
// that a reload or a start from the home screen plays without a network. A new version is
// fetched whole and checked file by file before it is kept; it waits until no page of the
// old version is open and so takes over at the next start, never under a game in play.
// The old version's files go once the new one takes over.
'use strict';

// Each address of the site has a worker of its own: its caches are named after its scope.
var PREFIX = 'estatium ' + self.registration.scope + ' ';
var CACHE = PREFIX + PAGE.version;

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (b) { return ('0' + b.toString(16)).slice(-2); }).join('');
}

// Every file fetched afresh and held to its hash: a server that changed meanwhile, or sent
// something else, fails the install and leaves the version in use as it is.
function keepVersion() {
  return caches.open(CACHE).then(function (cache) {
    return Promise.all(Object.keys(PAGE.files).map(function (address) {
      return fetch(new Request(address, { cache: 'no-cache' })).then(function (response) {
        if (!response.ok) throw new Error(address + ': ' + response.status);
        return response.clone().arrayBuffer().then(function (body) {
          return crypto.subtle.digest('SHA-256', body);
        }).then(function (digest) {
          if (hex(digest) !== PAGE.files[address]) throw new Error(address + ' is not of version ' + PAGE.version);
          return cache.put(address, response);
        });
      });
    }));
  }).catch(function (e) {
    return caches.delete(CACHE).then(function () { throw e; });
  });
}

self.addEventListener('install', function (event) { event.waitUntil(keepVersion()); });

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.indexOf(PREFIX) === 0 && name !== CACHE; })
      .map(function (name) { return caches.delete(name); }));
  }));
});

// The page itself at the scope's address, with any query ("?mute"), is its index.html.
function isThePage(url) {
  var scope = self.registration.scope;
  return url.origin + url.pathname === scope || url.origin + url.pathname === scope + 'index.html';
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    var kept = request.mode === 'navigate' && isThePage(url) ? cache.match('index.html') : cache.match(request, { ignoreVary: true });
    return kept.then(function (response) { return response || fetch(request); });
  }));
});
