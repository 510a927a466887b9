// The browser build end to end, in Debian's headless chromium with real touch events, at a
// phone's size: the gallery after the intro, the age question, a picture opened, a fill checked
// on a screenshot (the regions the desktop test fills), a pinch zoom, the long-press eyedropper,
// the save through Back, then the browser closed and started again on the same profile with
// the picture found in My Studio. A failing step says what it saw and leaves its screenshot in
// the output folder, with the page's console.
//
//   node web_test.js --build build-web --chromium /usr/bin/chromium --out build-web/test-web
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const b = require('./browser');
const {
  kCard,
  kDialog,
  kColours,
  expect,
  near,
  rgb,
  visible,
  tapObject,
  waitScene,
  onPicture,
} = require('./app_steps');
const { childrensHands } = require('./hands');

const phone = { name: 'phone', width: 412, height: 915, dpr: 2.625 };
const kStudio = 'Canvas/StudioMenu/Scroll View/Viewport/Content';
// The newest month's row of My Studio: its pictures.
const kStudioMonth = kStudio + '/MonthRow/Scroll View/Viewport/Content';

class Steps {
  constructor(out) {
    this.out = out;
    this.passed = 0;
    this.failed = 0;
    this.shots = 0;
    this.log = [];
    this.figures = {};
  }
  async shot(dev, name) {
    const file = path.join(this.out, String(++this.shots).padStart(2, '0') + '-' + name + '.png');
    return { file, png: await b.screenshot(dev, file) };
  }
  // Runs one step; a failure (a thrown Error) is reported with its screenshot and ends the run.
  async step(name, dev, fn) {
    const t0 = Date.now();
    try {
      await fn();
      this.passed++;
      console.log('ok   ' + name + ' (' + (Date.now() - t0) + ' ms)');
    } catch (e) {
      this.failed++;
      let where = '';
      if (dev) {
        try {
          where = ' [screenshot ' + (await this.shot(dev, 'failed')).file + ']';
        } catch (ignored) {}
      }
      console.log('FAIL ' + name + ': ' + e.message + where);
      throw e;
    }
  }
}

// The state of the page's audio context (SDL's), or 'none'.
async function audioState(dev) {
  return dev.page.evaluate(() =>
    Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none',
  );
}

// Records every state the audio context takes from now on; the list so far on each call of
// the returned function. The app suspends its output again whenever it idles in silence, so
// 'running' may last only a few frames: a poll of the state could miss it on a slow machine.
async function recordAudioStates(dev) {
  await dev.page.evaluate(() => {
    const ctx = Module.SDL2.audioContext;
    window.velurimTestAudioStates = [];
    ctx.addEventListener('statechange', () => window.velurimTestAudioStates.push(ctx.state));
  });
  return () => dev.page.evaluate(() => window.velurimTestAudioStates.slice());
}

// The parental gate, answered as a grown-up would: its number in words read, its digits typed.
const kGate = 'GateCanvas/ParentalControl';
const kNumberWords = ['UM', 'DOIS', 'TRÊS', 'QUATRO', 'CINCO', 'SEIS', 'SETE', 'OITO', 'NOVE'];
async function answerGate(dev) {
  expect(await b.until(() => visible(dev, kGate), 3000), 'no parental gate');
  const words = (await b.app.text(dev, kGate + '/Panel/Words')).trim().split(/\s+/);
  const digits = words.map((w) => kNumberWords.indexOf(w) + 1);
  expect(
    digits.length === 3 && digits.every((d) => d > 0),
    'the gate asks "' + words.join(' ') + '"',
  );
  for (const d of digits) await tapObject(dev, kGate + '/Panel/Box/ButtonNumber' + d);
  await b.sleep(300);
  expect(!(await visible(dev, kGate)), 'the gate stays after "' + words.join(' ') + '"');
}

// Colour buttons now on screen inside the menu's viewport, by palette index.
async function shownColours(dev) {
  const view = await b.app.probe(dev, 'Canvas/BottomBar/ColorMenu/Scroll View/Viewport');
  const content = await b.app.probe(dev, kColours);
  const shown = [];
  for (let n = 0; n < (content.children || 0); ++n) {
    const o = await b.app.probe(dev, kColours + '/' + n);
    // The button's middle well inside the viewport (its hit area may reach past its picture).
    if (
      o.found &&
      o.active &&
      Math.abs(o.x - view.x) < view.w / 2 - o.w / 4 &&
      Math.abs(o.y - view.y) < view.h / 2
    )
      shown.push(n);
  }
  return shown;
}

async function chooseColour(dev, n) {
  if (!(await visible(dev, 'Canvas/BottomBar/ColorMenu'))) {
    await tapObject(dev, 'Canvas/BottomBar/ChooseColorButton');
    await b.sleep(600);
  }
  await tapObject(dev, kColours + '/' + n);
  await b.sleep(300);
}

// The colour menu closed where it stayed open (a level whose menu stays open after a choice).
async function closeColourMenu(dev) {
  if (await visible(dev, 'Canvas/BottomBar/ColorMenu')) {
    await tapObject(dev, 'Canvas/BottomBar/ChooseColorButton');
    await b.sleep(600);
  }
}

// The zoom tutorial closed where it shows (once in each run of the app).
async function closeZoomTutorial(dev) {
  if (await visible(dev, 'Canvas/ZoomTutorial')) {
    await tapObject(dev, 'Canvas/ZoomTutorial/OkButton');
    await b.sleep(400);
  }
}

function countOnRow(png, yDevice, colour) {
  let n = 0;
  for (let x = 0; x < png.width; ++x) n += near(png.pixel(x, yDevice), colour) ? 1 : 0;
  return n;
}

// One start of the browser on `profile` (its data kept from one start to the next): fn(browser),
// then the browser closed however fn ends.
async function visit(opt, profile, fn) {
  const browser = await b.launch(opt.chromium, profile);
  try {
    return await fn(browser);
  } finally {
    await browser.close();
  }
}

