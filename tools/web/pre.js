// SPDX-License-Identifier: GPL-3.0-or-later
// Runs before the game starts: where it finds its resources and keeps its
// saved progress, and the browser's persistent storage loaded into that
// folder before the first screen. A browser without IndexedDB, or one that
// refuses this site its storage, leaves /data in memory: the game plays on
// and tells that its progress will not outlast the page
// (STORY_STARS_DATA_LASTING=0).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.STORY_STARS_RESOURCES = '/Resources:/Generated';
  ENV.STORY_STARS_DATA_DIR = '/data';
  ENV.SDL_VIDEODRIVER = 'emscripten';
  FS.mkdir('/data');
  var inMemory = function (why) {
    console.warn('Story Stars: progress is kept in memory only, this browser keeps no site data (' + why + ')');
    Module.storyStarsStorageKept = false;
    ENV.STORY_STARS_DATA_LASTING = '0';
  };
  try {
    if (typeof indexedDB === 'undefined' || !indexedDB) {
      throw new Error('no IndexedDB');
    }
    FS.mount(IDBFS, {}, '/data');
  } catch (error) {
    inMemory(error.message || error);
    return;
  }
  Module.storyStarsStorageKept = true;
  addRunDependency('story-stars-storage');
  FS.syncfs(true, function (error) {
    if (error) {
      // Refused (SecurityError) or broken: nothing could be read, nothing would be kept.
      FS.unmount('/data');
      inMemory(error.message || error);
    }
    removeRunDependency('story-stars-storage');
  });
});

// Copies /data to the browser's storage. A call while a copy runs asks for
// one more copy after it, so the last change always reaches the storage.
(function () {
  var running = false;
  var again = false;
  Module.storyStarsSyncStorage = function () {
    if (!Module.storyStarsStorageKept) {
      return;
    }
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) {
        console.error('Story Stars: the progress could not be saved in the browser (' + error + ')');
      }
      if (again) {
        again = false;
        Module.storyStarsSyncStorage();
      } else if (Module.storyStarsSaved) {
        Module.storyStarsSaved();
      }
    });
  };
  // The tab may go without a visibility change (closing, navigating away).
  addEventListener('pagehide', function () { Module.storyStarsSyncStorage(); });
})();

// Browsers let sound start only in answer to a touch, a click or a key, and
// a finger's touch counts only once it lifts: SDL's own one-time attempt on
// touchstart comes too early on phones. These listeners keep trying at
// every such moment until the sound runs; they are passive and let every
// event through, so the touch that starts the sound also plays.
(function () {
  var moments = ['pointerup', 'touchend', 'mousedown', 'keydown', 'click'];
  var resume = function () {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context) {
      return;
    }
    if (context.state === 'running') {
      moments.forEach(function (name) { removeEventListener(name, resume, true); });
    } else {
      context.resume();
    }
  };
  moments.forEach(function (name) { addEventListener(name, resume, { capture: true, passive: true }); });
})();

// Hooks for the page's tests and measurements, made once the game runs.
Module.storyStars = {
  frames: function () { return Module._StoryStarsFrames(); },
  draws: function () { return Module._StoryStarsDraws(); },
  // An object's rectangle in the page's CSS pixels, or null when it is not shown.
  rect: function (path) {
    var text = Module.ccall('StoryStarsRect', 'string', ['string'], [path]);
    if (!text) {
      return null;
    }
    var r = JSON.parse(text);
    var box = Module.canvas.getBoundingClientRect();
    var scale = box.width / Math.max(1, Module.canvas.width);
    return { x: box.left + r[0] * scale, y: box.top + r[1] * scale, width: r[2] * scale, height: r[3] * scale };
  },
  describe: function (path) {
    var text = Module.ccall('StoryStarsDescribe', 'string', ['string'], [path]);
    return text ? JSON.parse(text) : null;
  },
};

