// The data folder in the browser, run before the program (emcc --pre-js, beside velurim_pre.js).
//
// The program sees an in-memory folder tree under /libsdl (SDL's preference path lies there).
// Each file of it is kept in IndexedDB as a record of its own, in the layout Emscripten's IDBFS
// gave it in the builds before this one, so that their data opens as it is and they can still
// open ours: the database "/libsdl" (version 21), the object store "FILE_DATA" with the index
// "timestamp", one record per path, keyed by the whole path ("/libsdl/<org>/<app>/1.png"):
// { timestamp: Date, mode, contents: Uint8Array } for a file, { timestamp, mode } for a folder.
//
// - Start: the page takes the folder's lock (one writer per origin, below), then reads every
//   record back into the in-memory tree (the file's date kept) before main() runs.
// - A change (Module.velurimStore(paths)): the named files are written as they are now in the
//   tree (a path no longer there: its record is deleted; that is only ever a delete the child
//   asked for, or a cache file moved) in one transaction with durability 'strict', answered 1
//   at its oncomplete and 0 at its onerror / onabort (a quota, an abort, a closed connection).
//   Nothing else is ever written or deleted: no tab removes what it does not hold.
// - Stores run one after another, so an answer covers every change asked for before it.
// - The lock: navigator.locks "velurim-data-folder". A page that cannot have it shows a notice
//   (another window has the app open) with a button that takes it over; the page that had it
//   is told, shows the notice itself and stores nothing from then on (every store answers 0).
// - Storage lost while running (the connection closed: the site's data cleared, the browser
//   evicting): the database is opened again (made anew when gone) and every file the tree holds
//   is written back; when that fails the grown-up is told once.
'use strict';