async function firstVisit(s, opt, url, profile) {
  const browser = await b.launch(opt.chromium, profile);
  const log = s.log;
  const dev = await b.openDevice(browser, phone, log);
  let bytes = 0;
  const perFile = {};
  dev.cdp.on('Network.responseReceived', (e) => {
    perFile[e.requestId] = { url: e.response.url };
  });
  dev.cdp.on('Network.loadingFinished', (e) => {
    bytes += e.encodedDataLength;
    if (perFile[e.requestId]) perFile[e.requestId].bytes = e.encodedDataLength;
  });
  await dev.cdp.send('Network.enable');
  await dev.cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  try {
    await s.step('first frame', dev, async () => {
      const t0 = Date.now();
      await dev.page.goto(url);
      expect(await b.until(() => b.app.ready(dev.page), 30000, 20), 'no frame within 30 s');
      s.figures.firstFrameMs = Date.now() - t0;
      await b.sleep(300);
      s.figures.transferBytes = bytes;
      s.figures.files = Object.values(perFile).map(
        (f) => path.basename(f.url || '?') + ' ' + f.bytes,
      );
      // What a host that compresses would send: each file the visit fetched, gzip -9.
      s.figures.gzipBytes = 0;
      for (const f of Object.values(perFile)) {
        const name = new URL(f.url || 'http://x/').pathname.replace(/^\/$/, '/index.html');
        const file = path.join(opt.build, name);
        if (!f.url || !fs.existsSync(file)) continue;
        s.figures.gzipBytes += zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
      }
    });
    await s.step('the gallery after the intro', dev, async () => {
      await waitScene(dev, 'ChooseImage', 20000);
      await b.sleep(500);
    });
    await s.step('the page fills the viewport at the pixel ratio', dev, async () => {
      const size = await dev.page.evaluate(() => {
        const c = document.getElementById('canvas');
        return [c.width, c.height, window.scrollY, document.documentElement.scrollHeight];
      });
      expect(
        Math.abs(size[0] - phone.width * phone.dpr) <= 1 &&
          Math.abs(size[1] - phone.height * phone.dpr) <= 1,
        'canvas ' + size[0] + 'x' + size[1],
      );
      expect(size[2] === 0 && size[3] <= phone.height, 'the page scrolls: ' + size);
    });
    await s.step('the age question, answered; sound starts with the first tap', dev, async () => {
      expect(await visible(dev, 'OverlayCanvas/SelectAgeMenu'), 'no age question on a first start');
      // Where the browser holds sound back until a gesture, the first tap must start it.
      const before = await audioState(dev);
      expect(before === 'suspended' || before === 'running', 'no audio context: ' + before);
      if (before === 'running') console.log('     (this browser plays sound before any tap)');
      const states = await recordAudioStates(dev);
      await tapObject(dev, 'OverlayCanvas/SelectAgeMenu/Panel/PlusButton');
      const ran = async () =>
        (await audioState(dev)) === 'running' || (await states()).includes('running');
      expect(
        await b.until(ran, 3000, 20),
        'after the first tap the sound is ' +
          (await audioState(dev)) +
          ' (states since: ' +
          (await states()).join(', ') +
          ')',
      );
      for (let i = 1; i < 8; ++i)
        await tapObject(dev, 'OverlayCanvas/SelectAgeMenu/Panel/PlusButton');
      await tapObject(dev, 'OverlayCanvas/SelectAgeMenu/Panel/OkButton');
      await b.sleep(300);
      expect(!(await visible(dev, 'OverlayCanvas/SelectAgeMenu')), 'the age question stays');
      await s.shot(dev, 'gallery');
    });
    await s.step('the page asked to keep its storage', dev, async () => {
      expect(
        s.log.some((l) => /persistent storage (granted|not granted)/.test(l)),
        'no answer to navigator.storage.persist() in the console',
      );
    });
    await s.step('a picture opens for painting', dev, async () => {
      await openPicture(dev);
    });
    let face, sky, faceColour, skyColour, shown;
    await s.step('a fill shows on the screenshot, bounded by the lines', dev, async () => {
      // The first free picture is the beach ball: its middle stripe ("face") and the sky.
      face = await onPicture(dev, 512, 420);
      sky = await onPicture(dev, 100, 100);
      await tapObject(dev, 'Canvas/BottomBar/ChooseColorButton');
      await b.sleep(600);
      shown = await shownColours(dev);
      expect(shown.length >= 3, 'fewer than 3 colour buttons on screen: ' + shown);
      // Each button shows its colour flat above its centre (the tick of the chosen one sits
      // on the centre, the shading at the bottom): what the bucket must pour.
      const menu = (await s.shot(dev, 'colours')).png;
      const colourOf = async (n) => {
        const o = await b.app.probe(dev, kColours + '/' + n);
        return menu.pixel(o.x * dev.dpr, (o.y - o.h * 0.25) * dev.dpr);
      };
      [faceColour, skyColour] = [await colourOf(shown[1]), await colourOf(shown[2])];
      expect(
        !near(faceColour, skyColour, 20),
        'two buttons show the same colour ' + rgb(faceColour),
      );
      await chooseColour(dev, shown[1]);
      await b.touch.tap(dev, face);
      await chooseColour(dev, shown[2]);
      await b.touch.tap(dev, sky);
      await b.sleep(300);
      const { png } = await s.shot(dev, 'filled');
      const f = png.pixel(face.x * dev.dpr, face.y * dev.dpr),
        k = png.pixel(sky.x * dev.dpr, sky.y * dev.dpr);
      expect(near(f, faceColour), 'the face is ' + rgb(f) + ', not ' + rgb(faceColour));
      expect(near(k, skyColour), 'the sky is ' + rgb(k) + ', not ' + rgb(skyColour));
    });
    await s.step(
      'left alone, the painting screen presents no frame; a tap then fills at once',
      dev,
      async () => {
        await chooseColour(dev, shown[1]);
        await b.sleep(2000); // the draft of the fills written, the screen settled
        const presented = () => dev.page.evaluate(() => Module._vel_web_presented());
        const p0 = await presented();
        await b.sleep(2000);
        const p1 = await presented();
        expect(p1 === p0, p1 - p0 + ' frames presented in 2 s while nobody touched the screen');
        await b.touch.tap(dev, sky);
        const { png } = await s.shot(dev, 'woken-by-a-tap');
        const k = png.pixel(sky.x * dev.dpr, sky.y * dev.dpr);
        expect(
          near(k, faceColour),
          'after the tap the sky is ' + rgb(k) + ', not ' + rgb(faceColour),
        );
        expect((await presented()) > p1, 'the tap presented no frame');
        await chooseColour(dev, shown[2]); // the sky as it was, for the steps below
        await b.touch.tap(dev, sky);
        await b.sleep(300);
      },
    );
    await s.step('a pinch zooms about the fingers', dev, async () => {
      const before = countOnRow(
        (await s.shot(dev, 'before-pinch')).png,
        face.y * dev.dpr,
        faceColour,
      );
      await b.touch.pinch(dev, face, 80, 260, 12);
      await b.sleep(400);
      const { png } = await s.shot(dev, 'pinched');
      const after = countOnRow(png, face.y * dev.dpr, faceColour);
      expect(
        after > before * 1.5,
        'the face row grew from ' + before + ' to ' + after + ' pixels only',
      );
      expect(
        near(png.pixel(face.x * dev.dpr, face.y * dev.dpr), faceColour),
        'the point between the fingers moved',
      );
      // Closing the fingers far brings the whole picture back for the steps after.
      await b.touch.pinch(dev, face, 260, 20, 8);
      await b.sleep(400);
    });
    await s.step('a long press picks the colour under the finger', dev, async () => {
      await chooseColour(dev, shown[0]);
      face = await onPicture(dev, 512, 420);
      await b.touch.send(dev, 'touchStart', [face]);
      await b.sleep(1500);
      await b.touch.send(dev, 'touchEnd', []);
      await b.sleep(400);
      await closeColourMenu(dev); // off the picture
      // The sky, filled now with the picked colour, shows it.
      sky = await onPicture(dev, 100, 100);
      const off = sky.x < 0 || sky.y < 0 || sky.x >= phone.width || sky.y >= phone.height * 0.7;
      if (off) sky = await onPicture(dev, 300, 300);
      await b.touch.tap(dev, sky);
      await b.sleep(300);
      const { png } = await s.shot(dev, 'picked');
      const k = png.pixel(sky.x * dev.dpr, sky.y * dev.dpr);
      expect(
        near(k, faceColour),
        'after the pick the fill is ' + rgb(k) + ", not the face's " + rgb(faceColour),
      );
    });
    await s.step('the page itself never zooms, scrolls, selects or shows a menu', dev, async () => {
      const page = await dev.page.evaluate(() => {
        const c = document.getElementById('canvas');
        const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
        c.dispatchEvent(menu);
        const css = getComputedStyle(c),
          body = getComputedStyle(document.body);
        return {
          scale: visualViewport.scale,
          scrollY: window.scrollY,
          menuBlocked: menu.defaultPrevented,
          touchAction: css.touchAction,
          select: body.userSelect,
          overscroll: body.overscrollBehaviorY,
        };
      });
      expect(
        page.scale === 1 && page.scrollY === 0,
        'after the pinch the page is zoomed or scrolled: ' + JSON.stringify(page),
      );
      expect(page.menuBlocked, 'a long press would open the context menu');
      expect(
        page.touchAction === 'none' && page.select === 'none' && page.overscroll === 'none',
        'the page lets the browser act on touches: ' + JSON.stringify(page),
      );
    });
    await s.step(
      'sharing, past the parental gate, downloads the picture where the browser cannot share files',
      dev,
      async () => {
        const downloads = path.join(s.out, 'downloads');
        fs.mkdirSync(downloads, { recursive: true });
        const cdp = await browser.target().createCDPSession();
        await cdp.send('Browser.setDownloadBehavior', {
          behavior: 'allow',
          downloadPath: downloads,
        });
        const canShareFiles = await dev.page.evaluate(
          () =>
            !!(
              navigator.canShare &&
              navigator.canShare({
                files: [new File([new Uint8Array(1)], 'a.png', { type: 'image/png' })],
              })
            ),
        );
        await tapObject(dev, 'Canvas/TopBar/ShareButton');
        await answerGate(dev);
        if (canShareFiles) {
          expect(
            await b.until(() => s.log.some((l) => l.includes('velurim: sharing ')), 8000),
            'the browser can share files, but no share started',
          );
        } else {
          // Named for what it is and the day, never for the data folder's file.
          const file = await b.until(
            () => fs.readdirSync(downloads).find((f) => /\.png$/.test(f)),
            8000,
          );
          expect(
            file && /^velurim-desenho-\d{4}-\d{2}-\d{2}\.png$/.test(file),
            'no velurim-desenho-YYYY-MM-DD.png downloaded (found: ' +
              fs.readdirSync(downloads) +
              ')',
          );
          const png = fs.readFileSync(path.join(downloads, file));
          expect(png.length > 1000 && png.toString('ascii', 1, 4) === 'PNG', file + ' is no PNG');
        }
        await b.sleep(1000);
        await b.until(async () => !(await visible(dev, 'DialogCanvas/Loading')), 3000);
      },
    );
    await s.step('Back asks to save; Yes saves and opens My Studio', dev, async () => {
      await dev.page.evaluate(() => history.back());
      expect(await b.until(() => visible(dev, kDialog), 3000), 'no question after Back');
      await s.shot(dev, 'back-question');
      await tapObject(dev, kDialog + '/Panel/YesButton');
      await waitScene(dev, 'ChooseImage', 10000);
      await b.sleep(600);
      const list = await b.app.probe(dev, kStudio);
      expect(
        list.found && list.children >= 1,
        'My Studio lists ' + (list.children || 0) + ' pictures',
      );
      await s.shot(dev, 'my-studio');
    });
    await s.step('a rotation resizes the drawing to the new viewport', dev, async () => {
      const canvasSize = () =>
        dev.page.evaluate(() => {
          const c = document.getElementById('canvas');
          return [c.width, c.height];
        });
      const fits = (w, h) => async () => {
        const [cw, ch] = await canvasSize();
        return Math.abs(cw - w * phone.dpr) <= 1 && Math.abs(ch - h * phone.dpr) <= 1;
      };
      const turn = (w, h) =>
        dev.page.setViewport({
          width: w,
          height: h,
          deviceScaleFactor: phone.dpr,
          isMobile: true,
          hasTouch: true,
        });
      await turn(phone.height, phone.width);
      expect(
        await b.until(fits(phone.height, phone.width), 3000),
        'turned sideways, the canvas is ' + (await canvasSize()),
      );
      await turn(phone.width, phone.height);
      expect(
        await b.until(fits(phone.width, phone.height), 3000),
        'turned back, the canvas is ' + (await canvasSize()),
      );
      await b.sleep(300);
      await s.shot(dev, 'turned-back');
    });
    await s.step(
      'the screen may sleep: the wake lock only while touched lately or pressed, never hidden',
      dev,
      async () => {
        // Two seconds stand for the two minutes; real touches on an empty part of My Studio.
        const awake = () => dev.page.evaluate(() => Module.velurimScreenAwake());
        await dev.page.evaluate(() => Module.velurimScreenAwakeFor(2000));
        const spot = { x: phone.width / 2, y: phone.height * 0.6 };
        expect(
          await b.until(async () => !(await awake()), 4000),
          'held with nobody touching the screen',
        );
        await b.touch.tap(dev, spot);
        expect(await b.until(awake, 1000), 'not taken on a touch');
        expect(
          await b.until(async () => !(await awake()), 4000),
          'still held two idle seconds after the touch',
        );
        // A finger held down (painting) keeps it past the idle time, and the time counts from the lift.
        await b.touch.send(dev, 'touchStart', [spot]);
        expect(await b.until(awake, 1000), 'not taken on a press');
        await b.sleep(3000);
        expect(await awake(), 'let go while a finger is down');
        await b.touch.send(dev, 'touchEnd', []);
        await b.sleep(1000);
        expect(await awake(), 'let go at once after the lift');
        expect(
          await b.until(async () => !(await awake()), 4000),
          'still held two idle seconds after the lift',
        );
        // Hidden: let go at once, and not taken back when shown again after the idle time.
        await b.touch.tap(dev, spot);
        expect(await b.until(awake, 1000), 'not taken on a touch before hiding');
        const other = await browser.newPage();
        await other.bringToFront();
        expect(
          await b.until(() => dev.page.evaluate(() => document.visibilityState === 'hidden'), 3000),
          'not hidden',
        );
        expect(!(await awake()), 'held while the page is hidden');
        await b.sleep(2500);
        await dev.page.bringToFront();
        await other.close();
        expect(
          await b.until(
            () => dev.page.evaluate(() => document.visibilityState === 'visible'),
            3000,
          ),
          'not shown again',
        );
        await b.sleep(300);
        expect(
          !(await awake()),
          'taken back on showing with no touch for longer than the idle time',
        );
        await b.touch.tap(dev, spot);
        expect(await b.until(awake, 1000), 'not taken on the next touch');
        await dev.page.evaluate(() => Module.velurimScreenAwakeFor(0));
      },
    );
    await s.step('hidden, the page keeps what it has', dev, async () => {
      const other = await browser.newPage();
      await other.bringToFront();
      const hidden = await b.until(
        () => dev.page.evaluate(() => document.visibilityState === 'hidden'),
        3000,
      );
      expect(hidden, 'the page did not become hidden');
      await b.sleep(1000);
    });
  } finally {
    await browser.close();
  }
}

