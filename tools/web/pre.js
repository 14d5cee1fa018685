// Runs before the game starts: where it finds its resources and keeps its
// saved progress, and the browser's persistent storage loaded into that
// folder before the first screen.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.STORY_STARS_RESOURCES = '/Resources:/Generated';
  ENV.STORY_STARS_DATA_DIR = '/data';
  ENV.SDL_VIDEODRIVER = 'emscripten';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('story-stars-storage');
  FS.syncfs(true, function (error) {
    if (error) {
      console.error('Story Stars: the saved progress could not be read from the browser (' + error + ')');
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
