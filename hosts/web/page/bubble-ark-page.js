// The page around the game's canvas: the canvas kept at the game's 540 x 960
// shape filling the window, the loading bar while the data file downloads, the
// end screen once the player has left the game, and the Module object the
// compiled game reads its settings from.
(function () {
  'use strict';
  var kAspect = 540 / 960;
  var stage = document.getElementById('stage');
  var canvas = document.getElementById('canvas');
  var fill = document.getElementById('loading-fill');
  var text = document.getElementById('loading-text');
  var loading = document.getElementById('loading');
  var ended = document.getElementById('ended');
  document.getElementById('play-again').addEventListener('click', function () { window.location.reload(); });

  // The largest 540:960 box in the window; the drawing buffer at device pixels.
  function fit() {
    var w = window.innerWidth, h = window.innerHeight;
    var cssW = Math.min(w, h * kAspect), cssH = cssW / kAspect;
    stage.style.width = cssW + 'px';
    stage.style.height = cssH + 'px';
    var dpr = Math.min(window.devicePixelRatio || 1, 2);
    canvas.width = Math.max(1, Math.round(cssW * dpr));
    canvas.height = Math.max(1, Math.round(cssH * dpr));
  }
  window.addEventListener('resize', fit);
  fit();

  function showProgress(done, total) {
    var part = total > 0 ? Math.min(1, done / total) : 0;
    fill.style.width = (part * 100).toFixed(1) + '%';
    text.textContent = total > 0 ? 'Loading… ' + Math.round(part * 100) + '%' : 'Loading…';
  }

  var Module = window.Module = {
    canvas: canvas,
    print: function (line) { console.log(line); },
    // The compiled runtime's own messages that are not errors of the game.
    printErr: function (line) { console.warn(line); },
    // "Downloading data... (123/456)" while the data file comes in.
    setStatus: function (status) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(status || '');
      if (m) showProgress(parseFloat(m[1]), parseFloat(m[2]));
    },
    monitorRunDependencies: function (left) {
      if (left === 0) showProgress(1, 1);
    },
    onRuntimeInitialized: function () {
      loading.className = 'done';
    },
    // The player said yes to leaving: the game has stopped; a tab cannot close
    // itself, so the page says so and offers a new game.
    baGameEnded: function () {
      ended.className = 'shown';
    },
    baFailed: function (why) {
      loading.className = '';
      text.textContent = 'The game cannot start here: ' + why;
    },
    onAbort: function (what) {
      loading.className = '';
      text.textContent = 'The game stopped: ' + what;
      console.error('bubble-ark: aborted: ' + what);
    }
  };
})();