async function secondVisit(s, opt, url, profile) {
  return visit(opt, profile, async (browser) => {
    const dev = await b.openDevice(browser, phone, s.log);
    await s.step('started again: the gallery, no age question', dev, async () => {
      await dev.page.goto(url);
      await waitScene(dev, 'ChooseImage', 30000);
      await b.sleep(500);
      expect(!(await visible(dev, 'OverlayCanvas/SelectAgeMenu')), 'the age question came back');
    });
    await s.step('the saved picture is in My Studio', dev, async () => {
      await tapObject(dev, 'Canvas/TabBar/StudioButton');
      await b.sleep(800);
      const list = await b.app.probe(dev, kStudio);
      expect(
        list.found && list.children >= 1,
        'My Studio lists ' + (list.children || 0) + ' pictures',
      );
      expect(
        !(await visible(dev, 'Canvas/StudioMenu/NoImagesWarning')),
        'My Studio says it is empty',
      );
      await s.shot(dev, 'my-studio-again');
    });
    await s.step(
      "a link opens, past the parental gate, in a new tab with no way back to the app's page",
      dev,
      async () => {
        await dev.page.evaluate(() => {
          window.velurimOpened = [];
          window.open = (url, target, features) => {
            window.velurimOpened.push([url, target, features]);
            return null;
          };
        });
        await tapObject(dev, 'Canvas/TabBar/ConfigButton');
        await b.sleep(600);
        // A build that names no link sites shows no links (VELURIM_LINK_SITES).
        if (!(await visible(dev, 'Canvas/ConfigArea/ConfigMenu/PrivacyButton'))) {
          console.log('     (this build names no link sites: the settings show no links to open)');
          await tapObject(dev, 'Canvas/TabBar/StudioButton');
          await b.sleep(600);
          return;
        }
        await tapObject(dev, 'Canvas/ConfigArea/ConfigMenu/PrivacyButton');
        await answerGate(dev);
        const opened = await b.until(() => dev.page.evaluate(() => window.velurimOpened[0]), 3000);
        expect(opened, 'nothing opened');
        expect(
          /^https:\/\//.test(opened[0]) &&
            opened[1] === '_blank' &&
            /noopener/.test(opened[2] || ''),
          'opened as ' + JSON.stringify(opened),
        );
        expect((await b.app.scene(dev.page)) === 'ChooseImage', 'the app left its screen');
        await tapObject(dev, 'Canvas/TabBar/StudioButton');
        await b.sleep(600);
      },
    );
    await s.step(
      'a full storage keeps the child on the picture, nothing recorded',
      dev,
      async () => {
        const before = (await b.app.probe(dev, kStudioMonth)).children;
        await tapObject(dev, 'Canvas/TabBar/ArtsButton');
        await b.sleep(600);
        await openPicture(dev);
        await b.touch.tap(dev, await onPicture(dev, 100, 100));
        // The origin's quota is set just above what it uses: IndexedDB itself refuses the save's
        // transaction (QuotaExceededError), as on a phone whose storage is full.
        const origin = new URL(url).origin;
        const usage = await dev.page.evaluate(
          async () => (await navigator.storage.estimate()).usage,
        );
        await dev.cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: usage + 2048 });
        await dev.page.evaluate(() => history.back());
        expect(await b.until(() => visible(dev, kDialog), 3000), 'no question after Back');
        await tapObject(dev, kDialog + '/Panel/YesButton');
        expect(
          await b.until(() => s.log.some((l) => l.includes('saving failed')), 5000),
          'the failed save was not noticed',
        );
        await b.sleep(1000);
        expect(
          (await b.app.scene(dev.page)) === 'Paint',
          'after the failed save the scene is ' + (await b.app.scene(dev.page)),
        );
        // The child is told, with a single OK that returns to the picture.
        expect(
          await b.until(() => visible(dev, kDialog + '/Panel/OkButton'), 3000),
          'nothing tells that the picture was not saved',
        );
        await s.shot(dev, 'storage-full');
        await tapObject(dev, kDialog + '/Panel/OkButton');
        await b.sleep(600);
        expect(
          s.log.some((l) => /IndexedDB did not store .*QuotaExceededError/.test(l)),
          "the failure was not IndexedDB's own quota error",
        );
        await dev.cdp.send('Storage.overrideQuotaForOrigin', { origin });
        await b.touch.tap(dev, await onPicture(dev, 100, 100)); // a touch: Back works again
        await dev.page.evaluate(() => history.back());
        expect(
          await b.until(() => visible(dev, kDialog), 3000),
          'no question after the second Back',
        );
        await tapObject(dev, kDialog + '/Panel/YesButton');
        await waitScene(dev, 'ChooseImage', 10000);
        await b.sleep(600);
        const after = (await b.app.probe(dev, kStudioMonth)).children;
        expect(
          after === before + 1,
          'My Studio went from ' + before + ' to ' + after + ' pictures',
        );
      },
    );
  });
}

