// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the game: the settings the game's script reads when it
// starts (Module) and the offline copy. A file of
// its own, so that the page's security policy needs no inline script.
var Module = {
  canvas: document.getElementById('canvas'),
  storyStarsStarted: function () { document.getElementById('loading').remove(); },
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
  // The game's script reports its data's download as "... (done/total)".
  setStatus: function (text) {
    var parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (parts) {
      Module.storyStarsShowLoaded(Number(parts[1]) / Math.max(1, Number(parts[2])));
    }
  },
  // Everything the start waits for is there once no dependency is left.
  monitorRunDependencies: function (left) {
    if (left === 0) {
      Module.storyStarsShowLoaded(1);
    }
  },
  storyStarsShowLoaded: function (fraction) {
    var percent = Math.round(100 * Math.min(1, Math.max(0, fraction)));
    var bar = document.getElementById('loading');
    if (bar) {
      bar.setAttribute('aria-valuenow', String(percent));
      document.getElementById('loading-fill').style.width = percent + '%';
    }
  },
};
Module.canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('sw.js').catch(function (error) { console.warn('No offline copy: ' + error); });
}
