// The page as an app: the release it is (page_release.js, written at build time) shown in
// the footer, and the service worker that keeps every file of this release in the
// browser, so that the page plays without a network after one visit and a new release
// takes over only once every tab of the old one is closed.
'use strict';
(function () {
  const page = Module.vortelPage;
  const release = window.vortelRelease;
  if (release) document.getElementById('version').textContent = `VORTEL ${release.version}`;
  if (!('serviceWorker' in navigator)) return;  // a page not served from a secure origin
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('service_worker.js').then((registration) => {
      // A new release waits until no tab of this one is left.
      const waiting = () => {
        if (registration.waiting && navigator.serviceWorker.controller) {
          page.say('release', 'A new release of VORTEL is ready: it starts once every tab ' +
                              'of the page is closed.');
        }
      };
      waiting();
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        if (worker) worker.addEventListener('statechange', waiting);
      });
    }).catch((error) => console.warn('vortel: the page is not kept for offline play:', error));
  });
})();