// From the gallery's pictures: opens the first free one, the zoom tutorial (shown once in each
// run of the app) closed.
async function openPicture(dev) {
  await tapObject(dev, kCard);
  await waitScene(dev, 'Paint', 10000);
  await b.sleep(800);
  await closeZoomTutorial(dev);
}

// From the gallery: opens the first free picture, fills its sky, and answers Yes to the question
// that Back asks.
async function paintAndAnswerYes(dev) {
  await tapObject(dev, 'Canvas/TabBar/ArtsButton');
  await b.sleep(600);
  await openPicture(dev);
  await b.touch.tap(dev, await onPicture(dev, 100, 100));
  await dev.page.evaluate(() => history.back());
  expect(await b.until(() => visible(dev, kDialog), 3000), 'no question after Back');
  await tapObject(dev, kDialog + '/Panel/YesButton');
}

// From the gallery: opens the first free picture, fills its sky, saves through Back and Yes;
// the number of pictures in My Studio's newest month afterwards.
async function paintAndSave(dev) {
  await paintAndAnswerYes(dev);
  await waitScene(dev, 'ChooseImage', 10000);
  await b.sleep(600);
  return (await b.app.probe(dev, kStudioMonth)).children;
}

// The build the page runs: the service worker's version, asked from the page.
async function runningVersion(dev) {
  return dev.page.evaluate(
    () =>
      new Promise((resolve) => {
        const sw = navigator.serviceWorker && navigator.serviceWorker.controller;
        if (!sw) return resolve('none');
        navigator.serviceWorker.addEventListener('message', (e) => resolve(e.data.version), {
          once: true,
        });
        sw.postMessage('version');
        setTimeout(() => resolve('no answer'), 2000);
      }),
  );
}

// Started again with no network at all (the server gone, the browser offline): the app opens
// from its service worker's cache, paints and saves; its manifest parses and names icons that
// exist.
async function offlineVisit(s, opt, url, profile) {
  return visit(opt, profile, async (browser) => {
    const dev = await b.openDevice(browser, phone, s.log);
    await dev.page.setOfflineMode(true);
    await s.step('offline: the app opens from its cache', dev, async () => {
      await dev.page.goto(url);
      await waitScene(dev, 'ChooseImage', 30000);
      await b.sleep(500);
    });
    await s.step('offline: a picture is painted and saved', dev, async () => {
      await tapObject(dev, 'Canvas/TabBar/StudioButton');
      await b.sleep(600);
      const before = (await b.app.probe(dev, kStudioMonth)).children;
      const after = await paintAndSave(dev);
      expect(after === before + 1, 'My Studio went from ' + before + ' to ' + after + ' pictures');
      s.figures.picturesBeforeUpdate = after;
    });
    await s.step('the manifest parses and names icons that exist', dev, async () => {
      const m = await dev.page.evaluate(async () => {
        const link = document.querySelector('link[rel=manifest]');
        const text = await (await fetch(link.href)).text();
        let manifest;
        try {
          manifest = JSON.parse(text);
        } catch (e) {
          return { error: 'not JSON: ' + e.message };
        }
        const icons = [];
        for (const icon of manifest.icons || []) {
          const blob = await (await fetch(new URL(icon.src, link.href))).blob();
          const bitmap = await createImageBitmap(blob);
          icons.push({ sizes: icon.sizes, got: bitmap.width + 'x' + bitmap.height });
        }
        return { manifest, icons };
      });
      expect(!m.error, 'manifest: ' + m.error);
      const f = m.manifest;
      expect(
        f.name === 'Velurim' &&
          f.display === 'standalone' &&
          f.orientation === 'portrait' &&
          f.theme_color &&
          f.background_color,
        'manifest fields: ' + JSON.stringify(f),
      );
      expect(
        m.icons.length >= 2 && m.icons.every((i) => i.sizes === i.got),
        'icons: ' + JSON.stringify(m.icons),
      );
      expect(
        m.icons.some((i) => i.got === '512x512') && m.icons.some((i) => i.got === '192x192'),
        'no 192 and 512 icons: ' + JSON.stringify(m.icons),
      );
    });
    s.figures.firstVersion = await runningVersion(dev);
  });
}

// A copy of the build with a new version: index.html marked, the worker's version changed.
function secondBuild(build, out) {
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  for (const f of fs.readdirSync(build)) {
    if (fs.statSync(path.join(build, f)).isFile())
      fs.copyFileSync(path.join(build, f), path.join(out, f));
  }
  const index = path.join(out, 'index.html');
  fs.writeFileSync(
    index,
    fs
      .readFileSync(index, 'utf8')
      .replace('<head>', '<head>\n<meta name="velurim-build" content="second">'),
  );
  const sw = path.join(out, 'sw.js');
  const text = fs.readFileSync(sw, 'utf8');
  const changed = text.replace(/const VERSION = '([^']*)';/, "const VERSION = '$1-second';");
  expect(changed !== text, 'no version line in sw.js');
  fs.writeFileSync(sw, changed);
}

