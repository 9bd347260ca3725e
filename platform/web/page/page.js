// SPDX-License-Identifier: MIT
// The page around the game: the frame scaled to fill the room and still crisp, the
// page's layout (a phone held upright gets what the game asks in large type and the key
// menu as buttons below the screen), the keys, taps and typing handed to the program as
// events, the tones as WebAudio square waves, the saved game in the browser's storage,
// and the buttons. The program (estatium.js, built from the web back end) calls in
// through Module.page; window.estatium tells the page's state.
'use strict';

(function () {
  var FRAME_W = 720;
  var FRAME_H = 400;
  var COLS = 80;
  var ROWS = 25;
  var SAVED_GAME = 'ESTAT.DAT';
  var BACKUP = 'ESTAT.BAK';
  var LARGEST_FILE = 256 * 1024;  // as the native store: anything larger is no saved game
  // Each address of the page keeps its own saved games and its own hold on them: the
  // folder of the page's path names them ("estatium:/games/ESTAT.DAT").
  var FOLDER = location.pathname.replace(/[^/]*$/, '');
  var STORE_PREFIX = 'estatium:' + FOLDER;
  var LOCK = STORE_PREFIX + 'saved-games';
  // Where the page kept them before each address had its own: one set for the whole site,
  // under one hold. The first address to start with none of its own takes them over.
  var SITE_PREFIX = 'estatium/';
  var SITE_LOCK = 'estatium/saved-games';
  var MOVED_TO = SITE_PREFIX + 'moved-to';  // the folder of the address that took them
  var LEVEL = 0.15;               // the tones' level, a share of full scale
  var EVENT = { key: 1, text: 2, tap: 3, hangUp: 4, newGame: 5, open: 6, wake: 7, redraw: 8, putAway: 9, net: 10 };
  // The page's version (data-version of the page, written by the build): the program, its
  // WebAssembly and the font are asked for under it (?v=), as the page's head asked for
  // them at once.
  var VERSION = document.documentElement.getAttribute('data-version');
  function versioned(file) { return VERSION ? file + '?v=' + encodeURIComponent(VERSION) : file; }

  // The frame the program paints, 720 x 400 at 1 x: kept out of sight, shown scaled on
  // the screen's canvas.
  var canvas = document.getElementById('frame');
  var context = canvas.getContext('2d', { alpha: false });
  var screen = document.getElementById('screen');
  var noticeLine = document.getElementById('message');
  var typing = document.getElementById('typing');
  var muteButton = document.getElementById('mute');
  var newGameButton = document.getElementById('new-game');
  var params = new URLSearchParams(location.search);

  var state = {
    ready: false,          // the first frame is on the canvas
    state: 'loading',      // 'loading', 'playing', 'ended' or 'failed'
    frames: 0,             // frames copied to the canvas so far
    canvas: canvas,
    exitCode: null,        // the exit code of the game that ended last
    message: '',           // and its message
    storage: 'local',      // 'local' (the browser keeps the saved game) or 'memory'
    inPlay: false,         // the player has begun the game on the screen: typed or tapped in it
    muted: params.has('mute'),
    asks: 0,               // the times the game has waited for a key and said what it asks
    tones: [],             // the last tones handed over: {hz, seconds, beep}
    savedGame: function () { var f = fileRead(SAVED_GAME); return f.status === 0 ? f.bytes : null; },
    press: function (name) { pushEvent(EVENT.key, name); },
    // Paints every cell of the screen anew and puts the frame on the canvas, at once.
    redrawAll: function () { pushEvent(EVENT.redraw); },
  };
  Object.defineProperty(state, 'ended', { get: function () { return state.state === 'ended'; } });
  // 'none' until sound is made, then the AudioContext's state ('running', 'suspended').
  Object.defineProperty(state, 'sound', { get: function () { return audio === null ? 'none' : audio.context.state; } });
  window.estatium = state;

  function notice(text) { noticeLine.textContent = text; }

  // --- Events for the program ------------------------------------------------------

  var events = [];
  var waker = null;   // the program's wake-up while it waits
  var timer = null;
  // The waits' timers: the page's own, or those online play gives a host's page (kept by a
  // worker, which the browser does not hold to a second each while the page is out of sight).
  var timers = { set: function (f, ms) { return setTimeout(f, ms); }, clear: function (t) { clearTimeout(t); } };
  var encoder = new TextEncoder();
  var letGo = null;                 // lets this tab's hold on the saved games go, while it has one
  var holding = null;               // the request of that hold: settles once it is let go
  var gone = Promise.resolve();     // settles once the hold let go last is gone

  function wakeNow() {
    if (!waker) return;
    var wake = waker;
    waker = null;
    if (timer !== null) timers.clear(timer);
    timer = null;
    wake();
  }

  // Events are taken by the program at once: it runs within the handler that pushed them.
  function pushEvent(kind, payload) {
    if ((kind === EVENT.key || kind === EVENT.text || kind === EVENT.tap) && state.state === 'playing') state.inPlay = true;
    var bytes = typeof payload === 'string' ? encoder.encode(payload) : payload || new Uint8Array(0);
    events.push({ kind: kind, bytes: bytes });
    wakeNow();
  }

  var page = {
    wait: function (ms, blinkOnly, wake) {
      waker = wake;
      if (events.length > 0) { wakeNow(); return; }
      // A page nobody sees does without the blinking.
      if (ms >= 0 && !(blinkOnly && document.hidden)) timer = timers.set(wakeNow, ms);
    },
    takeEvent: function () { return events.shift() || null; },
    // The saved games for this tab alone while its game runs (Web Locks), where the
    // browser has them; elsewhere every tab writes. A hold this tab let go of is asked for
    // again only once it is gone, so that the tab never finds its own hold in the way.
    claim: function () {
      if (letGo !== null || !navigator.locks) return Promise.resolve(true);
      return gone.then(function () {
        return new Promise(function (resolve) {
          var request = navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
            if (!lock) {
              notice(PLAYED_ELSEWHERE);
              resolve(false);
              return undefined;
            }
            // Held until the game ends or the page goes.
            var held = new Promise(function (done) { letGo = done; });
            resolve(true);
            return held;
          });
          holding = request;
          request.catch(function () { resolve(true); });
        });
      });
    },
    releaseClaim: function () {
      if (letGo === null) return;
      letGo();
      letGo = null;
      gone = holding.then(function () {}, function () {});
    },
    glyphTable: function () { return glyphs; },
    draw: draw,
    panelRoom: panelRoom,
    drawPanel: drawPanel,
    tone: tone,
    sounding: function () { return audio !== null && audio.context.currentTime < audio.end; },
    fileRead: fileRead,
    fileWrite: fileWrite,
    // how: 0 the game is over, 1 it ended with the board saved, 2 it ended as the saved
    // games are another tab's.
    ended: function (exitCode, message, how) {
      awayGameOver();
      state.state = 'ended';
      state.exitCode = exitCode;
      state.message = message;
      if (how === 2) notice(PLAYED_ELSEWHERE_END);
      else if (how === 1 && !message) notice(store === null ? KEPT_IN_MEMORY : keptHere());
      else notice(message || 'The game is over: New game starts another.');
      newGameButton.hidden = false;
    },
    // A game starts: the one after another ended, after a hang-up or with a file opened.
    gameStarts: function () {
      awayGameStarts();
      if (state.ready) state.state = 'playing';
      state.inPlay = false;
      newGameButton.hidden = true;
    },
    notice: notice,
    awayRead: awayRead,
    awayKeep: awayKeep,
    awayRefused: awayRefused,
    lines: showAsked,
    online: null,  // online play's calls (online.js), once it has started
  };

  // --- The screen ------------------------------------------------------------------

  var image = null;

  function draw(heap, rgba, x, y, w, h) {
    if (image === null || image.data.buffer !== heap.buffer || image.rgba !== rgba) {
      image = new ImageData(new Uint8ClampedArray(heap.buffer, rgba, FRAME_W * FRAME_H * 4), FRAME_W, FRAME_H);
      image.rgba = rgba;
    }
    context.putImageData(image, 0, 0, x, y, w, h);
    showFrame(x, y, w, h);
    state.frames++;
    if (!state.ready) {
      state.ready = true;
      state.state = 'playing';
    }
  }

  // --- The screen's scale and the page's layout --------------------------------------

  // A whole number of device pixels a frame pixel where that fills at least this share of
  // the room; else the sharp scale.
  var WHOLE_FILLS = 0.9;
  var LEAST_FILL = 0.92;   // of the page's limiting side, that the screen below the controls keeps
  var SIDE_LEAST = 150;    // CSS px the controls need to stand beside the screen
  var SIDE_MOST = 320;
  var WHOLE_ONLY = 'estatium:whole-pixels';
  var stage = document.getElementById('stage');
  var controls = document.getElementById('controls');
  var wholeButton = document.getElementById('whole');
  var shown = screen.getContext('2d', { alpha: false });
  // How the frame is shown: its scale in device pixels, whole or not, the whole number the
  // canvas enlarges it by (at the sharp scale the browser reduces that smoothly), and the
  // size of the frame on the display in device pixels.
  var view = { scale: 1, whole: true, enlarge: 1, width: FRAME_W, height: FRAME_H, wholeOnly: false };
  state.view = view;

  // The scale for a room of so many device pixels: the largest whole number that fills
  // it well (or any whole number, asked for whole pixels only), else the room's own,
  // reached by enlarging by the next whole number with nearest pixels and reducing
  // smoothly. A room smaller than the frame always shows it reduced.
  function chooseScale(roomW, roomH, wholeOnly) {
    var fits = Math.max(Math.min(roomW / FRAME_W, roomH / FRAME_H), 1 / FRAME_H);
    var whole = Math.floor(fits);
    if (whole >= 1 && (wholeOnly || whole / fits >= WHOLE_FILLS)) {
      return { scale: whole, whole: true, enlarge: whole, width: FRAME_W * whole, height: FRAME_H * whole };
    }
    var width = Math.max(1, Math.min(Math.floor(roomW), Math.round(FRAME_W * fits)));
    var height = Math.max(1, Math.min(Math.floor(roomH), Math.round(FRAME_H * fits)));
    return { scale: fits, whole: false, enlarge: Math.max(1, Math.ceil(fits)), width: width, height: height };
  }

  // The layout for the page's size: upright (taller than wide, or a device held upright
  // while its keyboard, up for typing, takes the page's lower part), the controls beside
  // the screen where the screen at the full height leaves room for them, else below it.
  function chooseLayout(w, h) {
    var held = window.screen && window.screen.height > window.screen.width && document.activeElement === typing;
    if (h > w || held) return { name: 'upright', side: 0 };
    var spare = w - h * FRAME_W / FRAME_H;
    if (spare >= SIDE_LEAST) return { name: 'beside', side: Math.min(spare, SIDE_MOST) };
    return { name: 'below', side: 0 };
  }

  // The nearest number of device pixels from `pixels` on (step 1 up, -1 down) that the
  // layout holds exactly: it counts in 64ths of a CSS px, and a size or a place between
  // two of them is shown resampled. `pixels` itself where none is near.
  function layoutExact(pixels, ratio, step) {
    for (var p = pixels, tries = 0; p >= 0 && tries < 64; p += step, ++tries) {
      var units = p / ratio * 64;
      if (Math.abs(units - Math.round(units)) < 1e-6) return p;
    }
    return pixels;
  }

  // Lays the page out and sizes the screen to its room, on whole device pixels.
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var w = document.documentElement.clientWidth;
    var h = document.documentElement.clientHeight;
    var layout = chooseLayout(w, h);
    document.documentElement.setAttribute('data-layout', layout.name);
    controls.style.width = layout.name === 'beside' ? layout.side + 'px' : '';
    // Upright, the stage is the screen's height, and the panel's below it when it shows.
    var below = layout.name === 'upright' && panel.shown && panel.wanted ? PANEL_UPRIGHT_ROWS * 16 : 0;
    stage.style.height = layout.name === 'upright' ? (Math.floor(w * ratio * FRAME_H / FRAME_W) + below) / ratio + 'px' : '';
    // Below the screen the controls may not crowd it out: a page too small for both
    // scrolls to them.
    stage.style.minHeight = layout.name === 'below' ? Math.ceil(Math.min(h, w * FRAME_H / FRAME_W) * LEAST_FILL) + 'px' : '';
    var room = stage.getBoundingClientRect();
    // (Layout keeps sizes in 64ths of a CSS px: a size of whole device pixels comes back a
    // hair off.)
    var roomW = Math.round(room.width * ratio);
    var roomH = Math.round(room.height * ratio);
    var chosen = chooseScale(roomW, roomH, view.wholeOnly);
    // The panel takes what the screen leaves, as the program lays it out. Where the screen
    // alone leaves it too little, the panel takes its room at half the screen's scale (at
    // the side of a page wider than 4:3, else below) and the screen fits the rest.
    var place = 0;
    if (panel.shown && panel.wanted) {
      var side = roomW * chosen.height > roomH * chosen.width;
      var roomy = side ? roomW - chosen.width >= PANEL_LEAST_SIDE * 9 :
        roomH - chosen.height >= PANEL_LEAST_BELOW * 16 && roomW >= 80 * 9;
      // A device played by touch keeps its screen as large as it is: the panel goes only
      // where the screen leaves room (and under it, held upright).
      if (!roomy && !touch) {
        var ps = Math.max(1, Math.floor(Math.floor(chosen.scale) / 2));
        side = roomW * 3 > roomH * 4;
        var rest = side ? roomW - PANEL_SIDE * 9 * ps : roomH - PANEL_BELOW * 16 * ps;
        var reduced = rest > 0 ? (side ? chooseScale(rest, roomH, view.wholeOnly) : chooseScale(roomW, rest, view.wholeOnly)) : null;
        if (reduced && reduced.width >= FRAME_W) {
          chosen = reduced;
          place = side ? 1 : 2;
        }
      }
    }
    var n = chosen.enlarge;
    // The canvas holds the frame enlarged by n with nearest pixels. At a whole scale it is
    // shown one pixel to a device pixel, a size the layout holds exactly (what it has
    // beyond the frame stays black); at the sharp scale the browser reduces it smoothly to
    // a box of whole device pixels, as it puts the page on the display.
    var width = chosen.whole ? layoutExact(chosen.width, ratio, 1) : layoutExact(chosen.width, ratio, -1);
    var height = chosen.whole ? layoutExact(chosen.height, ratio, 1) : layoutExact(chosen.height, ratio, -1);
    screen.style.width = width / ratio + 'px';
    screen.style.height = height / ratio + 'px';
    screen.style.left = layoutExact(Math.max(0, Math.floor((roomW - width) / 2)), ratio, -1) / ratio + 'px';
    screen.style.top = layoutExact(Math.max(0, Math.floor((roomH - height) / 2)), ratio, -1) / ratio + 'px';
    var before = panel.numbers.join(' ');
    panel.numbers = [roomW, roomH, width, height, Math.max(1, Math.floor(chosen.scale)), panel.scrollBack, place];
    panel.screen = { roomW: roomW, roomH: roomH, width: width, height: height, ratio: ratio };
    placePanel();
    if (panel.numbers.join(' ') !== before) pushEvent(EVENT.wake);
    screen.style.imageRendering = chosen.whole ? 'pixelated' : 'auto';
    view.scale = chosen.scale;
    view.whole = chosen.whole;
    view.width = chosen.whole ? chosen.width : width;
    view.height = chosen.whole ? chosen.height : height;
    var backingW = chosen.whole ? width : FRAME_W * n;
    var backingH = chosen.whole ? height : FRAME_H * n;
    if (n === view.enlarge && screen.width === backingW && screen.height === backingH) return;
    view.enlarge = n;
    screen.width = backingW;
    screen.height = backingH;
    showFrame(0, 0, FRAME_W, FRAME_H);
  }

  // --- The board and the log beside the screen -------------------------------------

  var PANEL_SETTING = 'estatium:panel';
  var PANEL_LEAST_SIDE = 34;  // the program's least room for the panel, in cells
  var PANEL_LEAST_BELOW = 11;
  var PANEL_SIDE = 40;        // the room it takes where the screen would fill the page
  var PANEL_BELOW = 15;
  var PANEL_UPRIGHT_ROWS = 25;  // the rows a page held upright adds under the screen
  var panelCanvas = document.getElementById('panel');
  var panelContext = panelCanvas.getContext('2d', { alpha: false });
  var panelButton = document.getElementById('panel-button');
  // wanted: the program has a panel to show (a game is on).
  var panel = { shown: true, wanted: false, numbers: [0, 0, 0, 0, 0, 0, 0], scrollBack: 0, place: 0, w: 0, h: 0,
                scale: 1, screen: null };
  try { panel.shown = localStorage.getItem(PANEL_SETTING) !== 'hidden'; } catch (e) { /* no storage: shown */ }
  state.panel = panel;

  function panelRoom() {
    if (!panel.wanted) {
      panel.wanted = true;
      fit();
    }
    panel.numbers[5] = panel.scrollBack;
    return { shown: panel.shown, numbers: panel.numbers };
  }

  // The screen and the panel as one block in the stage, as the program lays them out: the
  // panel right of the screen or under it, the two centred together.
  function placePanel() {
    var v = panel.screen;
    if (!v || panel.place === 0 || panelCanvas.hidden) return;
    var pw = panel.w * panel.scale;
    var ph = panel.h * panel.scale;
    var left, top, panelLeft, panelTop;
    if (panel.place === 1) {
      left = Math.max(0, Math.floor((v.roomW - v.width - pw) / 2));
      top = Math.max(0, Math.floor((v.roomH - v.height) / 2));
      panelLeft = left + v.width;
      panelTop = Math.max(0, Math.floor((v.roomH - ph) / 2));
    } else {
      top = Math.max(0, Math.floor((v.roomH - v.height - ph) / 2));
      left = Math.max(0, Math.floor((v.roomW - v.width) / 2));
      panelTop = top + v.height;
      panelLeft = Math.max(0, Math.floor((v.roomW - pw) / 2));
    }
    // On places the layout holds exactly, as the screen's own.
    screen.style.left = layoutExact(left, v.ratio, -1) / v.ratio + 'px';
    screen.style.top = layoutExact(top, v.ratio, -1) / v.ratio + 'px';
    panelCanvas.style.left = layoutExact(panelLeft, v.ratio, -1) / v.ratio + 'px';
    panelCanvas.style.top = layoutExact(panelTop, v.ratio, -1) / v.ratio + 'px';
    panelCanvas.style.width = pw / v.ratio + 'px';
    panelCanvas.style.height = ph / v.ratio + 'px';
  }

  // place 1 beside the screen, 2 below it, 0 none; rows y .. y + rows - 1 changed.
  var panelImage = null;
  function drawPanel(heap, rgba, w, h, place, scale, y, rows) {
    var moved = place !== panel.place || w !== panel.w || h !== panel.h || scale !== panel.scale;
    panel.place = place;
    if (place === 0 || !rgba) {
      panelCanvas.hidden = true;
      delete stage.dataset.panel;
      if (moved) fit();
      return;
    }
    panel.w = w;
    panel.h = h;
    panel.scale = scale;
    if (panelCanvas.width !== w || panelCanvas.height !== h) {
      panelCanvas.width = w;
      panelCanvas.height = h;
    }
    stage.dataset.panel = place === 1 ? 'side' : 'below';
    panelCanvas.hidden = false;
    if (panelImage === null || panelImage.data.buffer !== heap.buffer || panelImage.rgba !== rgba ||
        panelImage.width !== w || panelImage.height !== h) {
      panelImage = new ImageData(new Uint8ClampedArray(heap.buffer, rgba, w * h * 4), w, h);
      panelImage.rgba = rgba;
    }
    panelContext.putImageData(panelImage, 0, 0, 0, y, w, rows);
    if (moved) placePanel();
    state.panelFrames = (state.panelFrames || 0) + 1;
  }

  // F8 and the button show and hide the panel; the choice is kept for the next visit.
  function togglePanel() {
    panel.shown = !panel.shown;
    panel.scrollBack = 0;
    panelButton.setAttribute('aria-pressed', panel.shown ? 'true' : 'false');
    try { localStorage.setItem(PANEL_SETTING, panel.shown ? 'shown' : 'hidden'); } catch (e) { /* kept for now only */ }
    fit();
    pushEvent(EVENT.wake);
  }
  panelButton.setAttribute('aria-pressed', panel.shown ? 'true' : 'false');
  panelButton.addEventListener('click', function () { togglePanel(); focusGame(); });
  // The wheel, or a finger dragged up and down, scrolls the log back and forth.
  function scrollPanel(rows) {
    panel.scrollBack = Math.max(0, Math.min(100000, panel.scrollBack + rows));
    pushEvent(EVENT.wake);
  }
  panelCanvas.addEventListener('wheel', function (event) {
    event.preventDefault();
    scrollPanel(event.deltaY < 0 ? 3 : -3);
  }, { passive: false });
  var dragY = null;
  panelCanvas.addEventListener('touchstart', function (event) { dragY = event.touches[0].clientY; }, { passive: true });
  panelCanvas.addEventListener('touchmove', function (event) {
    if (dragY === null) return;
    var step = 16 / (window.devicePixelRatio || 1);
    var moved = Math.trunc((event.touches[0].clientY - dragY) / step);
    if (moved !== 0) {
      dragY += moved * step;
      scrollPanel(moved);
    }
  }, { passive: true });

  // Shows the rectangle x, y, w, h of the frame on the screen: each frame pixel a square of
  // n x n, so that every glyph keeps its rows and columns whole; at the sharp scale the
  // browser's smooth reduction blends only the edges between them.
  function showFrame(x, y, w, h) {
    var n = view.enlarge;
    shown.imageSmoothingEnabled = false;
    shown.drawImage(canvas, x, y, w, h, x * n, y * n, w * n, h * n);
  }

  // Whole pixels only, as the player set it last in this browser.
  function setWholeOnly(on, remember) {
    view.wholeOnly = on;
    wholeButton.setAttribute('aria-pressed', on ? 'true' : 'false');
    if (remember) {
      try {
        if (on) window.localStorage.setItem(WHOLE_ONLY, '1');
        else window.localStorage.removeItem(WHOLE_ONLY);
      } catch (e) {
        // kept for this page only
      }
    }
    fit();
  }
  var storedWholeOnly = false;
  try {
    storedWholeOnly = window.localStorage.getItem(WHOLE_ONLY) === '1';
  } catch (e) {
    storedWholeOnly = false;
  }
  wholeButton.addEventListener('click', function () {
    setWholeOnly(!view.wholeOnly, true);
    focusGame();
  });

  window.addEventListener('resize', fit);
  // The room changes too when the on-screen keys or a notice come and go.
  if (window.ResizeObserver) new ResizeObserver(function () { fit(); }).observe(controls);
  window.addEventListener('orientationchange', fit);
  document.addEventListener('fullscreenchange', fit);
  document.addEventListener('webkitfullscreenchange', fit);
  if (window.matchMedia) {
    // A page moved to a screen of another density.
    var watchDensity = function () {
      var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      var changed = function () {
        query.removeEventListener('change', changed);
        fit();
        watchDensity();
      };
      if (query.addEventListener) query.addEventListener('change', changed);
    };
    watchDensity();
  }

  // --- What the game asks, in large type, and the key menu as buttons ------------------

  var askedLine = document.getElementById('asked');
  var menuButtons = {};
  Array.prototype.forEach.call(document.querySelectorAll('#keys button[data-key^="F"]'), function (button) {
    menuButtons[button.getAttribute('data-key')] = button;
  });

  // As the game waits for a key: the line it asks on, with the cursor where it stands, and
  // the key menu's entries ("F3=ROLL", one a line): a button each, labelled as on the
  // screen; the function keys the menu does not show are hidden, for the game reads them not.
  function showAsked(text, caret, menu) {
    state.asks++;
    askedLine.textContent = '';
    if (caret >= 0) {
      var chars = Array.from(text);
      while (chars.length <= caret) chars.push(' ');
      askedLine.appendChild(document.createTextNode(chars.slice(0, caret).join('')));
      var at = document.createElement('span');
      at.className = 'caret';
      at.textContent = chars[caret];
      askedLine.appendChild(at);
      askedLine.appendChild(document.createTextNode(chars.slice(caret + 1).join('')));
    } else {
      askedLine.textContent = text;
    }
    var labels = {};
    menu.split('\n').forEach(function (entry) {
      var is = entry.indexOf('=');
      if (is > 0) labels[entry.slice(0, is)] = entry.slice(is + 1);
    });
    Object.keys(menuButtons).forEach(function (name) {
      var button = menuButtons[name];
      var label = labels[name];
      button.hidden = label === undefined;
      if (label === undefined) return;
      button.textContent = '';
      var key = document.createElement('b');
      key.textContent = name;
      button.appendChild(key);
      if (label) button.appendChild(document.createTextNode(' ' + label));
    });
  }
  // A tap on the line brings up the device's keyboard, to answer it.
  askedLine.addEventListener('click', function () { typing.focus(); });

  function toggleFullScreen() {
    var root = document.documentElement;
    if (document.fullscreenElement || document.webkitFullscreenElement) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else if (root.requestFullscreen) {
      root.requestFullscreen().catch(function () {});
    } else if (root.webkitRequestFullscreen) {
      root.webkitRequestFullscreen();
    }
  }

  // --- Keys, taps and typing -------------------------------------------------------

  // The keys the game takes by name; the browser's own use of them is prevented.
  var NAMED = ['F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10', 'Enter', 'Backspace', 'Escape',
               'Tab', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown',
               'Insert', 'Delete'];

  // One character, as a key that types it is named.
  function isCharacter(key) { return key.length === 1 || (key.length === 2 && key.codePointAt(0) > 0xFFFF); }

  // Keys reach the game while nothing else on the page (a button, a dialog) has them.
  function gameHasFocus(event) {
    var t = event.target;
    return t === document.body || t === screen || t === typing || t === document.documentElement;
  }

  document.addEventListener('keydown', function (event) {
    soundSoon();
    if (event.altKey && event.key === 'Enter') {
      event.preventDefault();
      toggleFullScreen();
      return;
    }
    if (!gameHasFocus(event) || event.isComposing || event.metaKey) return;
    // Ctrl with a letter stays the browser's; Ctrl with Alt is AltGr typing a character.
    if (event.ctrlKey !== event.altKey) return;
    var key = event.key;
    if (key === 'F8') {  // a key the game never reads: the panel's
      event.preventDefault();
      togglePanel();
      return;
    }
    if (NAMED.indexOf(key) < 0 && !isCharacter(key)) return;
    event.preventDefault();
    pushEvent(EVENT.key, key + '\t' + event.code + '\t' + (event.ctrlKey ? 'c' : '') + (event.altKey ? 'a' : ''));
  });

  // Typing through a device's own keyboard arrives as text in the hidden field.
  typing.addEventListener('beforeinput', function (event) {
    var kind = event.inputType;
    if (kind === 'insertText' || kind === 'insertReplacementText' || kind === 'insertCompositionText') {
      if (event.data) pushEvent(EVENT.text, event.data);
    } else if (kind === 'deleteContentBackward') {
      pushEvent(EVENT.key, 'Backspace');
    } else if (kind === 'insertLineBreak' || kind === 'insertParagraph') {
      pushEvent(EVENT.key, 'Enter');
    } else {
      return;
    }
    event.preventDefault();
  });
  typing.addEventListener('input', function () {
    // What a keyboard put there in spite of beforeinput, typed and cleared.
    if (typing.value) pushEvent(EVENT.text, typing.value);
    typing.value = '';
  });

  var touch = window.matchMedia && window.matchMedia('(hover: none) and (pointer: coarse)').matches;
  if (touch) document.getElementById('keys').hidden = false;

  // The keys go back to the game; a device's keyboard that is up stays up, and none comes
  // up unasked (the Type button brings it).
  function focusGame() {
    if (document.activeElement !== typing) screen.focus({ preventScroll: true });
  }

  // A tap on the screen: the program takes one on the key menu's entries as its key, and
  // one anywhere while the screen asks for any key as a key.
  screen.addEventListener('click', function (event) {
    soundSoon();
    // The frame's part of the screen: a whole scale's few black pixels beyond it are not.
    var box = screen.getBoundingClientRect();
    var ratio = window.devicePixelRatio || 1;
    var col = Math.floor((event.clientX - box.left) * ratio / view.width * COLS) + 1;
    var row = Math.floor((event.clientY - box.top) * ratio / view.height * ROWS) + 1;
    if (row >= 1 && row <= ROWS && col >= 1 && col <= COLS) pushEvent(EVENT.tap, row + ' ' + col);
    focusGame();
  });

  Array.prototype.forEach.call(document.querySelectorAll('#keys button[data-key]'), function (button) {
    // Pressed without taking the focus, so that a device's keyboard stays up.
    button.addEventListener('pointerdown', function (event) { event.preventDefault(); });
    button.addEventListener('click', function () {
      soundSoon();
      pushEvent(EVENT.key, button.getAttribute('data-key'));
    });
  });
  document.getElementById('type').addEventListener('click', function () { typing.focus(); });

  // --- Tones -----------------------------------------------------------------------

  // One oscillator runs on; its frequency and level are scheduled tone after tone, so
  // that tones follow each other without a click, as the speaker's did.
  var audio = null;

  // Sound may start once the player has pressed a key or tapped. The sound device is made
  // just after the key is handed on, so that the first key is not held up by it; a muted
  // page makes none until it is unmuted.
  function soundSoon() {
    if (state.muted) return;
    if (audio !== null) {
      if (audio.context.state === 'suspended') audio.context.resume();
      return;
    }
    setTimeout(startSound, 0);
  }

  function startSound() {
    if (audio !== null) {
      if (audio.context.state === 'suspended') audio.context.resume();
      return;
    }
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      var context = new Context();
      var oscillator = context.createOscillator();
      var gain = context.createGain();
      oscillator.type = 'square';
      gain.gain.value = 0;
      oscillator.connect(gain);
      gain.connect(context.destination);
      oscillator.start();
      audio = { context: context, oscillator: oscillator, gain: gain, end: 0 };
    } catch (e) {
      audio = null;
    }
  }

  function tone(hz, seconds, beep) {
    state.tones.push({ hz: hz, seconds: seconds, beep: beep });
    if (state.tones.length > 200) state.tones.shift();
    if (state.muted || audio === null || audio.context.state !== 'running' || !(seconds > 0)) return;
    var now = audio.context.currentTime;
    var start = Math.max(now, audio.end);
    var level = hz >= 20 && hz <= 20000 ? LEVEL : 0;
    audio.gain.gain.cancelScheduledValues(start);
    audio.oscillator.frequency.setValueAtTime(hz >= 20 ? hz : 20, start);
    audio.gain.gain.setValueAtTime(level, start);
    audio.end = start + seconds;
    audio.gain.gain.setValueAtTime(0, audio.end);
  }

  function setMuted(muted) {
    state.muted = muted;
    muteButton.setAttribute('aria-pressed', muted ? 'true' : 'false');
    muteButton.textContent = muted ? 'Sound off' : 'Sound on';
    if (muted && audio !== null) {
      audio.gain.gain.cancelScheduledValues(0);
      audio.gain.gain.setValueAtTime(0, audio.context.currentTime);
      audio.end = 0;
    }
  }
  setMuted(state.muted);
  muteButton.addEventListener('click', function () {
    setMuted(!state.muted);
    if (!state.muted) startSound();
    focusGame();
  });

  // --- The saved game --------------------------------------------------------------

  // localStorage, written at once: a board kept as the page goes away is stored before
  // the page is gone (IndexedDB would finish its write only after). Each file is a
  // string of one character a byte.
  var memory = {};
  var store = null;
  var writable = false;   // a probe could be written: the store is not full
  var full = false;       // the probe was refused for lack of room
  var readsSite = false;  // the site's saved games, which could not be moved, are read where they are
  try {
    store = window.localStorage;
    store.getItem(STORE_PREFIX + SAVED_GAME);
  } catch (e) {
    store = null;
  }
  if (store !== null) {
    try {
      store.setItem(STORE_PREFIX + 'probe', '1');
      store.removeItem(STORE_PREFIX + 'probe');
      writable = true;
    } catch (e) {
      full = isFull(e);
      // A store that takes no write at all may still hold the saved game: it is read, and
      // each write says it failed. Only one that can hold nothing is left for memory.
      if (!full) store = null;
    }
  }
  var NO_STORAGE = 'This browser keeps no storage for this page: the game plays on, but a saved game lasts only while the page is open.';
  var STORE_FULL = "This browser's storage for this site is full: the game plays on, but a saved game lasts only while the page is open.";
  var KEPT_IN_MEMORY = 'The board is kept only while this page is open (this browser keeps no storage for it): New game continues it, Download ESTAT.DAT keeps a copy.';
  var PLAYED_ELSEWHERE = "This page's saved game is open in another tab of this browser: close that tab and reload this one to play it here, or answer Y to play here without saving.";
  var PLAYED_ELSEWHERE_END = "This page's saved game is open in another tab of this browser: close that tab, then New game plays it here; or New game, then Y, plays here without saving.";
  var SAVE_NOT_KEPT = 'This save could not be kept in the browser: ';

  // The address whose saved game this is, as the player sees it.
  function address() { return location.origin + FOLDER; }
  function keptHere() {
    return 'The board is saved in this browser for the page at ' + address() + ': opening that page again continues it.';
  }
  function isFull(e) { return !!e && (e.name === 'QuotaExceededError' || e.code === 22); }

  function storedAt(prefix, name) {
    try { return store.getItem(prefix + name); } catch (e) { return null; }
  }
  function holds(prefix) { return storedAt(prefix, SAVED_GAME) !== null || storedAt(prefix, BACKUP) !== null; }

  // The site's saved games (kept before each address had its own) become this address's,
  // when it has none of its own: copied, read back, and only then removed from where they
  // were, so that they are never lost and no other address takes them too. It happens
  // under the site's old hold, which a tab of the earlier page holds while its game plays
  // (then they stay where they are, for now). Where they cannot be copied (no room), this
  // address reads them where they are until its own first save takes their place.
  function takeOverSiteGames() {
    if (store === null || !holds(SITE_PREFIX) || holds(STORE_PREFIX)) return Promise.resolve();
    var move = function () {
      if (!holds(SITE_PREFIX) || holds(STORE_PREFIX)) return;
      var copied = [];
      try {
        [SAVED_GAME, BACKUP].forEach(function (name) {
          var text = store.getItem(SITE_PREFIX + name);
          if (text === null) return;
          copied.push(name);
          store.setItem(STORE_PREFIX + name, text);
          if (store.getItem(STORE_PREFIX + name) !== text) throw new Error('not kept');
        });
      } catch (e) {
        copied.forEach(function (name) { try { store.removeItem(STORE_PREFIX + name); } catch (ignored) {} });
        readsSite = true;
        return;
      }
      leaveSiteGames();
    };
    if (!navigator.locks) { move(); return Promise.resolve(); }
    return navigator.locks.request(SITE_LOCK, { ifAvailable: true }, function (lock) {
      if (lock) move();
    }).catch(function () {});
  }

  // The site's saved games are this address's now: they go, and a note says whose they are.
  function leaveSiteGames() {
    try {
      store.removeItem(SITE_PREFIX + SAVED_GAME);
      store.removeItem(SITE_PREFIX + BACKUP);
      store.setItem(MOVED_TO, FOLDER);
    } catch (e) {
      // the note is only a help
    }
    readsSite = false;
  }

  // Settles once the store is known: the site's saved games taken over, memory chosen
  // where the browser keeps nothing for this page.
  function settleStorage() {
    return takeOverSiteGames().then(function () {
      if (store !== null && !writable && !readsSite && !holds(STORE_PREFIX)) store = null;
      if (store === null) {
        state.storage = 'memory';
        notice(full ? STORE_FULL : NO_STORAGE);
        return;
      }
      if (readsSite) {
        notice("The game this site saved before is read where it was: this browser's storage is too full to keep it for this page's address alone.");
        return;
      }
      var movedTo = storedAt('', MOVED_TO);
      if (movedTo !== null && movedTo !== FOLDER && !holds(STORE_PREFIX)) {
        notice('The game this site saved before is now kept for the page at ' + location.origin + movedTo + '.');
      }
    });
  }

  function toText(bytes) {
    var parts = [];
    for (var i = 0; i < bytes.length; i += 8192) parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 8192)));
    return parts.join('');
  }
  function toBytes(text) {
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) & 0xFF;
    return bytes;
  }

  function fileRead(name) {
    try {
      var text;
      if (store === null) {
        text = memory[name] !== undefined ? memory[name] : null;
      } else {
        text = store.getItem(STORE_PREFIX + name);
        if (text === null && readsSite) text = store.getItem(SITE_PREFIX + name);
      }
      if (text === null) return { status: 1, bytes: new Uint8Array(0) };
      return { status: 0, bytes: toBytes(text) };
    } catch (e) {
      return { status: 2, bytes: encoder.encode(String(e && e.message || e)) };
    }
  }

  // Null once the file is stored and reads back the same, else the reason. A write that
  // fails leaves the file as it was, and the line below the screen says so.
  function fileWrite(name, bytes) {
    var text = toText(bytes);
    if (store === null) {
      memory[name] = text;
      return null;
    }
    var reason = null;
    try {
      store.setItem(STORE_PREFIX + name, text);
      if (store.getItem(STORE_PREFIX + name) !== text) reason = 'the browser did not keep it';
    } catch (e) {
      reason = isFull(e) ? "the browser's storage for this page is full" : String(e && e.message || e);
    }
    if (reason !== null) {
      notice(SAVE_NOT_KEPT + reason + '. The game saved before is kept.');
      return reason;
    }
    // The first save of this address takes the place of the site's saved games it read.
    if (readsSite && name === SAVED_GAME) leaveSiteGames();
    // A board kept while the page was put away is older than this save.
    if (name === SAVED_GAME) dropAway();
    return null;
  }

  // --- A page put away -------------------------------------------------------------

  // A page out of sight (hidden, frozen) may be discarded by the browser without pagehide.
  // Meanwhile the program keeps the board a hang-up would keep under a name of its own,
  // beside the saved games and never over them, with a mark of the saved game as it stood:
  // a save made since, even by an older page, is newer and wins. The next start resumes it
  // in place of the saved game; a save or a hang-up that keeps the board drops it.
  var AWAY = 'ESTAT.HID';
  var AWAY_BASE = 'ESTAT.HID.base';
  var AWAY_KEPT = 'The browser closed this page while it was out of sight, in mid-game: the board of that turn ' +
                  'is kept, and answering Y to "Is this a continuation of a prior game" goes on with it.';
  // What stood there before the game in play first kept a board: put back when the game
  // ends, so that a game over leaves no board to resume.
  var awayBefore;

  // A mark of the saved game's text (or of none), to tell whether it changed.
  function markOf(text) {
    if (text === null) return 'none';
    var hash = 2166136261;
    for (var i = 0; i < text.length; i++) hash = Math.imul(hash ^ text.charCodeAt(i), 16777619);
    return text.length + ':' + (hash >>> 0).toString(16);
  }
  function savedText() {
    var text = storedAt(STORE_PREFIX, SAVED_GAME);
    return text === null && readsSite ? storedAt(SITE_PREFIX, SAVED_GAME) : text;
  }
  // The board kept while the page was put away, unless the saved game changed since.
  function awayText() {
    if (store === null) return null;
    var board = storedAt(STORE_PREFIX, AWAY);
    return board !== null && storedAt(STORE_PREFIX, AWAY_BASE) === markOf(savedText()) ? board : null;
  }
  function setAway(board, base) {
    [[AWAY, board], [AWAY_BASE, base]].forEach(function (item) {
      if (item[1] === null) store.removeItem(STORE_PREFIX + item[0]);
      else store.setItem(STORE_PREFIX + item[0], item[1]);
    });
  }
  function dropAway() {
    if (store === null) return;
    try {
      setAway(null, null);
    } catch (e) {
      // removing takes no room
    }
    awayBefore = undefined;
    untellAway();
  }

  // Null once kept, else the reason; a board that could not be kept leaves the one before.
  function awayKeep(bytes) {
    if (store === null) return 'this browser keeps no storage for this page';
    var was = { board: storedAt(STORE_PREFIX, AWAY), base: storedAt(STORE_PREFIX, AWAY_BASE) };
    var board = toText(bytes);
    try {
      setAway(board, markOf(savedText()));
      if (store.getItem(STORE_PREFIX + AWAY) !== board) throw new Error('the browser did not keep it');
    } catch (e) {
      try { setAway(was.board, was.base); } catch (ignored) {}
      return isFull(e) ? "the browser's storage for this page is full" : String(e && e.message || e);
    }
    if (awayBefore === undefined) awayBefore = was;
    untellAway();
    return null;
  }

  function awayRead() {
    var board = awayText();
    if (board === null) return null;
    untellAway();
    return toBytes(board);
  }

  // The board kept is no saved game (it was changed outside the page): it goes.
  function awayRefused() {
    dropAway();
    notice('The board kept when the browser closed this page out of sight is damaged: the saved game is read instead.');
  }

  function awayGameStarts() {
    awayBefore = undefined;
    if (awayText() === null) return;
    var shown = noticeLine.textContent;
    notice(shown ? shown + ' ' + AWAY_KEPT : AWAY_KEPT);
  }
  function awayGameOver() {
    if (awayBefore === undefined) return;
    try { setAway(awayBefore.board, awayBefore.base); } catch (e) {}
    awayBefore = undefined;
  }
  function untellAway() {
    var shown = noticeLine.textContent;
    if (shown.indexOf(AWAY_KEPT) >= 0) notice(shown.replace(AWAY_KEPT, '').trim());
  }

  document.getElementById('download').addEventListener('click', function () {
    var file = fileRead(SAVED_GAME);
    if (file.status !== 0) {
      notice(file.status === 1 ? 'There is no saved game yet: F10 saves one.' : 'The saved game cannot be read.');
    } else {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([file.bytes], { type: 'application/octet-stream' }));
      link.download = SAVED_GAME;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    }
    focusGame();
  });

  // A file opened replaces the game on the screen and the saved game: the page asks first
  // when either would be lost, and the saved game is kept as ESTAT.BAK.
  var openFile = document.getElementById('upload');
  var question = document.getElementById('open-question');
  var asked = null;  // the file the question is about
  document.getElementById('open').addEventListener('click', function () { openFile.click(); });
  openFile.addEventListener('change', function () {
    var file = openFile.files && openFile.files[0];
    openFile.value = '';
    if (!file) return;
    if (file.size > LARGEST_FILE) {
      notice('Not opened: ' + file.name + ' is far larger than any saved game.');
      return;
    }
    var playing = state.inPlay && state.state === 'playing';
    var stored = fileRead(SAVED_GAME).status === 0;
    var away = awayText() !== null;
    if (!playing && !stored && !away) {
      openSavedFile(file);
      return;
    }
    var what = [];
    if (playing) what.push('the game on the screen ends unsaved');
    if (stored) what.push('the game saved in this browser is kept as ESTAT.BAK');
    if (away) what.push('the board kept when the browser closed this page is dropped');
    document.getElementById('open-text').textContent =
      'Open ' + file.name + ' in place of the game? If so, ' + what.join(', and ') + '.';
    asked = file;
    question.returnValue = '';
    question.showModal();
  });
  question.addEventListener('close', function () {
    var file = asked;
    asked = null;
    if (file && question.returnValue === 'open') openSavedFile(file);
    else focusGame();
  });

  function openSavedFile(file) {
    file.arrayBuffer().then(function (buffer) {
      pushEvent(EVENT.open, new Uint8Array(buffer));
      focusGame();
    });
  }

  newGameButton.addEventListener('click', function () {
    newGameButton.hidden = true;
    state.state = 'playing';
    notice(store === null ? (full ? STORE_FULL : NO_STORAGE) : '');
    pushEvent(EVENT.newGame);
    focusGame();
  });
  document.getElementById('fullscreen').addEventListener('click', function () { toggleFullScreen(); focusGame(); });

  // The page going away (closed, reloaded, left) is a hang-up: the program keeps the
  // board of the turn's start before this handler returns.
  window.addEventListener('pagehide', function () {
    if (online) online.pageHides();
    pushEvent(EVENT.hangUp);
  });
  // Out of sight the page may be discarded without pagehide: the program keeps the board
  // aside, at once, as a page frozen runs nothing more.
  document.addEventListener('visibilitychange', function () { pushEvent(document.hidden ? EVENT.putAway : EVENT.wake); });
  document.addEventListener('freeze', function () { pushEvent(EVENT.putAway); });

  // --- Online play (online.js): the page as a room's host, or a guest of one --------

  // online.js is loaded only where it has a use: a page opened with a room's link (which
  // waits for it), or one that knows a relay (online.json beside it, or ?relay=), which
  // starts at once and offers online play once it has come. A page that plays alone never
  // loads it.
  var online = null;
  var joining = /(?:^#?|&)join=/.test(location.hash);
  function attachOnline() {
    if (!window.estatiumStartOnline || location.protocol === 'file:') return;
    online = window.estatiumStartOnline({
      wake: function () { pushEvent(EVENT.net); },  // not a Wake: the page may still be out of sight
      notice: notice,
      warn: function () { tone(800, 0.1, true); },  // the game's warning tone (the key buffer's)
      focusGame: focusGame,
      useTimers: function (given) { timers = given; },
    });
    page.online = online.program;
    state.online = online;
    // A guest shows another's game: it never reads nor writes this page's saved games.
    if (online.guest) {
      page.fileRead = function () { return { status: 1, bytes: new Uint8Array(0) }; };
      page.fileWrite = function () { return 'a guest keeps no saved game'; };
      page.claim = function () { return Promise.resolve(false); };
      page.awayRead = function () { return null; };
      page.awayKeep = function () { return 'a guest keeps no board'; };
      page.awayRefused = function () {};
    }
  }
  function relayKnown() {
    if (params.has('relay')) return Promise.resolve(true);
    return fetch('online.json', { cache: 'no-store' }).then(function (r) { return r.ok; }, function () { return false; });
  }
  var onlineLoaded = (joining ? Promise.resolve(true) : relayKnown()).then(function (wanted) {
    if (!wanted || location.protocol === 'file:') return undefined;
    return new Promise(function (resolve) {
      window.addEventListener('estatium-online', function () { resolve(); });
      var tag = document.createElement('script');
      tag.src = versioned('online.js');
      tag.onerror = function () { resolve(); };
      document.head.appendChild(tag);
    }).then(attachOnline);
  });

  // --- Start -----------------------------------------------------------------------

  setWholeOnly(storedWholeOnly, false);
  // A page opened as a file can fetch nothing beside it: neither its font nor its program.
  if (location.protocol === 'file:') {
    state.state = 'failed';
    notice('This page must be served by a web server, not opened as a file: ./play --web serves it and prints the address to open.');
    return;
  }
  if (typeof WebAssembly !== 'object') {
    state.state = 'failed';
    notice('ESTATIUM needs a browser with WebAssembly.');
    return;
  }
  var glyphs = fetch(versioned('estatium-glyphs.bin')).then(function (r) {
    if (!r.ok) throw new Error('no glyph table');
    return r.arrayBuffer();
  }).then(function (b) { return new Uint8Array(b); });
  glyphs.catch(function () {
    state.state = 'failed';
    notice('The game could not be loaded: its font is missing.');
  });

  window.Module = {
    page: page,
    printErr: function (text) { console.error(text); },
    locateFile: function (file, prefix) { return prefix + versioned(file); },
    onAbort: function (what) {
      state.state = 'failed';
      notice('The game stopped: ' + what);
    },
  };
  function startProgram() {
    var script = document.createElement('script');
    script.src = versioned('estatium.js');
    script.onerror = function () { state.state = 'failed'; notice('The game could not be loaded.'); };
    document.body.appendChild(script);
  }
  if (joining) {
    // A guest's page starts once online play has come, and without the page's saved games;
    // a damaged link starts nothing.
    onlineLoaded.then(function () {
      if (online && online.guest) {
        startProgram();
        return;
      }
      state.state = 'failed';
      if (!online) notice('Online play could not be loaded: reload the page to join the room.');
    });
  } else {
    // The program starts once the store is settled: it reads the saved game at once.
    settleStorage().then(startProgram);
  }
  focusGame();
})();
