// The page around the game: the settings the game's script reads when it
// starts (Module), the full-screen button and the offline copy. A file of
// its own, so that the page's security policy needs no inline script.
var Module = {
  canvas: document.getElementById('canvas'),
  storyStarsStarted: function () { document.getElementById('loading').remove(); },
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
};
Module.canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
(function () {
  var button = document.getElementById('fullscreen');
  var root = document.documentElement;
  var update = function () { button.hidden = !root.requestFullscreen || !!document.fullscreenElement; };
  button.addEventListener('click', function () { root.requestFullscreen().catch(function () {}); });
  document.addEventListener('fullscreenchange', update);
  update();
})();
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('sw.js').catch(function (error) { console.warn('No offline copy: ' + error); });
}