// The second build on the same address: the page still opened comes from the first build (no
// update in the middle of a painting); once it is closed, the next opening runs the second,
// and the pictures are all still in My Studio.
async function updateVisit(s, opt, url, profile) {
  return visit(opt, profile, async (browser) => {
    let dev = await b.openDevice(browser, phone, s.log);
    const marked = () =>
      dev.page.evaluate(() => !!document.querySelector('meta[name=velurim-build]'));
    await s.step('a new version waits while the app is open', dev, async () => {
      await dev.page.goto(url);
      await waitScene(dev, 'ChooseImage', 30000);
      // The child switches to another tab for a moment, and the update is found meanwhile.
      // Headless Chromium draws on the CPU, and while the app draws its frames the new worker's
      // start waits about a minute for the page's process; hidden, the page draws nothing.
      const other = await browser.newPage();
      await other.bringToFront();
      const waiting = await b.until(
        () =>
          dev.page.evaluate(async () => {
            const r = await navigator.serviceWorker.getRegistration();
            return !!(r && (r.waiting || r.installing));
          }),
        60000,
        250,
      );
      await other.close();
      await dev.page.bringToFront();
      const state = await dev.page.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        if (!r) return 'no registration';
        const w = (x) => (x ? x.state + ' ' + x.scriptURL : '-');
        return (
          'active ' + w(r.active) + ', waiting ' + w(r.waiting) + ', installing ' + w(r.installing)
        );
      });
      expect(waiting, 'the new version was not found (' + state + ')');
      expect(!(await marked()), 'the open page changed to the new version');
      const v = await runningVersion(dev);
      expect(
        v === s.figures.firstVersion,
        'the open page runs ' + v + ', not ' + s.figures.firstVersion,
      );
    });
    await s.step(
      'opened again, the new version runs and My Studio keeps every picture',
      dev,
      async () => {
        let ok = false;
        for (let i = 0; i < 4 && !ok; ++i) {
          // the old worker leaves once its last page is gone
          await dev.page.close();
          await b.sleep(500);
          dev = await b.openDevice(browser, phone, s.log);
          await dev.page.goto(url);
          ok = await marked();
        }
        expect(ok, 'still the first build after reopening (' + (await runningVersion(dev)) + ')');
        const v = await runningVersion(dev);
        expect(v === s.figures.firstVersion + '-second', 'the worker is ' + v);
        await waitScene(dev, 'ChooseImage', 30000);
        await tapObject(dev, 'Canvas/TabBar/StudioButton');
        await b.sleep(800);
        const n = (await b.app.probe(dev, kStudioMonth)).children;
        expect(
          n === s.figures.picturesBeforeUpdate,
          'My Studio lists ' + n + ' pictures, not ' + s.figures.picturesBeforeUpdate,
        );
        await s.shot(dev, 'after-update');
      },
    );
  });
}

// --- The stored format of the data folder across builds ---

// The files of the data folder as IndexedDB holds them (Emscripten's IDBFS: one database named
// after the mount point, one record per path), read or changed from a page of the app's origin
// while no page runs the app, so that nothing copies the folder back over the change.
// op: 'list' -> { path: { time, size, sum, text } }; 'put' (path, text); 'delete' (path).
async function storedFiles(dev, op, filePath, text) {
  return dev.page.evaluate(
    (op, filePath, text) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('/libsdl');
        open.onerror = () => reject(new Error('IndexedDB: ' + open.error));
        open.onsuccess = () => {
          const db = open.result;
          if (!db.objectStoreNames.contains('FILE_DATA')) return resolve({});
          const tx = db.transaction(['FILE_DATA'], op === 'list' ? 'readonly' : 'readwrite');
          const store = tx.objectStore('FILE_DATA');
          const files = {};
          if (op === 'put') {
            store.put(
              { timestamp: new Date(), mode: 0o100644, contents: new TextEncoder().encode(text) },
              filePath,
            );
          } else if (op === 'delete') {
            store.delete(filePath);
          } else {
            store.openCursor().onsuccess = (e) => {
              const c = e.target.result;
              if (!c) return;
              const v = c.value;
              const bytes = v.contents ? new Uint8Array(v.contents) : null;
              let sum = 0;
              if (bytes) for (const x of bytes) sum = (sum * 31 + x) >>> 0;
              files[c.key] = {
                time: v.timestamp.getTime(),
                size: bytes ? bytes.length : -1,
                sum,
                text: bytes && bytes.length <= 64 ? new TextDecoder().decode(bytes) : null,
              };
              if (op === 'dump') {
                files[c.key].mode = v.mode;
                if (bytes) {
                  let bin = '';
                  for (let i = 0; i < bytes.length; i += 32768)
                    bin += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
                  files[c.key].base64 = btoa(bin);
                }
              }
              c.continue();
            };
          }
          tx.oncomplete = () => resolve(files);
          tx.onerror = () => reject(new Error('IndexedDB: ' + tx.error));
        };
      }),
    op,
    filePath || '',
    text || '',
  );
}

// A page of the origin that does not run the app, for storedFiles.
async function storagePage(browser, url, log) {
  const dev = await b.openDevice(browser, phone, log);
  await dev.page.goto(new URL('manifest.webmanifest', url).href);
  return dev;
}

const formatPath = (files) => Object.keys(files).find((p) => p.endsWith('/data-format'));
const pictureFiles = (files) => Object.keys(files).filter((p) => /\/\d+\.png$/.test(p));

// Opens the app and My Studio; the number of pictures its newest month lists.
async function openStudio(dev, url) {
  await dev.page.goto(url);
  await waitScene(dev, 'ChooseImage', 30000);
  await tapObject(dev, 'Canvas/TabBar/StudioButton');
  await b.sleep(800);
  return (await b.app.probe(dev, kStudioMonth)).children;
}

// The data as the build before the stored format wrote it (the same files without the format
// record) opens with every picture; a folder marked with a newer format than this build's is
// read but left exactly as it is, a save refused and the child told.
async function storedFormatVisit(s, opt, url, profile) {
  return visit(opt, profile, async (browser) => {
    let files;
    let store = await storagePage(browser, url, s.log);
    await s.step('the data folder records its stored format', store, async () => {
      files = await storedFiles(store, 'list');
      const p = formatPath(files);
      expect(
        p && files[p].text === 'velurim-data 1\n',
        'stored format: ' + JSON.stringify(p && files[p]),
      );
      expect(
        pictureFiles(files).length >= s.figures.picturesBeforeUpdate,
        'pictures stored: ' + pictureFiles(files).join(', '),
      );
    });
    const markerPath = formatPath(files);
    await storedFiles(store, 'delete', markerPath);
    await store.page.close();

    let dev = await b.openDevice(browser, phone, s.log);
    await s.step(
      "data without a stored format (the previous build's) opens with every picture",
      dev,
      async () => {
        const n = await openStudio(dev, url);
        expect(
          n === s.figures.picturesBeforeUpdate,
          'My Studio lists ' + n + ' pictures, not ' + s.figures.picturesBeforeUpdate,
        );
        const now = await b.until(async () => {
          const f = await storedFiles(dev, 'list');
          return f[markerPath] && f[markerPath].text;
        }, 5000);
        expect(
          now === 'velurim-data 1\n',
          'the stored format was not recorded again: ' + JSON.stringify(now),
        );
      },
    );
    await dev.page.close();

    store = await storagePage(browser, url, s.log);
    await storedFiles(store, 'put', markerPath, 'velurim-data 2\n');
    const before = await storedFiles(store, 'list');
    await store.page.close();
    dev = await b.openDevice(browser, phone, s.log);
    await s.step('a newer stored format is read and left untouched', dev, async () => {
      const n = await openStudio(dev, url);
      expect(
        s.log.some((l) => l.includes('stored format 2 is newer')),
        'the newer format was not noticed',
      );
      expect(
        n === s.figures.picturesBeforeUpdate,
        'My Studio lists ' + n + ' pictures, not ' + s.figures.picturesBeforeUpdate,
      );
      await paintAndAnswerYes(dev);
      expect(
        await b.until(() => visible(dev, kDialog + '/Panel/OkButton'), 5000),
        'the refused save was not told',
      );
      expect(
        (await b.app.scene(dev.page)) === 'Paint',
        'after the refused save the scene is ' + (await b.app.scene(dev.page)),
      );
      await s.shot(dev, 'newer-format');
      await dev.page.close();
      store = await storagePage(browser, url, s.log);
      const after = await storedFiles(store, 'list');
      const changed = Object.keys({ ...before, ...after }).filter(
        (p) => JSON.stringify(before[p]) !== JSON.stringify(after[p]),
      );
      expect(changed.length === 0, 'changed in IndexedDB: ' + changed.join(', '));
      // Back to this build's format, for whatever runs on this profile next.
      await storedFiles(store, 'put', markerPath, 'velurim-data 1\n');
    });
  });
}

// --- One writer per origin, storage lost while running, the previous builds' layout ---

// The kind of the page's full-screen notice ('other', 'taken', 'failed'), or null.
async function noticeKind(dev) {
  return dev.page.evaluate(() => {
    const n = document.getElementById('velurim-notice');
    return n ? n.getAttribute('data-kind') : null;
  });
}

// Taps the notice's button with a real touch, as the grown-up would.
async function tapNotice(dev) {
  const r = await dev.page.evaluate(() => {
    const el = document.querySelector('#velurim-notice button');
    if (!el) return null;
    const box = el.getBoundingClientRect();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2, w: box.width, h: box.height };
  });
  expect(r, 'no button on the notice');
  expect(r.w * phone.dpr >= 140 && r.h >= 48, "the notice's button is small: " + JSON.stringify(r));
  await b.touch.tap(dev, r);
}

