// The page side of the browser host, linked after the compiled module: the
// writable directory kept in IndexedDB, and the game's events for the page.
//
// Saving: "/data" is an IndexedDB-backed file system. Every change under it
// (a write, a rename, a removal) marks it dirty; the host asks for a sync after
// each frame, input event and life-cycle call, so every save is followed by a
// sync in the same task. One sync runs at a time (a change made meanwhile is
// synced right after it), and each sync is one IndexedDB transaction: the
// stored copy is either the one before a save or the one after it, never half.

var baStorage = {
  dir: '/data',
  dirty: false,
  busy: false,
  again: false,
  disabled: false,    // no IndexedDB: nothing to sync to
  syncs: 0,           // syncs completed, for the page and its tests
  lastError: null,

  // Mounts the directory, reads what the last visit stored, then calls done().
  mount: function (done) {
    try {
      FS.mkdir(baStorage.dir);
    } catch (e) {
      // already there
    }
    FS.mount(IDBFS, {}, baStorage.dir);
    FS.syncfs(true, function (err) {
      if (err) {
        // No IndexedDB here (a private window of some browsers): the game runs
        // on, and what it saves lasts as long as the page.
        baStorage.lastError = String(err);
        baStorage.disabled = true;
        console.warn('bubble-ark: saved data could not be read (' + err + '); nothing will be kept');
      }
      baStorage.watch();
      done();
    });
  },

  inDir: function (path) {
    return typeof path === 'string' &&
        (path === baStorage.dir || path.indexOf(baStorage.dir + '/') === 0);
  },

  // Wraps the file system calls that change a file, so a change under /data is seen.
  watch: function () {
    function wrapPath(name, argIndex) {
      var original = FS[name];
      FS[name] = function () {
        var result = original.apply(FS, arguments);
        for (var i = 0; i < argIndex.length; ++i) {
          var path = String(arguments[argIndex[i]]);
          if (path.charAt(0) !== '/') path = FS.cwd() + '/' + path;
          if (baStorage.inDir(path)) baStorage.dirty = true;
        }
        return result;
      };
    }
    function wrapStream(name) {
      var original = FS[name];
      FS[name] = function (stream) {
        var result = original.apply(FS, arguments);
        if (stream && baStorage.inDir(stream.path)) baStorage.dirty = true;
        return result;
      };
    }
    wrapStream('write');
    wrapStream('ftruncate');
    wrapPath('rename', [0, 1]);
    wrapPath('unlink', [0]);
    wrapPath('rmdir', [0]);
    wrapPath('mkdir', [0]);
    wrapPath('truncate', [0]);
    wrapPath('writeFile', [0]);
  },

  syncIfDirty: function () {
    if (baStorage.dirty && !baStorage.disabled) baStorage.sync();
  },

  sync: function () {
    if (baStorage.busy) {
      baStorage.again = true;
      return;
    }
    baStorage.dirty = false;
    baStorage.busy = true;
    FS.syncfs(false, function (err) {
      baStorage.busy = false;
      if (err) {
        // The next change syncs again, and a sync always carries every change
        // since the last one that went through.
        baStorage.lastError = String(err);
        console.warn('bubble-ark: saving to the browser failed (' + err + ')');
      }
      ++baStorage.syncs;
      if (baStorage.again) {
        baStorage.again = false;
        baStorage.sync();
      }
    });
  },

  // True when everything saved so far is in IndexedDB.
  settled: function () {
    return !baStorage.dirty && !baStorage.busy && !baStorage.again;
  }
};
Module['baStorage'] = baStorage;

// Events the game sends to its host (which screen shows, pause and resume):
// kept in order and dispatched on the window for the page.
Module['baEvents'] = [];
Module['baNativeEvent'] = function (code, text) {
  Module['baEvents'].push({code: code, text: text, time: performance.now()});
  if (typeof window !== 'undefined' && typeof CustomEvent === 'function') {
    window.dispatchEvent(new CustomEvent('bubble-ark-event', {detail: {code: code, text: text}}));
  }
};

// The game-wide counters and, in a level, the gameplay state (as --dump has it).
Module['baState'] = function () {
  return JSON.parse(UTF8ToString(Module['_ba_web_state']()));
};
