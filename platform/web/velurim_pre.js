// The page's side of the browser build, run before the program (emcc --pre-js): the page's
// lifecycle, the Back button, sound after the first tap, and
// the share sheet. Everything it calls in the program is in platform/web/.
'use strict';

// The data folder (IndexedDB, one record per file, one writer per origin) is velurim_storage.js.

// Shares a file of the data folder: the Web Share API with the file where it can, else a
// download. The name the family sees is `name` (the program's SharedFileName:
// "velurim-desenho-2027-01-02.png"); the file in the folder keeps its own.
Module.velurimShare = function (path, name, subject, text) {
  var bytes;
  try {
    bytes = FS.readFile(path);
  } catch (e) {
    console.error('velurim: cannot share ' + path + ': ' + e);
    return;
  }
  var type = /\.png$/i.test(name) ? 'image/png' : 'application/octet-stream';
  var file = null;
  try {
    file = new File([bytes], name, { type: type });
  } catch (e) {}
  if (file && navigator.canShare && navigator.canShare({ files: [file] })) {
    console.log('velurim: sharing ' + name + ' through the share sheet');
    navigator.share({ files: [file], title: subject, text: text }).catch(function (e) {
      console.log('velurim: share ended: ' + (e && e.name));
    });
    return;
  }
  var url = URL.createObjectURL(file || new Blob([bytes], { type: type }));
  var a = document.createElement('a');
  a.href = url;
  a.download = name;
  a.rel = 'noopener';
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(function () {
    URL.revokeObjectURL(url);
  }, 10000);
  console.log('velurim: downloaded ' + name);
};