const sameFiles = (x, y) =>
  Object.keys({ ...x, ...y }).filter((p) => JSON.stringify(x[p]) !== JSON.stringify(y[p]));

// Two tabs of the same origin in one profile: the second waits behind the notice and writes
// nothing while the first saves; taking over moves the writing to it, the first is told and
// stores nothing; once both close, a fresh start lists every picture either reported saved.
async function twoTabsVisit(s, opt, url, profile) {
  return visit(opt, profile, async (browser) => {
    const first = await b.openDevice(browser, phone, s.log);
    const before = await openStudio(first, url);
    const second = await b.openDevice(browser, phone, s.log);
    await s.step(
      'a second tab shows the notice, does not start and writes nothing',
      second,
      async () => {
        await second.page.goto(url);
        expect(
          (await b.until(() => noticeKind(second), 15000)) === 'other',
          'the second tab shows ' + (await noticeKind(second)),
        );
        const stored = await storedFiles(second, 'list');
        await b.sleep(2000);
        expect(
          !(await second.page.evaluate(() => !!Module.calledRun)),
          'the second tab started the app',
        );
        const changed = sameFiles(stored, await storedFiles(second, 'list'));
        expect(
          changed.length === 0,
          'changed in IndexedDB while the second tab waited: ' + changed.join(', '),
        );
        await s.shot(second, 'second-tab');
      },
    );
    await s.step('the first tab still saves while the second waits', first, async () => {
      await first.page.bringToFront();
      await tapObject(first, 'Canvas/TabBar/StudioButton');
      const n = await paintAndSave(first);
      expect(n === before + 1, 'My Studio went from ' + before + ' to ' + n + ' pictures');
    });
    await s.step(
      'taking over: the second tab runs with every picture, the first is told and stores nothing',
      second,
      async () => {
        await second.page.bringToFront();
        await tapNotice(second);
        await waitScene(second, 'ChooseImage', 30000);
        expect(
          await b.until(async () => (await noticeKind(first)) === 'taken', 5000),
          'the first tab was not told: ' + (await noticeKind(first)),
        );
        await tapObject(second, 'Canvas/TabBar/StudioButton');
        await b.sleep(800);
        const n = (await b.app.probe(second, kStudioMonth)).children;
        expect(n === before + 1, 'the second tab lists ' + n + ' pictures, not ' + (before + 1));
        const stored = await storedFiles(second, 'list');
        // The first tab tries to store all it holds (as its hidden page or a save would): refused.
        const answer = await first.page.evaluate(() => {
          const paths = [];
          const walk = (d) =>
            FS.readdir(d).forEach((n) => {
              if (n === '.' || n === '..') return;
              const p = d + '/' + n;
              if (FS.isDir(FS.stat(p).mode)) walk(p);
              else paths.push(p);
            });
          walk('/libsdl');
          Module._vel_web_page_hidden();
          return Module.velurimStore(paths);
        });
        expect(answer === 0, 'the first tab stored after the take-over');
        await b.sleep(500);
        const changed = sameFiles(stored, await storedFiles(second, 'list'));
        expect(changed.length === 0, 'the first tab changed ' + changed.join(', '));
        await first.page.bringToFront();
        await b.sleep(300);
        await s.shot(first, 'taken-over');
        await second.page.bringToFront();
        const m = await paintAndSave(second);
        expect(m === before + 2, 'after its save the second tab lists ' + m + ' pictures');
      },
    );
    await first.page.close();
    await second.page.close();
    const fresh = await b.openDevice(browser, phone, s.log);
    await s.step(
      'both closed, a fresh start lists every picture either tab saved',
      fresh,
      async () => {
        const n = await openStudio(fresh, url);
        expect(n === before + 2, 'My Studio lists ' + n + ' pictures, not ' + (before + 2));
        s.figures.pictures = n;
      },
    );
  });
}

// The site's data cleared while the app runs (as a parent clearing it in the browser's settings
// does): the app writes back what it holds, the next save lands, and a fresh start lists every
// picture.
async function clearedVisit(s, opt, url, profile) {
  return visit(opt, profile, async (browser) => {
    const dev = await b.openDevice(browser, phone, s.log);
    const before = await openStudio(dev, url);
    await s.step(
      'the stored data cleared while running: written back, and the next save lands',
      dev,
      async () => {
        const from = s.log.length;
        await dev.cdp.send('Storage.clearDataForOrigin', {
          origin: new URL(url).origin,
          storageTypes: 'indexeddb',
        });
        expect(
          await b.until(() => s.log.slice(from).some((l) => /are stored again/.test(l)), 15000),
          'nothing was written back: ' +
            s.log
              .slice(from)
              .filter((l) => l.includes('velurim'))
              .join(' | '),
        );
        const files = await storedFiles(dev, 'list');
        expect(
          pictureFiles(files).length >= before,
          'written back: ' + Object.keys(files).join(', '),
        );
        const n = await paintAndSave(dev);
        expect(n === before + 1, 'My Studio went from ' + before + ' to ' + n + ' pictures');
        expect(
          !(await noticeKind(dev)),
          'the grown-up was told of a failure: ' + (await noticeKind(dev)),
        );
      },
    );
    await dev.page.close();
    const fresh = await b.openDevice(browser, phone, s.log);
    await s.step('after the clearing, a fresh start lists every picture', fresh, async () => {
      const n = await openStudio(fresh, url);
      expect(n === before + 1, 'My Studio lists ' + n + ' pictures, not ' + (before + 1));
      s.figures.pictures = n;
    });
    await s.step(
      'the credits tell the grown-up whether the browser keeps the pictures when space runs short',
      fresh,
      async () => {
        const granted = s.log
          .filter((l) => /persistent storage (granted|not granted)/.test(l))
          .pop();
        await tapObject(fresh, 'Canvas/TabBar/ConfigButton');
        await b.sleep(600);
        await tapObject(fresh, 'Canvas/ConfigArea/ConfigMenu/CreditsButton');
        await b.sleep(600);
        const text = await b.app.text(
          fresh,
          'Canvas/ConfigArea/CreditsScreen/CreditsBody/StorageText',
        );
        const want = /not granted/.test(granted) ? 'pode apagar os desenhos' : 'guarda os desenhos';
        expect(text.includes(want), 'the credits say "' + text + '" (' + granted + ')');
        await s.shot(fresh, 'credits');
      },
    );
  });
}

// A profile with the data as the builds before this one left it (Emscripten's IDBFS: a record
// per folder and per file, written by its whole-folder copy), made from this profile's records
// with every file dated 10 March 2025 and no preference store: the app reads the records back
// and lists every picture under its file's date.
async function idbfsLayoutVisit(s, opt, url, profile, oldProfile) {
  let records;
  {
    const browser = await b.launch(opt.chromium, profile);
    const store = await storagePage(browser, url, s.log);
    records = await storedFiles(store, 'dump');
    await browser.close();
  }
  const when = new Date(2025, 2, 10, 15, 30).getTime();
  const browser = await b.launch(opt.chromium, oldProfile);
  try {
    const store = await storagePage(browser, url, s.log);
    const pictures = pictureFiles(records).length;
    await store.page.evaluate(
      (records, when) =>
        new Promise((resolve, reject) => {
          const open = indexedDB.open('/libsdl', 21);
          open.onupgradeneeded = () =>
            open.result
              .createObjectStore('FILE_DATA')
              .createIndex('timestamp', 'timestamp', { unique: false });
          open.onerror = () => reject(new Error('IndexedDB: ' + open.error));
          open.onsuccess = () => {
            const tx = open.result.transaction(['FILE_DATA'], 'readwrite');
            const st = tx.objectStore('FILE_DATA');
            for (const [key, r] of Object.entries(records)) {
              if (/\/prefs\.dat(\.bak)?$/.test(key)) continue;
              const v = { timestamp: new Date(when), mode: r.mode };
              if (r.base64 !== undefined)
                v.contents = Uint8Array.from(atob(r.base64), (c) => c.charCodeAt(0));
              st.put(v, key);
            }
            tx.oncomplete = () => resolve();
            tx.onerror = () => reject(new Error('IndexedDB: ' + tx.error));
          };
        }),
      records,
      when,
    );
    await store.page.close();
    const dev = await b.openDevice(browser, phone, s.log);
    await s.step(
      "the previous builds' layout opens with every picture, under its file's date",
      dev,
      async () => {
        await dev.page.goto(url);
        await waitScene(dev, 'ChooseImage', 30000);
        // Without a store the app starts as new: the age question first.
        await tapObject(dev, 'OverlayCanvas/SelectAgeMenu/Panel/OkButton');
        await b.sleep(300);
        await tapObject(dev, 'Canvas/TabBar/StudioButton');
        await b.sleep(800);
        const n = (await b.app.probe(dev, kStudioMonth)).children;
        expect(n === pictures, 'My Studio lists ' + n + ' pictures, not ' + pictures);
        const title = await b.app.text(dev, kStudio + '/MonthRow/Title');
        expect(
          /MARÇO.*2025/.test(title),
          'the pictures are listed under "' + title + '", not March 2025',
        );
        await s.shot(dev, 'idbfs-layout');
      },
    );
  } finally {
    await browser.close();
  }
}