// A phone shows its keyboard only for a focused text field of the page, and
// only when the focus comes from a touch. While the game takes text, an
// invisible field lies over the game's own and holds the focus; what the
// phone's keyboard (or a physical one) puts into it goes to the game as
// text, and what it takes out as erased characters. Keyboards that compose
// or correct whole words rewrite the field's text: the difference from what
// was sent already is sent (erase the changed end, type the new one). The
// field always starts with one space so that an erase at its start still
// arrives as a change.
(function () {
  var START = ' ';
  var field = null;
  var wanted = false;
  var sent = [];

  function reset() {
    field.value = START;
    field.setSelectionRange(START.length, START.length);
    sent = [];
  }

  function follow() {
    var value = field.value;
    if (value.indexOf(START) !== 0) {
      // The start itself was erased: one more character before the field.
      Module._StoryStarsErase(sent.length + 1);
      reset();
      return;
    }
    var now = Array.from(value.slice(START.length));
    var same = 0;
    while (same < sent.length && same < now.length && sent[same] === now[same]) {
      same++;
    }
    if (sent.length > same) {
      Module._StoryStarsErase(sent.length - same);
    }
    if (now.length > same) {
      Module.ccall('StoryStarsTypeText', null, ['string'], [now.slice(same).join('')]);
    }
    sent = now;
  }

  function make() {
    field = document.createElement('input');
    field.type = 'text';
    field.id = 'story-stars-keyboard';
    field.setAttribute('autocomplete', 'off');
    field.setAttribute('autocorrect', 'off');
    field.setAttribute('autocapitalize', 'off');
    field.setAttribute('spellcheck', 'false');
    field.setAttribute('enterkeyhint', 'done');
    field.setAttribute('aria-hidden', 'true');
    // 16 px: smaller text makes phones zoom into the page when it is focused.
    field.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;border:0;padding:0;' +
      'font-size:16px;caret-color:transparent;pointer-events:none;background:transparent;color:transparent;';
    // The field hears every key first. Its characters come to the game
    // through its input events alone: the game's own key-press handler would
    // keep them out of the field, and the field would no longer match what
    // was sent.
    field.addEventListener('keypress', function (event) { event.stopPropagation(); });
    field.addEventListener('input', follow);
    // Keys that move or act go to the game alone; the field's own text stays
    // as the game's was left, so the next change is measured from here.
    var keys = ['Backspace', 'Home', 'End', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Delete', 'Enter', 'Escape', 'Tab'];
    field.addEventListener('keydown', function (event) {
      if (keys.indexOf(event.key) >= 0) {
        event.preventDefault();
        reset();
      }
    });
    document.body.appendChild(field);
  }

  // Lays the field over the game's, given in the canvas's pixels, so that a
  // phone pans to (and keeps its keyboard clear of) the right place.
  function place(x, y, width, height) {
    var box = Module.canvas.getBoundingClientRect();
    var scale = box.width / Math.max(1, Module.canvas.width);
    field.style.left = (box.left + x * scale) + 'px';
    field.style.top = (box.top + y * scale) + 'px';
    field.style.width = Math.max(1, width * scale) + 'px';
    field.style.height = Math.max(1, height * scale) + 'px';
  }

  // From the game: text input started (with the field's area in the
  // canvas's pixels, and whether it takes digits only) or ended.
  Module.storyStarsTextInput = function (active, x, y, width, height, digits) {
    if (!field) {
      make();
    }
    wanted = active;
    if (!active) {
      field.blur();
      return;
    }
    // A number keypad for the parents' sum.
    field.inputMode = digits ? 'numeric' : 'text';
    place(x, y, width, height);
    reset();
    field.focus({ preventScroll: true });
  };

  // From the game: its field was laid out elsewhere while it takes text
  // (it took the focus before its screen's layout, or the screen turned).
  Module.storyStarsMoveTextInput = function (x, y, width, height) {
    if (field && wanted) {
      place(x, y, width, height);
    }
  };

  // Some phones focus a field only inside the touch's own handler: a touch
  // that ends while the game takes text focuses it again there.
  ['touchend', 'pointerup'].forEach(function (name) {
    addEventListener(name, function () {
      if (wanted && field && document.activeElement !== field) {
        field.focus({ preventScroll: true });
      }
    }, { capture: true, passive: true });
  });
})();