var velurimStorage = (function () {
  var kDbName = '/libsdl',
    kDbVersion = 21,
    kStoreName = 'FILE_DATA',
    kRoot = '/libsdl';
  var kLockName = 'velurim-data-folder';
  var kTakeOverKey = 'velurim-take-over';
  var db = null; // the open connection, or null
  var owner = false; // this page holds the lock
  var lost = false; // the lock was taken by another page: nothing is stored from now on
  var storedFolders = {}; // folder records known to be in IndexedDB
  var toldFailure = false;
  var chain = Promise.resolve(1);

  function log(t) {
    console.log('velurim: ' + t);
  }
  function error(t) {
    console.error('velurim: ' + t);
  }
  function errorName(e) {
    return e ? (e.name || String(e)) + (e.message ? ' (' + e.message + ')' : '') : 'unknown';
  }

  function open() {
    if (db) return Promise.resolve(db);
    return new Promise(function (resolve, reject) {
      var req;
      try {
        req = indexedDB.open(kDbName, kDbVersion);
      } catch (e) {
        return reject(e);
      }
      req.onupgradeneeded = function (e) {
        var d = req.result,
          tx = e.target.transaction;
        var store = d.objectStoreNames.contains(kStoreName)
          ? tx.objectStore(kStoreName)
          : d.createObjectStore(kStoreName);
        if (!store.indexNames.contains('timestamp'))
          store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      req.onsuccess = function () {
        var d = req.result;
        d.onclose = function () {
          onLost(d, 'the browser closed the stored data (cleared, or evicted)');
        };
        d.onversionchange = function () {
          d.close();
          onLost(d, "another page changes the stored data's version");
        };
        db = d;
        resolve(d);
      };
      req.onerror = function (e) {
        e.preventDefault();
        reject(req.error);
      };
    });
  }

  // A path's stat, or null when the tree has no such name. The folder's listing decides: after a
  // file renamed over a name is unlinked, this Emscripten's FS.stat can still find the old node
  // through its name cache, which would store a deleted file again.
  function stat(path) {
    try {
      var slash = path.lastIndexOf('/');
      if (slash > 0 && FS.readdir(path.slice(0, slash)).indexOf(path.slice(slash + 1)) < 0)
        return null;
      return FS.stat(path);
    } catch (e) {
      return null;
    }
  }

  // The folders between the root and `path`, outermost first ("/libsdl/a", "/libsdl/a/b").
  function foldersAbove(path) {
    var out = [],
      parts = path.slice(kRoot.length + 1).split('/');
    for (var i = 1; i < parts.length; ++i) out.push(kRoot + '/' + parts.slice(0, i).join('/'));
    return out;
  }

  // Every file of the tree, for writing the whole folder back.
  function allFiles() {
    var out = [],
      todo = [kRoot];
    while (todo.length) {
      var dir = todo.pop(),
        names;
      try {
        names = FS.readdir(dir);
      } catch (e) {
        continue;
      }
      names.forEach(function (n) {
        if (n === '.' || n === '..') return;
        var p = dir + '/' + n,
          st = stat(p);
        if (!st) return;
        if (FS.isDir(st.mode)) todo.push(p);
        else if (FS.isFile(st.mode)) out.push(p);
      });
    }
    return out;
  }

  // One transaction writing `paths` as the tree has them; resolves to 1 at oncomplete, 0 at
  // onerror / onabort, or throws (synchronously inside the promise) when no transaction can be
  // made on the connection.
  function writeOnce(d, paths) {
    return new Promise(function (resolve, reject) {
      var tx;
      try {
        tx = d.transaction([kStoreName], 'readwrite', { durability: 'strict' });
      } catch (e) {
        return reject(e);
      }
      var store = tx.objectStore(kStoreName),
        newFolders = [],
        answered = false;
      var answer = function (v) {
        if (answered) return;
        answered = true;
        resolve(v);
      };
      try {
        paths.forEach(function (p) {
          var st = stat(p);
          if (st && FS.isFile(st.mode)) {
            foldersAbove(p).forEach(function (f) {
              if (storedFolders[f] || newFolders.indexOf(f) >= 0) return;
              var fs = stat(f);
              store.put({ timestamp: fs ? fs.mtime : new Date(), mode: fs ? fs.mode : 16877 }, f);
              newFolders.push(f);
            });
            store.put(
              { timestamp: new Date(st.mtime.getTime()), mode: st.mode, contents: FS.readFile(p) },
              p,
            );
          } else if (!st) {
            log('removing the record of ' + p);
            store.delete(p);
          }
        });
      } catch (e) {
        error('cannot store ' + paths.join(', ') + ': ' + errorName(e));
        try {
          tx.abort();
        } catch (ignored) {}
        return answer(0);
      }
      tx.oncomplete = function () {
        newFolders.forEach(function (f) {
          storedFolders[f] = true;
        });
        answer(1);
      };
      tx.onerror = function (e) {
        error(
          'IndexedDB refused to store ' +
            paths.join(', ') +
            ': ' +
            errorName(tx.error || (e.target && e.target.error)),
        );
      };
      tx.onabort = function () {
        error('IndexedDB did not store ' + paths.join(', ') + ': ' + errorName(tx.error));
        answer(0);
      };
    });
  }

  // Writes `paths` once this page owns the folder; a connection found closed is opened again,
  // with every file written back first.
  function write(paths) {
    if (!owner || lost) {
      error(
        'this window does not own the pictures (the app is open in another one); nothing stored',
      );
      return Promise.resolve(0);
    }
    return open()
      .then(function (d) {
        return writeOnce(d, paths).catch(function (e) {
          if (e && e.name !== 'InvalidStateError') throw e;
          onLost(d, 'the connection to the stored data is closed');
          return writeBack().then(function (ok) {
            return ok ? writeOnce(db, paths) : 0;
          });
        });
      })
      .catch(function (e) {
        error('cannot store ' + paths.join(', ') + ': ' + errorName(e));
        return 0;
      });
  }

  // After the stored data went away: opens it again and writes back every file of the tree.
  // While the browser is still deleting the old database, opening it or writing to the new
  // one can fail ("the connection was closed"): tried again a few times, waiting a little longer
  // each time (about 9 s in all), before the grown-up is told.
  function writeBack() {
    storedFolders = {};
    var last = null;
    var attempt = function (tries) {
      var files = allFiles();
      return open()
        .then(function (d) {
          return writeOnce(d, files);
        })
        .catch(function (e) {
          last = e;
          if (db) {
            try {
              db.close();
            } catch (ignored) {}
            db = null;
          }
          return 0;
        })
        .then(function (ok) {
          if (ok) {
            log('the ' + files.length + ' files this window holds are stored again');
            return 1;
          }
          if (tries > 1) {
            return new Promise(function (r) {
              setTimeout(r, 250 * (9 - tries));
            }).then(function () {
              return attempt(tries - 1);
            });
          }
          error('cannot store the files again' + (last ? ': ' + errorName(last) : ''));
          tellGrownUp();
          return 0;
        });
    };
    log('the stored data is gone: writing back what this window holds');
    return attempt(8);
  }

  function onLost(d, why) {
    if (db !== d) return; // already handled
    db = null;
    error(why);
    if (!owner || lost) return;
    chain = chain.then(writeBack, writeBack);
  }

  function tellGrownUp() {
    if (toldFailure) return;
    toldFailure = true;
    velurimNotice.show('failed');
  }

  // Reads every record back into the tree, each file with its date.
  function load() {
    return open().then(
      function (d) {
        return new Promise(function (resolve) {
          var tx = d.transaction([kStoreName], 'readonly');
          var files = 0,
            req = tx.objectStore(kStoreName).openCursor();
          req.onsuccess = function () {
            var c = req.result;
            if (!c) return;
            var key = String(c.key),
              v = c.value || {};
            if (key.indexOf(kRoot + '/') === 0 && key.indexOf('/../') < 0) {
              try {
                if (v.contents === undefined) {
                  FS.mkdirTree(key);
                  storedFolders[key] = true;
                } else {
                  foldersAbove(key).forEach(function (f) {
                    if (!stat(f)) FS.mkdir(f);
                  });
                  FS.writeFile(key, new Uint8Array(v.contents), { canOwn: true });
                  ++files;
                }
                var t = v.timestamp instanceof Date ? v.timestamp.getTime() : Date.now();
                FS.utime(key, t, t);
              } catch (e) {
                error('cannot read back ' + key + ': ' + errorName(e));
              }
            }
            c.continue();
          };
          tx.oncomplete = function () {
            log('read ' + files + ' stored files');
            resolve();
          };
          tx.onabort = tx.onerror = function () {
            error('cannot read the stored data: ' + errorName(tx.error));
            resolve();
          };
        });
      },
      function (e) {
        error('cannot open the stored data: ' + errorName(e));
      },
    );
  }

  // The folder's lock; resolves to true once this page owns it (`steal`: taken from the page
  // that has it), false when another page has it.
  function acquire(steal) {
    if (!navigator.locks || !navigator.locks.request) {
      log('this browser cannot tell other windows apart (no Web Locks): storing without the check');
      owner = true;
      return Promise.resolve(true);
    }
    return new Promise(function (resolve) {
      var got = false;
      navigator.locks
        .request(kLockName, steal ? { steal: true } : { ifAvailable: true }, function (lock) {
          if (!lock) return resolve(false);
          got = true;
          owner = true;
          log('this window owns the pictures' + (steal ? ' (taken over)' : ''));
          resolve(true);
          return new Promise(function () {}); // held while the page lives
        })
        .catch(function (e) {
          if (!got) return resolve(false);
          // Another page took the folder over: from now on this one stores nothing.
          lost = true;
          owner = false;
          error(
            'another window took over the pictures (' +
              errorName(e) +
              '); this one stores nothing from now on',
          );
          velurimNotice.show('taken');
        });
    });
  }

  // Before main(): the lock, then the records. A page that cannot have the lock waits behind
  // the notice until the grown-up takes over.
  function start() {
    FS.mkdir(kRoot);
    addRunDependency('velurim-data');
    var steal = false;
    try {
      steal = sessionStorage.getItem(kTakeOverKey) === '1';
      sessionStorage.removeItem(kTakeOverKey);
    } catch (e) {}
    acquire(steal).then(function (owned) {
      if (owned)
        return load().then(function () {
          storedUpTo = Date.now();
          removeRunDependency('velurim-data');
        });
      log('the app is open in another window: waiting for the grown-up');
      velurimNotice.show('other', function () {
        return acquire(true).then(function (ok) {
          if (!ok) return false;
          return load().then(function () {
            removeRunDependency('velurim-data');
            return true;
          });
        });
      });
    });
    askPersistence();
  }

  // Asks the browser not to evict the pictures when space runs short; asked at every start
  // and after each stored picture until granted. The answer is kept for the settings.
  var persisted = null;
  function askPersistence() {
    if (persisted || !navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persist().then(
      function (granted) {
        if (persisted !== granted)
          log('persistent storage ' + (granted ? 'granted' : 'not granted'));
        persisted = granted;
      },
      function () {},
    );
  }

  // The files changed since the last store that completed, as the tree has them now: for a page
  // being hidden or closed while a frame waits for IndexedDB (the program cannot be entered
  // then), issued at once.
  var storedUpTo = 0;
  function changedFiles() {
    return allFiles().filter(function (p) {
      var st = stat(p);
      return st && st.mtime.getTime() >= storedUpTo;
    });
  }

  return {
    start: start,
    storeChanged: function () {
      var paths = changedFiles();
      if (!paths.length) return Promise.resolve(1);
      log('storing at once: ' + paths.length + ' files');
      return velurimStorage.store(paths);
    },
    // Resolves to 1 once IndexedDB holds `paths` as they are now, else 0.
    store: function (paths) {
      var run = function () {
        var began = Date.now();
        return write(paths).then(function (ok) {
          if (ok && paths.length) storedUpTo = Math.max(storedUpTo, began - 1);
          if (ok) askPersistence();
          return ok;
        });
      };
      chain = chain.then(run, run);
      return chain;
    },
    // 1 granted, 0 not granted, -1 not known (yet, or the browser cannot say).
    persisted: function () {
      return persisted === null ? -1 : persisted ? 1 : 0;
    },
    takeOverAfterReload: function () {
      try {
        sessionStorage.setItem(kTakeOverKey, '1');
      } catch (e) {}
      location.reload();
    },
  };
})();

// The full-screen notice for the grown-up, in the app's colours: 'other' (another window has
// the app open: a button takes over here), 'taken' (another window took over: the button takes
// it back, reloading), 'failed' (the pictures could not be stored again after the browser lost
// them: an OK).
var velurimNotice = (function () {
  var el = null;
  // Two windows, the front one with a smiling crayon: what a child sees is "the app is over
  // there".
  var kPicture =
    '<svg viewBox="0 0 200 150" width="200" height="150" aria-hidden="true">' +
    '<rect x="10" y="10" width="120" height="90" rx="12" fill="#ffffff" stroke="#7a5cc4" stroke-width="6"/>' +
    '<rect x="10" y="10" width="120" height="22" rx="10" fill="#7a5cc4"/>' +
    '<rect x="70" y="50" width="120" height="90" rx="12" fill="#ffffff" stroke="#7a5cc4" stroke-width="6"/>' +
    '<rect x="70" y="50" width="120" height="22" rx="10" fill="#7a5cc4"/>' +
    '<circle cx="130" cy="106" r="22" fill="#ffc94d" stroke="#e39a17" stroke-width="4"/>' +
    '<circle cx="122" cy="101" r="3" fill="#5a3e9a"/><circle cx="138" cy="101" r="3" fill="#5a3e9a"/>' +
    '<path d="M120 112 q10 9 20 0" fill="none" stroke="#5a3e9a" stroke-width="3" stroke-linecap="round"/>' +
    '</svg>';
  // A picture with a warning mark: something went wrong with the pictures.
  var kFailedPicture =
    '<svg viewBox="0 0 200 150" width="200" height="150" aria-hidden="true">' +
    '<rect x="30" y="15" width="120" height="100" rx="10" fill="#ffffff" stroke="#7a5cc4" stroke-width="6"/>' +
    '<path d="M42 100 l30 -36 l22 24 l14 -14 l30 26 z" fill="#b9a6e6"/>' +
    '<circle cx="115" cy="45" r="10" fill="#ffc94d"/>' +
    '<circle cx="150" cy="110" r="28" fill="#e0533d" stroke="#ffffff" stroke-width="5"/>' +
    '<rect x="146" y="94" width="8" height="20" rx="4" fill="#ffffff"/><circle cx="150" cy="123" r="4.5" fill="#ffffff"/>' +
    '</svg>';
  var kTexts = {
    other: ['O Velurim já está aberto em outra janela.', 'Usar aqui', kPicture],
    taken: ['O Velurim foi aberto em outra janela.', 'Usar aqui', kPicture],
    failed: [
      'Os desenhos não puderam ser guardados neste navegador. Libere espaço e abra o Velurim de novo.',
      'OK',
      kFailedPicture,
    ],
  };
  function show(kind, onButton) {
    if (el) el.remove();
    var t = kTexts[kind];
    el = document.createElement('div');
    el.id = 'velurim-notice';
    el.setAttribute('data-kind', kind);
    el.style.cssText =
      'position:fixed;inset:0;z-index:10;display:flex;flex-direction:column;' +
      'align-items:center;justify-content:center;gap:28px;padding:24px;box-sizing:border-box;' +
      'background:#ffc94d;font:600 22px sans-serif;color:#5a3e9a;text-align:center;touch-action:none';
    el.innerHTML =
      t[2] +
      '<p style="margin:0;max-width:22em;line-height:1.35"></p>' +
      '<button type="button" style="min-width:200px;min-height:64px;padding:0 32px;border:0;' +
      'border-radius:32px;background:#7a5cc4;color:#fff;font:700 24px sans-serif;' +
      'box-shadow:0 6px 0 #5a3e9a;touch-action:manipulation"></button>';
    el.querySelector('p').textContent = t[0];
    var button = el.querySelector('button');
    button.textContent = t[1];
    // The app's own touches stop at the notice.
    [
      'pointerdown',
      'pointerup',
      'touchstart',
      'touchend',
      'mousedown',
      'mouseup',
      'keydown',
    ].forEach(function (type) {
      el.addEventListener(type, function (e) {
        e.stopPropagation();
      });
    });
    button.addEventListener('click', function () {
      if (kind === 'taken') return velurimStorage.takeOverAfterReload();
      if (kind === 'failed') return hide();
      button.disabled = true;
      Promise.resolve(onButton ? onButton() : true).then(function (ok) {
        if (ok) hide();
        else button.disabled = false;
      });
    });
    (document.body || document.documentElement).appendChild(el);
  }
  function hide() {
    if (el) el.remove();
    el = null;
  }
  return { show: show, hide: hide };
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(velurimStorage.start);
Module.velurimStore = velurimStorage.store;
Module.velurimPersist = velurimStorage.storeChanged;
Module.velurimStoreChangedNow = velurimStorage.storeChanged;
Module.velurimPersisted = velurimStorage.persisted;