// The page as a phone on the local network opens it: over plain http from a host that is not
// this machine's loopback, which the browser does not count as a secure origin. (The test
// names such a host and has chromium resolve it to the local server.) The app runs, and the
// grown-up's note shows on the first opening only, and goes at a tap.
const kInsecureHost = 'velurim-lan.test';
async function insecureVisit(s, opt, url) {
  const port = url.split(':')[2].replace('/', '');
  const profile = path.join(opt.out, 'profile-insecure');
  const browser = await b.launch(opt.chromium, profile, [
    '--host-resolver-rules=MAP ' + kInsecureHost + ' 127.0.0.1',
  ]);
  const lanUrl = 'http://' + kInsecureHost + ':' + port + '/';
  const noteShown = (dev) =>
    dev.page.evaluate(() => {
      const n = document.getElementById('insecure-note');
      return !!n && !n.hidden && n.getBoundingClientRect().height > 0;
    });
  try {
    let dev = await b.openDevice(browser, phone, s.log);
    await s.step(
      'over plain http from the network: the app runs, the grown-up is told once',
      dev,
      async () => {
        await dev.page.goto(lanUrl);
        expect(
          (await dev.page.evaluate(() => window.isSecureContext)) === false,
          lanUrl + ' counts as a secure origin',
        );
        // The note shows as the page opens (and goes by itself after 15 s).
        expect(await noteShown(dev), 'no note for the grown-up on ' + lanUrl);
        const text = await dev.page.evaluate(
          () => document.getElementById('insecure-note').textContent,
        );
        expect(/Para o adulto/.test(text) && /https:\/\//.test(text), 'the note says: ' + text);
        await s.shot(dev, 'insecure-note');
        const box = await dev.page.evaluate(() => {
          const r = document.getElementById('insecure-note').getBoundingClientRect();
          return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
        });
        await b.touch.tap(dev, box);
        expect(!(await noteShown(dev)), 'the note stays after a tap');
        await waitScene(dev, 'ChooseImage', 30000);
        await dev.page.reload();
        await waitScene(dev, 'ChooseImage', 30000);
        await b.sleep(300);
        expect(!(await noteShown(dev)), 'the note shows again on the second opening');
      },
    );
    await s.step("the credits show the build's licence notices, scrolling", dev, async () => {
      await tapObject(dev, 'OverlayCanvas/SelectAgeMenu/Panel/OkButton');
      await b.sleep(300);
      await tapObject(dev, 'Canvas/TabBar/ConfigButton');
      await b.sleep(500);
      await tapObject(dev, 'Canvas/ConfigArea/ConfigMenu/CreditsButton');
      await b.sleep(300);
      await tapObject(dev, 'Canvas/ConfigArea/CreditsScreen/CreditsBody/LicensesButton');
      await b.sleep(500);
      const content = 'Canvas/ConfigArea/CreditsScreen/LicensesView/Scroll View/Viewport/Content';
      const first = await b.app.text(dev, content + '/Chunk0');
      expect(/Velurim: licenças/.test(first) && /SDL2/.test(first), 'the first lines: ' + first);
      await s.shot(dev, 'licences');
      // A flick upwards moves the text on: other chunks come into view.
      const view = await b.app.probe(dev, content.replace('/Content', ''));
      const before = await b.app.probe(dev, content);
      const from = { x: view.x, y: view.y + view.h * 0.35 };
      await b.touch.send(dev, 'touchStart', [from]);
      for (let i = 1; i <= 8; ++i) {
        await b.touch.send(dev, 'touchMove', [{ x: from.x, y: from.y - i * view.h * 0.08 }]);
        await b.sleep(30);
      }
      await b.touch.send(dev, 'touchEnd', []);
      await b.sleep(1500);
      const later = await b.app.probe(dev, content);
      expect(
        later.y < before.y - view.h * 0.3,
        'the notices did not scroll: ' + JSON.stringify([before, later]),
      );
      await s.shot(dev, 'licences-scrolled');
    });
    await dev.page.close();
    // On localhost (a secure origin, with its own storage) there is no note.
    dev = await b.openDevice(browser, phone, s.log);
    await s.step('on localhost no note shows', dev, async () => {
      await dev.page.goto(url);
      expect(
        (await dev.page.evaluate(() => window.isSecureContext)) === true,
        url + ' is not a secure origin',
      );
      await waitScene(dev, 'ChooseImage', 30000);
      expect(!(await noteShown(dev)), 'a note on ' + url);
    });
  } finally {
    await browser.close();
  }
}

// web/serve.py, as `make serve-web` starts it, answers on localhost and on none of the machine's
// other addresses.
async function localOnly(s, port) {
  const net = require('net');
  const others = Object.values(require('os').networkInterfaces())
    .flat()
    .filter((a) => a.family === 'IPv4' && !a.internal)
    .map((a) => a.address);
  const reach = (host) =>
    new Promise((resolve) => {
      const c = net.connect({ host, port, timeout: 2000 });
      c.on('connect', () => {
        c.destroy();
        resolve(true);
      });
      c.on('error', () => resolve(false));
      c.on('timeout', () => {
        c.destroy();
        resolve(false);
      });
    });
  await s.step('the server answers on localhost only', null, async () => {
    expect(await reach('127.0.0.1'), 'nothing answers on localhost:' + port);
    for (const a of others) expect(!(await reach(a)), 'the server answers on ' + a + ':' + port);
    if (!others.length) console.log('     (this machine has no other address to try)');
  });
}

// The browser's Back `n` times in a row, as its button does it (a navigation of the browser to
// the entry before the current one), 150 ms apart: a toddler's thumb on the phone's edge.
async function backsInARow(dev, n) {
  for (let i = 0; i < n; ++i) {
    const h = await dev.cdp.send('Page.getNavigationHistory');
    expect(h.currentIndex >= 1, 'no history entry to go back to');
    await dev.cdp.send('Page.navigateToHistoryEntry', {
      entryId: h.entries[h.currentIndex - 1].id,
    });
    await b.sleep(150);
  }
  await b.sleep(400);
}

// The page is still the app, live, on `scene`.
async function stillTheApp(dev, url, scene, what) {
  expect(dev.page.url().startsWith(url), what + ': the page left the app for ' + dev.page.url());
  expect(await b.until(() => b.app.ready(dev.page), 3000), what + ': the app no longer answers');
  const now = await b.app.scene(dev.page);
  expect(now === scene, what + ': the scene is "' + now + '", not "' + scene + '"');
}

async function draftVisit(s, opt, url, profile) {
  let browser = await b.launch(opt.chromium, profile);
  let dev = await b.openDevice(browser, phone, s.log);
  let sky, skyColour, leaf;
  // The browser killed, then started again on the same profile: the page opens on the painting
  // screen (the picture in progress), its zoom tutorial closed.
  const killAndReopen = async () => {
    browser.process().kill('SIGKILL');
    await b.sleep(500);
    browser = await b.launch(opt.chromium, profile);
    dev = await b.openDevice(browser, phone, s.log);
    await dev.page.goto(url);
    await waitScene(dev, 'Paint', 30000);
    await b.sleep(800);
    await closeZoomTutorial(dev);
  };
  try {
    await s.step(
      'Back twice and five times in a row in the gallery and My Studio stays in the app',
      dev,
      async () => {
        await dev.page.goto(url);
        await waitScene(dev, 'ChooseImage', 30000);
        await b.sleep(500);
        await tapObject(dev, 'Canvas/TabBar/ArtsButton'); // the gesture the first entry waits for
        await b.sleep(400);
        for (const n of [2, 5]) {
          await backsInARow(dev, n);
          await stillTheApp(dev, url, 'ChooseImage', n + ' Backs in the gallery');
          await tapObject(dev, 'Canvas/TabBar/StudioButton');
          await b.sleep(600);
          await backsInARow(dev, n);
          await stillTheApp(dev, url, 'ChooseImage', n + ' Backs in My Studio');
          expect(
            !(await visible(dev, 'Canvas/StudioMenu')),
            n + ' Backs in My Studio did not return to the pictures',
          );
        }
      },
    );
    await s.step(
      'Back twice and five times in a row on the painting screen stays in the app',
      dev,
      async () => {
        await openPicture(dev);
        await backsInARow(dev, 2); // the question, then back to the picture
        await stillTheApp(dev, url, 'Paint', '2 Backs on the painting screen');
        expect(!(await visible(dev, kDialog)), 'after 2 Backs the question is still open');
        await backsInARow(dev, 5); // asked, closed, asked, closed, asked
        await stillTheApp(dev, url, 'Paint', '5 Backs on the painting screen');
        expect(await visible(dev, kDialog), 'after 5 Backs the question is not open');
        await backsInARow(dev, 1);
        expect(!(await visible(dev, kDialog)), 'a sixth Back did not close the question');
        await b.sleep(600);
      },
    );
    await s.step(
      'a fill, then the browser killed 2 s later: reopened, the painting screen shows it',
      dev,
      async () => {
        await tapObject(dev, 'Canvas/BottomBar/ChooseColorButton');
        await b.sleep(600);
        const shown = await shownColours(dev);
        const menu = (await s.shot(dev, 'draft-colours')).png;
        const colourOf = async (n) => {
          const o = await b.app.probe(dev, kColours + '/' + n);
          return menu.pixel(o.x * dev.dpr, (o.y - o.h * 0.25) * dev.dpr);
        };
        skyColour = await colourOf(shown[2]);
        await chooseColour(dev, shown[2]);
        await closeColourMenu(dev);
        sky = await onPicture(dev, 100, 100);
        await b.touch.tap(dev, sky);
        await b.sleep(2000);
        await killAndReopen();
        const { png } = await s.shot(dev, 'draft-after-kill');
        const k = png.pixel(sky.x * dev.dpr, sky.y * dev.dpr);
        expect(near(k, skyColour), 'the sky is ' + rgb(k) + ", not the fill's " + rgb(skyColour));
      },
    );
    await s.step(
      'a fill, then the tab closed and the browser killed: reopened, it shows',
      dev,
      async () => {
        await chooseColour(dev, 1);
        await closeColourMenu(dev);
        leaf = await onPicture(dev, 512, 420);
        await b.touch.tap(dev, leaf);
        await b.sleep(100);
        // The page's last handler puts the draft into IndexedDB; the browser writes it out a
        // moment later (a kill within about 0.2 s of the close can still lose it).
        await dev.page.close({ runBeforeUnload: false });
        await b.sleep(300);
        await killAndReopen();
        const { png } = await s.shot(dev, 'draft-after-close');
        const f = png.pixel(leaf.x * dev.dpr, leaf.y * dev.dpr);
        const k = png.pixel(sky.x * dev.dpr, sky.y * dev.dpr);
        expect(!near(f, [255, 255, 255], 12), 'the second fill is gone: ' + rgb(f));
        expect(near(k, skyColour), 'the first fill is gone: ' + rgb(k));
      },
    );
    await s.step(
      'No throws the picture in progress away: the next start opens the gallery',
      dev,
      async () => {
        await chooseColour(dev, 0); // a first touch: the page's Back entries wait for one
        await dev.page.evaluate(() => history.back());
        expect(await b.until(() => visible(dev, kDialog), 3000), 'no question after Back');
        await tapObject(dev, kDialog + '/Panel/NoButton');
        await waitScene(dev, 'ChooseImage', 10000);
        await b.sleep(1000);
        await dev.page.close();
        dev = await b.openDevice(browser, phone, s.log);
        await dev.page.goto(url);
        await waitScene(dev, 'ChooseImage', 30000);
      },
    );
  } finally {
    await browser.close();
  }
}

(async () => {
  const opt = b.args(process.argv.slice(2));
  // --again VISITS (comma-separated: tabs, cleared, idbfs): only those, on the profile the last
  // whole run left, for working on one of them.
  const again = typeof opt.again === 'string' ? opt.again.split(',') : null;
  if (!again) fs.rmSync(opt.out, { recursive: true, force: true });
  fs.mkdirSync(opt.out, { recursive: true });
  const profile = path.join(opt.out, 'profile');
  const s = new Steps(opt.out);
  let server = await b.serve(opt.build);
  let code = 0;
  try {
    const url = server.url;
    if (again) {
      // This build, not the one the last run's service worker keeps.
      fs.rmSync(path.join(profile, 'Default', 'Service Worker'), { recursive: true, force: true });
      await server.stop();
      server = await b.serve(
        opt.build,
        Number(fs.readFileSync(path.join(opt.out, 'port'), 'utf8')),
      );
      if (again.includes('tabs')) await twoTabsVisit(s, opt, server.url, profile);
      if (again.includes('cleared')) await clearedVisit(s, opt, server.url, profile);
      if (again.includes('idbfs')) {
        fs.rmSync(path.join(opt.out, 'profile-idbfs'), { recursive: true, force: true });
        await idbfsLayoutVisit(s, opt, server.url, profile, path.join(opt.out, 'profile-idbfs'));
      }
      throw null;
    }
    // `--only hands` (web/test/run.sh BUILD --only hands) runs the children's hands part alone;
    // `--only basic` the first visit and the start after it.
    if (opt.only === 'hands') {
      await childrensHands(s, opt, url);
    } else if (opt.only === 'basic') {
      await firstVisit(s, opt, url, profile);
      await secondVisit(s, opt, url, profile);
    } else {
      fs.writeFileSync(path.join(opt.out, 'port'), String(server.port));
      await localOnly(s, server.port);
      await firstVisit(s, opt, url, profile);
      await secondVisit(s, opt, url, profile);
      await childrensHands(s, opt, url);
      await server.stop();
      await offlineVisit(s, opt, url, profile);
      const second = path.join(opt.out, 'second-build');
      secondBuild(opt.build, second);
      server = await b.serve(second, Number(url.split(':')[2].replace('/', '')));
      await updateVisit(s, opt, url, profile);
      await storedFormatVisit(s, opt, url, profile);
      await twoTabsVisit(s, opt, url, profile);
      await clearedVisit(s, opt, url, profile);
      await idbfsLayoutVisit(s, opt, url, profile, path.join(opt.out, 'profile-idbfs'));
      await insecureVisit(s, opt, url);
      await draftVisit(s, opt, url, profile);
    }
  } catch (e) {
    code = e === null && !s.failed ? 0 : 1;
    if (code && !s.failed) console.log('FAIL ' + e.stack);
  } finally {
    await server.stop();
    fs.writeFileSync(path.join(opt.out, 'console.txt'), s.log.join('\n') + '\n');
  }
  if (s.figures.firstFrameMs !== undefined) {
    console.log(
      'first visit: ' +
        (s.figures.transferBytes / 1e6).toFixed(2) +
        ' MB transferred (' +
        (s.figures.gzipBytes / 1e6).toFixed(2) +
        ' MB as gzip -9), first frame after ' +
        s.figures.firstFrameMs +
        ' ms (' +
        s.figures.files.join(', ') +
        ')',
    );
  }
  console.log('screenshots and the console: ' + opt.out);
  console.log(s.passed + ' passed, ' + (s.failed + (code && !s.failed ? 1 : 0)) + ' failed');
  process.exit(code);
})();