(function () {
  var started = false;
  Module.onRuntimeInitialized = function () {
    started = true;
  };

  // A hidden page gets no more frames, and a phone may drop it at any time: the app saves what
  // it keeps (the preferences, the draft of the picture in progress) at once. A page being
  // closed or left is hidden first in current browsers; pagehide covers the others (a second
  // call finds nothing new to write).
  // While a frame waits for IndexedDB (a save, a draft) the program must not be entered: what
  // it is writing is in the folder already, and the copy under way is asked for again.
  function pageHidden() {
    if (!started) return;
    if (typeof Asyncify !== 'undefined' && Asyncify.currData) {
      Module.velurimPersist();
    } else {
      Module._vel_web_page_hidden();
    }
    Module.velurimStoreChangedNow();
  }
  document.addEventListener('visibilitychange', function () {
    if (!started) return;
    if (document.visibilityState === 'hidden') pageHidden();
    else if (!(typeof Asyncify !== 'undefined' && Asyncify.currData)) Module._vel_web_page_shown();
  });
  window.addEventListener('pagehide', pageHidden);

  // The Back button: history entries of our own sit above the page; going back from one becomes
  // the app's Back, and the entries are made again at once, in the same handler, so that any
  // number of Backs in a row (a toddler's thumb on the edge of the phone) only ever reach the
  // app. There are three, so that Backs that come faster than the page can answer them (a
  // frame that waits for IndexedDB) still find one. Browsers may skip entries pushed before
  // the page had a user gesture, so the first ones are made on the child's first touch (and
  // again on a touch if they are ever missing).
  var kGuardEntries = 3;
  function guardHistory() {
    var depth = history.state && history.state.velurim ? history.state.depth || 1 : 0;
    for (var d = depth + 1; d <= kGuardEntries; ++d)
      history.pushState({ velurim: true, depth: d }, '');
  }
  window.addEventListener('popstate', function () {
    guardHistory();
    if (started) Module._vel_web_back();
  });

  // Browsers start sound only after a gesture: resume the audio context on the first ones. A
  // sound the first tap started waits in the paused context and plays once it resumes.
  function resumeAudio() {
    var sdl = Module.SDL2;
    var ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  // The screen: on a phone or tablet the first tap takes the page fullscreen (unless it runs
  // installed, already without the browser's bars) and locks portrait where the browser allows.
  // Browsers that refuse either simply go on without.
  var screenAsked = false;
  function askForScreen() {
    // Only inside a gesture the browser counts (a touch's end, not its start).
    if (screenAsked || (navigator.userActivation && !navigator.userActivation.isActive)) return;
    screenAsked = true;
    var touch = window.matchMedia('(pointer: coarse)').matches;
    var installed =
      window.matchMedia('(display-mode: standalone)').matches ||
      window.matchMedia('(display-mode: fullscreen)').matches;
    var el = document.documentElement;
    if (touch && !installed && !document.fullscreenElement && el.requestFullscreen) {
      el.requestFullscreen({ navigationUI: 'hide' }).then(lockPortrait, function () {});
    } else {
      lockPortrait();
    }
  }
  function lockPortrait() {
    if (screen.orientation && screen.orientation.lock) {
      screen.orientation.lock('portrait').catch(function () {});
    }
  }

  // The screen may sleep. The wake lock (Screen Wake Lock API) is held only while a child is
  // painting (a finger or the mouse button down on the page) or has touched the screen in the
  // last two minutes, and never while the page is hidden; otherwise it is released and the
  // device's own screen timeout applies, so a tablet left open on the gallery goes dark.
  // Module.velurimScreenAwakeFor(ms) replaces the two minutes (the browser test uses a short
  // time; 0 gives the two minutes back) and looks again at once; Module.velurimScreenAwake()
  // tells whether the lock is held.
  var kScreenAwakeMs = 120000;
  var screenAwakeMs = kScreenAwakeMs;
  var wakeLock = null; // the lock held, or null
  var wakeAsking = false; // a request under way
  var lastTouch = -Infinity; // performance.now() of the last touch, press, move or key
  var pointersDown = {}; // pointerId -> true while down
  var wakeTimer = 0;
  function awakeMs() {
    return screenAwakeMs;
  }
  function painting() {
    for (var id in pointersDown) return true;
    return false;
  }
  function updateWakeLock() {
    if (wakeTimer) clearTimeout(wakeTimer);
    wakeTimer = 0;
    var visible = document.visibilityState === 'visible';
    var left = lastTouch + awakeMs() - performance.now();
    var want = visible && (painting() || left > 0);
    if (want) takeWakeLock();
    else releaseWakeLock();
    // Looked at again when the two minutes are over (a press in progress: when it ends).
    if (want && !painting()) wakeTimer = setTimeout(updateWakeLock, left + 10);
  }
  function takeWakeLock() {
    if (!navigator.wakeLock || wakeLock || wakeAsking) return;
    wakeAsking = true;
    navigator.wakeLock.request('screen').then(
      function (lock) {
        wakeAsking = false;
        wakeLock = lock;
        console.log('velurim: the screen stays on');
        lock.addEventListener('release', function () {
          if (wakeLock === lock) wakeLock = null; // the browser let it go (the page hidden)
        });
        updateWakeLock(); // no longer wanted while it was asked for: let go at once
      },
      function (e) {
        wakeAsking = false;
        console.log('velurim: the screen may turn off: ' + (e && e.name));
      },
    );
  }
  function releaseWakeLock() {
    if (!wakeLock) return;
    var lock = wakeLock;
    wakeLock = null;
    lock.release().catch(function () {});
    console.log('velurim: the screen may sleep');
  }
  Module.velurimScreenAwakeFor = function (ms) {
    screenAwakeMs = ms > 0 ? ms : kScreenAwakeMs;
    updateWakeLock();
  };
  Module.velurimScreenAwake = function () {
    return !!wakeLock && !wakeLock.released;
  };
  function touched(e) {
    if (e.type === 'pointerdown') pointersDown[e.pointerId] = true;
    if (e.type === 'pointerup' || e.type === 'pointercancel') delete pointersDown[e.pointerId];
    lastTouch = performance.now();
    // A move only refreshes the time: the timer pending looks again when it fires.
    if (e.type !== 'pointermove' || !wakeTimer) updateWakeLock();
  }
  ['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'keydown'].forEach(function (type) {
    window.addEventListener(type, touched, { capture: true, passive: true });
  });
  // Hidden, the lock goes (the browser drops it anyway) and no press is in progress any more;
  // shown again, it comes back only if the screen was touched within the two minutes.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState !== 'visible') pointersDown = {};
    updateWakeLock();
  });

  function onGesture() {
    guardHistory();
    resumeAudio();
    askForScreen();
  }
  ['pointerdown', 'pointerup', 'touchend', 'keydown', 'click'].forEach(function (type) {
    window.addEventListener(type, onGesture, { capture: true, passive: true });
  });

  // No browser gesture competes with the app's: no context menu or callout on a long press
  // (that is the eyedropper), no pinch or double-tap zoom, no pull to refresh (the CSS of the
  // page does the rest).
  document.addEventListener('contextmenu', function (e) {
    e.preventDefault();
  });
  ['gesturestart', 'gesturechange', 'dblclick', 'selectstart', 'dragstart'].forEach(
    function (type) {
      document.addEventListener(type, function (e) {
        e.preventDefault();
      });
    },
  );
  document.addEventListener(
    'touchmove',
    function (e) {
      e.preventDefault();
    },
    { passive: false },
  );
})();
