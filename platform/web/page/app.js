// SPDX-License-Identifier: MIT
// The page as an app: its service worker (sw.js) registered once the game is on the
// screen, so that its files are kept for the next start without a network, the tab's
// icon, and an "Install" button beside the others wherever the browser offers to install
// the page.
// Where no service worker can run (a page opened as a file, an old browser, a browser
// that refuses one) the page plays as it is, from the network.
'use strict';

(function () {
  var bar = document.getElementById('bar');
  var install = document.createElement('button');
  install.type = 'button';
  install.id = 'install';
  install.hidden = true;
  install.textContent = 'Install';
  install.title = 'Put ESTATIUM on this device as an app: it starts from the home screen and plays without a network';
  if (bar) bar.insertBefore(install, bar.firstChild);

  var offer = null;  // the browser's offer to install, kept until the button is pressed
  window.addEventListener('beforeinstallprompt', function (event) {
    event.preventDefault();
    offer = event;
    install.hidden = false;
  });
  window.addEventListener('appinstalled', function () {
    offer = null;
    install.hidden = true;
  });
  install.addEventListener('click', function () {
    if (offer === null) return;
    var asked = offer;
    offer = null;
    install.hidden = true;
    // Whatever the answer, or a browser that takes the offer back, the game goes on.
    Promise.resolve(asked.prompt()).catch(function () {});
    Promise.resolve(asked.userChoice).catch(function () {});
    var screen = document.getElementById('screen');
    if (screen) screen.focus();
  });

  // The icon of the tab and the service worker wait until the title is up (or the page has
  // given up), so that neither slows the first start.
  function whenShown() {
    var state = window.estatium;
    if (state && state.state === 'loading') {
      setTimeout(whenShown, 200);
      return;
    }
    var icon = document.querySelector('link[rel="icon"]');
    if (icon) {
      icon.type = 'image/png';
      icon.href = 'icon-192.png';
    }
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('The page is not kept for offline play: ' + (e && e.message || e));
    });
  }
  whenShown();
})();
