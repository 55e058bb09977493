// The page side of the browser host, linked after the compiled module: the
// writable directory kept in IndexedDB, and the game's events for the page.
//
// Saving: "/data" is an IndexedDB-backed file system. Every change under it
// (a write, a rename, a removal) marks it dirty; the host asks for a sync after
// each frame, input event and life-cycle call, so every save is followed by a
// sync in the same task. One sync runs at a time (a change made meanwhile is
// synced right after it), and each sync is one IndexedDB transaction: the
// stored copy is either the one before a save or the one after it, never half.
//
// A sync takes a few IndexedDB round trips, and a page reloaded or closed in
// that time loses it (coins just won, a prop just used). So each file changed
// since the last finished sync is also copied, in the same task as the change,
// into one localStorage entry (the journal, written whole in one call). A visit
// reads IndexedDB, then lays the journal over it, and syncs again.

var baStorage = {
  dir: '/data',
  dirty: false,
  busy: false,
  again: false,
  disabled: false,    // no IndexedDB: nothing to sync to
  syncs: 0,           // syncs completed, for the page and its tests
  replayed: 0,        // journal files laid over what IndexedDB gave at mount
  lastError: null,
  unsynced: {},       // path -> true: changed since the last finished sync
  changedInSync: {},  // path -> true: changed while a sync ran
  journalKey: 'bubble-ark-journal',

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
      baStorage.replayJournal();
      baStorage.watch();
      if (baStorage.replayed) baStorage.sync();
      done();
    });
  },

  // Files the last visit changed after its last finished sync, written over
  // the IndexedDB copy (a null entry is a file that was removed).
  replayJournal: function () {
    var journal = null;
    try {
      journal = JSON.parse(window.localStorage.getItem(baStorage.journalKey) || 'null');
    } catch (e) {
      console.warn('bubble-ark: the save journal could not be read (' + e + ')');
    }
    if (!journal || typeof journal.files !== 'object') return;
    for (var path in journal.files) {
      if (!baStorage.inDir(path) || path.indexOf('/../') >= 0) continue;
      var data = journal.files[path];
      try {
        if (data === null) {
          if (FS.analyzePath(path).exists) FS.unlink(path);
        } else {
          FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
          FS.writeFile(path, baStorage.fromBase64(data));
        }
        baStorage.unsynced[path] = true;
        ++baStorage.replayed;
      } catch (e) {
        console.warn('bubble-ark: ' + path + ' could not be restored from the save journal (' + e + ')');
      }
    }
  },

  // The journal of every file not yet in IndexedDB, in one localStorage write.
  writeJournal: function () {
    var files = {}, any = false;
    for (var path in baStorage.unsynced) {
      any = true;
      var node = FS.analyzePath(path);
      if (node.exists && node.object && FS.isDir(node.object.mode)) continue;  // files only
      files[path] = node.exists ? baStorage.toBase64(FS.readFile(path)) : null;
    }
    try {
      if (any)
        window.localStorage.setItem(baStorage.journalKey, JSON.stringify({files: files}));
      else
        window.localStorage.removeItem(baStorage.journalKey);
    } catch (e) {
      // Full or forbidden: IndexedDB alone keeps the data, as before.
      baStorage.lastError = String(e);
    }
  },

  toBase64: function (bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  },

  fromBase64: function (text) {
    var raw = atob(text), bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  },

  changed: function (path) {
    baStorage.dirty = true;
    baStorage.unsynced[path] = true;
    if (baStorage.busy) baStorage.changedInSync[path] = true;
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
          if (baStorage.inDir(path)) baStorage.changed(path);
        }
        return result;
      };
    }
    function wrapStream(name) {
      var original = FS[name];
      FS[name] = function (stream) {
        var result = original.apply(FS, arguments);
        if (stream && baStorage.inDir(stream.path)) baStorage.changed(stream.path);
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
    baStorage.writeJournal();
    baStorage.busy = true;
    baStorage.changedInSync = {};
    FS.syncfs(false, function (err) {
      baStorage.busy = false;
      if (!err) {
        // In IndexedDB now, unless changed again while this sync ran.
        for (var path in baStorage.unsynced)
          if (!baStorage.changedInSync[path]) delete baStorage.unsynced[path];
        if (!baStorage.again) baStorage.writeJournal();
      }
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
