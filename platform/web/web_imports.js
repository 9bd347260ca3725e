// SPDX-License-Identifier: MIT
// The web back end's calls into the page (platform/web/web_imports.h), linked in with
// --js-library. Each goes to the page's script, Module.page, which keeps the canvas, the
// events, the sound and the storage; blocks of bytes go back in memory from malloc.
mergeInto(LibraryManager.library, {
  $estatiumBlock__deps: ['malloc'],
  $estatiumBlock: function(word, bytes) {
    var p = _malloc(8 + bytes.length);
    if (!p) return 0;
    HEAP32[p >> 2] = word;
    HEAP32[(p >> 2) + 1] = bytes.length;
    HEAPU8.set(bytes, p + 8);
    return p;
  },

  estatium_web_wait: function(ms, blinkOnly) {
    return Asyncify.handleSleep(function(wakeUp) {
      Module.page.wait(ms, blinkOnly !== 0, function() { wakeUp(0); });
    });
  },

  estatium_web_glyph_table__deps: ['$estatiumBlock'],
  estatium_web_glyph_table: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      Module.page.glyphTable().then(function(bytes) {
        wakeUp(estatiumBlock(0, bytes));
      }, function() {
        wakeUp(estatiumBlock(0, new Uint8Array(0)));
      });
    });
  },

  estatium_web_claim: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      Module.page.claim().then(function(taken) { wakeUp(taken ? 1 : 0); });
    });
  },

  estatium_web_release_claim: function() {
    Module.page.releaseClaim();
  },

  estatium_web_take_event__deps: ['$estatiumBlock'],
  estatium_web_take_event: function() {
    var event = Module.page.takeEvent();
    return event ? estatiumBlock(event.kind, event.bytes) : 0;
  },

  estatium_web_draw: function(rgba, x, y, w, h) {
    Module.page.draw(HEAPU8, rgba, x, y, w, h);
  },

  estatium_web_panel_room__deps: ['$estatiumBlock'],
  estatium_web_panel_room: function() {
    var room = Module.page.panelRoom();
    return estatiumBlock(room.shown ? 1 : 0, new Uint8Array(Int32Array.from(room.numbers).buffer));
  },

  estatium_web_draw_panel: function(rgba, w, h, place, scale, y, rows) {
    Module.page.drawPanel(HEAPU8, rgba, w, h, place, scale, y, rows);
  },

  estatium_web_tone: function(hz, seconds, beep) {
    Module.page.tone(hz, seconds, beep !== 0);
  },

  estatium_web_sounding: function() {
    return Module.page.sounding() ? 1 : 0;
  },

  // Steady, and counted from the same moment in every page of the machine, so that the
  // screens of a room's host and guests blink together.
  estatium_web_now: function() {
    return performance.timeOrigin + performance.now();
  },

  estatium_web_time_of_day: function() {
    var d = new Date();
    return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds();
  },

  estatium_web_file_read__deps: ['$estatiumBlock'],
  estatium_web_file_read: function(name) {
    var file = Module.page.fileRead(UTF8ToString(name));
    return estatiumBlock(file.status, file.bytes);
  },

  estatium_web_file_write__deps: ['malloc'],
  estatium_web_file_write: function(name, bytes, length) {
    var refused = Module.page.fileWrite(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length));
    if (!refused) return 0;
    var size = lengthBytesUTF8(refused) + 1;
    var p = _malloc(size);
    if (p) stringToUTF8(refused, p, size);
    return p;
  },

  estatium_web_away_read__deps: ['$estatiumBlock'],
  estatium_web_away_read: function() {
    var board = Module.page.awayRead();
    return estatiumBlock(board === null ? 1 : 0, board || new Uint8Array(0));
  },

  estatium_web_away_keep__deps: ['malloc'],
  estatium_web_away_keep: function(bytes, length) {
    var refused = Module.page.awayKeep(HEAPU8.slice(bytes, bytes + length));
    if (!refused) return 0;
    var size = lengthBytesUTF8(refused) + 1;
    var p = _malloc(size);
    if (p) stringToUTF8(refused, p, size);
    return p;
  },

  estatium_web_away_refused: function() {
    Module.page.awayRefused();
  },

  estatium_web_ended: function(exitCode, message, how) {
    Module.page.ended(exitCode, UTF8ToString(message), how);
  },

  estatium_web_game_starts: function() {
    Module.page.gameStarts();
  },

  estatium_web_notice: function(text) {
    Module.page.notice(UTF8ToString(text));
  },

  estatium_web_lines: function(asked, caret, menu) {
    Module.page.lines(UTF8ToString(asked), caret, UTF8ToString(menu));
  },

  estatium_web_online_role: function() {
    return Module.page.online ? Module.page.online.role() : 0;
  },

  estatium_web_online_seat: function() {
    return Module.page.online ? Module.page.online.joinSeat() : -1;
  },

  estatium_web_online_room__deps: ['malloc'],
  estatium_web_online_room: function() {
    var room = Module.page.online ? Module.page.online.joinRoom() : '';
    if (!room) return 0;
    var size = lengthBytesUTF8(room) + 1;
    var p = _malloc(size);
    if (p) stringToUTF8(room, p, size);
    return p;
  },

  estatium_web_net_publish: function(subject, bytes, length) {
    if (Module.page.online) Module.page.online.publish(UTF8ToString(subject), HEAPU8.slice(bytes, bytes + length));
  },

  estatium_web_net_subscribe: function(subject) {
    if (Module.page.online) Module.page.online.subscribe(UTF8ToString(subject));
  },

  estatium_web_net_connected: function() {
    return Module.page.online && Module.page.online.connected() ? 1 : 0;
  },

  estatium_web_net_take__deps: ['$estatiumBlock'],
  estatium_web_net_take: function() {
    var got = Module.page.online ? Module.page.online.take() : null;
    if (!got) return 0;
    var subject = new TextEncoder().encode(got.subject);
    var bytes = new Uint8Array(subject.length + 1 + got.bytes.length);
    bytes.set(subject, 0);
    bytes.set(got.bytes, subject.length + 1);
    return estatiumBlock(got.kind, bytes);
  },
});
