// SPDX-License-Identifier: MIT
// The page around the game: the canvas scaled by a whole number, the keys, taps and
// typing handed to the program as events, the tones as WebAudio square waves, the saved
// game in the browser's storage, and the buttons. The program (estatium.js, built from
// the web back end) calls in through Module.page; window.estatium tells the page's state.
'use strict';

(function () {
  var FRAME_W = 720;
  var FRAME_H = 400;
  var COLS = 80;
  var ROWS = 25;
  var SAVED_GAME = 'ESTAT.DAT';
  var LARGEST_FILE = 256 * 1024;  // as the native store: anything larger is no saved game
  var STORE_PREFIX = 'estatium/';
  var LEVEL = 0.15;               // the tones' level, a share of full scale
  var EVENT = { key: 1, text: 2, tap: 3, hangUp: 4, newGame: 5, open: 6, wake: 7, redraw: 8 };

  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', { alpha: false });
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
    muted: params.has('mute'),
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
  var encoder = new TextEncoder();
  var letGo = null;                 // lets this tab's hold on the saved games go, while it has one
  var holding = null;               // the request of that hold: settles once it is let go
  var gone = Promise.resolve();     // settles once the hold let go last is gone

  function wakeNow() {
    if (!waker) return;
    var wake = waker;
    waker = null;
    if (timer !== null) clearTimeout(timer);
    timer = null;
    wake();
  }

  // Events are taken by the program at once: it runs within the handler that pushed them.
  function pushEvent(kind, payload) {
    var bytes = typeof payload === 'string' ? encoder.encode(payload) : payload || new Uint8Array(0);
    events.push({ kind: kind, bytes: bytes });
    wakeNow();
  }

  var page = {
    wait: function (ms, blinkOnly, wake) {
      waker = wake;
      if (events.length > 0) { wakeNow(); return; }
      // A page nobody sees does without the blinking.
      if (ms >= 0 && !(blinkOnly && document.hidden)) timer = setTimeout(wakeNow, ms);
    },
    takeEvent: function () { return events.shift() || null; },
    // The saved games for this tab alone while its game runs (Web Locks), where the
    // browser has them; elsewhere every tab writes. A hold this tab let go of is asked for
    // again only once it is gone, so that the tab never finds its own hold in the way.
    claim: function () {
      if (letGo !== null || !navigator.locks) return Promise.resolve(true);
      return gone.then(function () {
        return new Promise(function (resolve) {
          var request = navigator.locks.request('estatium/saved-games', { ifAvailable: true }, function (lock) {
            if (!lock) { resolve(false); return undefined; }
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
    tone: tone,
    sounding: function () { return audio !== null && audio.context.currentTime < audio.end; },
    fileRead: fileRead,
    fileWrite: fileWrite,
    ended: function (exitCode, message) {
      state.state = 'ended';
      state.exitCode = exitCode;
      state.message = message;
      notice(message || 'The game is over: New game starts another.');
      newGameButton.hidden = false;
    },
    notice: notice,
  };

  // --- The screen ------------------------------------------------------------------

  var image = null;

  function draw(heap, rgba, x, y, w, h) {
    if (image === null || image.data.buffer !== heap.buffer || image.rgba !== rgba) {
      image = new ImageData(new Uint8ClampedArray(heap.buffer, rgba, FRAME_W * FRAME_H * 4), FRAME_W, FRAME_H);
      image.rgba = rgba;
    }
    context.putImageData(image, 0, 0, x, y, w, h);
    state.frames++;
    if (!state.ready) {
      state.ready = true;
      state.state = 'playing';
    }
  }

  // The largest whole number of device pixels a frame pixel that fits; a screen too small
  // for the frame at all gets it shrunk to fit.
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var room = document.getElementById('stage').getBoundingClientRect();
    var fits = Math.min(room.width * ratio / FRAME_W, room.height * ratio / FRAME_H);
    var scale = fits >= 1 ? Math.floor(fits) : fits;
    canvas.style.width = (FRAME_W * scale / ratio) + 'px';
    canvas.style.height = (FRAME_H * scale / ratio) + 'px';
  }
  window.addEventListener('resize', fit);
  // The room changes too when the on-screen keys or a notice come and go.
  if (window.ResizeObserver) new ResizeObserver(fit).observe(document.getElementById('stage'));
  window.addEventListener('orientationchange', fit);
  document.addEventListener('fullscreenchange', fit);
  document.addEventListener('webkitfullscreenchange', fit);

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
    return t === document.body || t === canvas || t === typing || t === document.documentElement;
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
    if (document.activeElement !== typing) canvas.focus({ preventScroll: true });
  }

  // A tap on the screen: the program acts on one on the key menu's entries.
  canvas.addEventListener('click', function (event) {
    soundSoon();
    var box = canvas.getBoundingClientRect();
    var col = Math.floor((event.clientX - box.left) / box.width * COLS) + 1;
    var row = Math.floor((event.clientY - box.top) / box.height * ROWS) + 1;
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
  try {
    store = window.localStorage;
    store.setItem(STORE_PREFIX + 'probe', '1');
    store.removeItem(STORE_PREFIX + 'probe');
  } catch (e) {
    store = null;
  }
  var NO_STORAGE = 'This browser keeps no storage for this page: the game plays on, but a saved game lasts only while the page is open.';
  if (store === null) {
    state.storage = 'memory';
    notice(NO_STORAGE);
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
      var text = store !== null ? store.getItem(STORE_PREFIX + name) : (memory[name] !== undefined ? memory[name] : null);
      if (text === null) return { status: 1, bytes: new Uint8Array(0) };
      return { status: 0, bytes: toBytes(text) };
    } catch (e) {
      return { status: 2, bytes: encoder.encode(String(e && e.message || e)) };
    }
  }

  // Null once the file is stored and reads back the same, else the reason.
  function fileWrite(name, bytes) {
    var text = toText(bytes);
    if (store === null) {
      memory[name] = text;
      return null;
    }
    try {
      store.setItem(STORE_PREFIX + name, text);
      if (store.getItem(STORE_PREFIX + name) !== text) return 'the browser did not keep it';
      return null;
    } catch (e) {
      var full = e && (e.name === 'QuotaExceededError' || e.code === 22);
      var reason = full ? "the browser's storage for this page is full" : String(e && e.message || e);
      notice('The saved game could not be stored: ' + reason + '.');
      return reason;
    }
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

  var openFile = document.getElementById('upload');
  document.getElementById('open').addEventListener('click', function () { openFile.click(); });
  openFile.addEventListener('change', function () {
    var file = openFile.files && openFile.files[0];
    openFile.value = '';
    if (!file) return;
    if (file.size > LARGEST_FILE) {
      notice('Not opened: ' + file.name + ' is far larger than any saved game.');
      return;
    }
    file.arrayBuffer().then(function (buffer) {
      state.state = 'playing';
      newGameButton.hidden = true;
      pushEvent(EVENT.open, new Uint8Array(buffer));
      focusGame();
    });
  });

  newGameButton.addEventListener('click', function () {
    newGameButton.hidden = true;
    state.state = 'playing';
    notice(store === null ? NO_STORAGE : '');
    pushEvent(EVENT.newGame);
    focusGame();
  });
  document.getElementById('fullscreen').addEventListener('click', function () { toggleFullScreen(); focusGame(); });

  // The page going away (closed, reloaded, left) is a hang-up: the program keeps the
  // board of the turn's start before this handler returns.
  window.addEventListener('pagehide', function () { pushEvent(EVENT.hangUp); });
  document.addEventListener('visibilitychange', function () { if (!document.hidden) pushEvent(EVENT.wake); });

  // --- Start -----------------------------------------------------------------------

  var glyphs = fetch('estatium-glyphs.bin').then(function (r) {
    if (!r.ok) throw new Error('no glyph table');
    return r.arrayBuffer();
  }).then(function (b) { return new Uint8Array(b); });
  glyphs.catch(function () {
    state.state = 'failed';
    notice('The game could not be loaded: its font is missing.');
  });

  fit();
  if (typeof WebAssembly !== 'object') {
    state.state = 'failed';
    notice('ESTATIUM needs a browser with WebAssembly.');
    return;
  }
  window.Module = {
    page: page,
    printErr: function (text) { console.error(text); },
    onAbort: function (what) {
      state.state = 'failed';
      notice('The game stopped: ' + what);
    },
  };
  var script = document.createElement('script');
  script.src = 'estatium.js';
  script.onerror = function () { state.state = 'failed'; notice('The game could not be loaded.'); };
  document.body.appendChild(script);
  focusGame();
})();
