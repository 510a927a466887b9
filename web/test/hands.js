// The "children's hands" part of `make test-web`: real touch events (Input.dispatchTouchEvent)
// as a child's hands make them, at a phone's and a tablet's size, each a table of cases:
//   a hand resting on the margin while another finger taps and strokes (they paint);
//   a pinch of 200 CSS px over 0.6, 1.5 and 3 s, and the same pinch with the page's animation
//   frames paced at 30 a second (the same zoom, the point under the fingers' midpoint kept; the
//   frame rates reached are printed: headless Chromium draws on the CPU, so the display's pace
//   is what the machine gives, 10 to 35 frames a second, never 120);
//   taps that slide 0 to 3 mm on a gallery card (they open it) and a drag of 8 mm (it does not);
//   a double tap on the age question's OK and on a gallery card (nothing beneath acts);
//   a phone turned sideways (the turn picture, no input) and back (everything as it was).
// 1 mm is 160 / 25.4 CSS pixels, the density-independent pixels of a phone's browser.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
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
  pictureFrame,
  at,
} = require('./app_steps');

const kMm = 160 / 25.4;
const kAge = 'OverlayCanvas/SelectAgeMenu';

async function scene(dev) {
  return b.app.scene(dev.page);
}

// One finger along `points` (CSS pixels) over `ms`, with `others` held as they are.
async function slide(dev, points, ms, others = []) {
  const id = 9;
  await b.touch.send(dev, 'touchStart', [...others, { ...points[0], id }]);
  for (let i = 1; i < points.length; ++i) {
    await b.sleep(ms / points.length);
    await b.touch.send(dev, 'touchMove', [...others, { ...points[i], id }]);
  }
  await b.sleep(60);
  // The finger lifts; the others stay (a touch event lists the points still down).
  if (others.length) await b.touch.send(dev, 'touchMove', others);
  else await b.touch.send(dev, 'touchEnd', []);
  await b.sleep(150);
}

// A press at `from` that slides `mm` millimetres diagonally (as a finger rolls) over 120 ms.
function slidePath(from, mm, steps = 6) {
  const d = mm * kMm;
  const pts = [];
  for (let i = 0; i <= steps; ++i)
    pts.push({ x: from.x + (0.6 * d * i) / steps, y: from.y + (0.8 * d * i) / steps });
  return pts;
}

// Back from the painting screen to the gallery without saving.
async function leavePicture(dev) {
  await dev.page.evaluate(() => history.back());
  await b.sleep(300);
  if (await b.until(() => visible(dev, kDialog + '/Panel/NoButton'), 3000)) {
    await tapObject(dev, kDialog + '/Panel/NoButton');
  }
  await waitScene(dev, 'ChooseImage', 10000, 0);
  await b.sleep(600);
  if (await visible(dev, 'Canvas/TabBar/ArtsButton')) {
    await tapObject(dev, 'Canvas/TabBar/ArtsButton');
    await b.sleep(500);
  }
}

// Two quick taps at `p`, the second beginning about 100 ms after the first lifts.
async function doubleTap(dev, p) {
  for (let i = 0; i < 2; ++i) {
    await b.touch.send(dev, 'touchStart', [p]);
    await b.sleep(40);
    await b.touch.send(dev, 'touchEnd', []);
    if (i === 0) await b.sleep(60);
  }
  await b.sleep(120);
}

// Paces the page's animation frames (and so the app's) at one every `ms` (0: the display's).
async function paceFrames(dev, ms) {
  await dev.page.evaluate((ms) => {
    if (!window.__velRaf) window.__velRaf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame =
      ms > 0 ? (cb) => setTimeout(() => cb(performance.now()), ms) : window.__velRaf;
  }, ms);
  await b.sleep(300);
}

async function onDevice(s, opt, url, device) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velurim-hands-'));
  const browser = await b.launch(opt.chromium, profile);
  const dev = await b.openDevice(browser, device, s.log);
  const name = (what) => device.name + ': ' + what;
  try {
    await s.step(name('first start: the gallery, the age question'), dev, async () => {
      await dev.page.goto(url);
      expect(await b.until(() => b.app.ready(dev.page), 30000, 20), 'no frame within 30 s');
      await waitScene(dev, 'ChooseImage', 60000, 0); // a first start plays the intro whole
      await b.sleep(600);
      expect(await visible(dev, kAge), 'no age question');
      for (let i = 0; i < 8; ++i) await tapObject(dev, kAge + '/Panel/PlusButton'); // complex
    });
    await s.step(
      name("a double tap on the age question's OK presses nothing beneath it"),
      dev,
      async () => {
        const ok = await visible(dev, kAge + '/Panel/OkButton');
        await doubleTap(dev, ok);
        await b.sleep(1200);
        expect(!(await visible(dev, kAge)), 'the age question stays');
        expect((await scene(dev)) === 'ChooseImage', 'the second tap opened ' + (await scene(dev)));
      },
    );
    await s.step(
      name('taps that slide 0 to 3 mm open the card; a drag of 8 mm does not'),
      dev,
      async () => {
        for (const c of [
          { mm: 0, opens: true },
          { mm: 1, opens: true },
          { mm: 2, opens: true },
          { mm: 3, opens: true },
          { mm: 8, opens: false },
        ]) {
          const card = await b.until(() => visible(dev, kCard), 5000);
          expect(card, 'no card');
          await slide(dev, slidePath(card, c.mm), 120);
          const opened = await b.until(
            async () => (await scene(dev)) === 'Paint',
            c.opens ? 5000 : 1500,
          );
          expect(
            !!opened === c.opens,
            c.mm + ' mm: the card ' + (opened ? 'opened' : 'did not open'),
          );
          if (opened) await leavePicture(dev);
          else await b.sleep(1500); // the list's glide comes to rest
        }
      },
    );
    let frame;
    await s.step(
      name('a double tap on a card opens the picture and fills nothing'),
      dev,
      async () => {
        // The list back at its top, where the card was.
        await tapObject(dev, 'Canvas/TabBar/StudioButton');
        await b.sleep(400);
        await tapObject(dev, 'Canvas/TabBar/ArtsButton');
        await b.sleep(600);
        const card = await b.until(() => visible(dev, kCard), 5000);
        await doubleTap(dev, card);
        await waitScene(dev, 'Paint', 10000, 0);
        await b.sleep(200);
        await b.touch.tap(dev, card, 50); // and a third, as the screen opens
        await b.sleep(1200);
        if (await visible(dev, 'Canvas/ZoomTutorial')) {
          await tapObject(dev, 'Canvas/ZoomTutorial/OkButton');
          await b.sleep(700);
        }
        frame = await pictureFrame(dev);
        const shot = await s.shot(dev, device.name + '-double-tapped');
        const p = { x: card.x * dev.dpr, y: card.y * dev.dpr };
        const before = shot.png.pixel(p.x, p.y);
        await b.touch.tap(dev, card); // a tap now does fill there
        await b.sleep(400);
        const after = (await s.shot(dev, device.name + '-tapped')).png.pixel(p.x, p.y);
        expect(
          !near(before, after, 4),
          'the spot stayed ' + rgb(before) + ': it had been filled by the double tap',
        );
      },
    );
    await s.step(
      name("a hand resting on the margin: the other finger's taps and strokes paint"),
      dev,
      async () => {
        const rest = { x: 3, y: frame.y + frame.h * 0.5, id: 0 }; // the side, off the picture
        const cases = [
          { what: 'tap', u: 0.1, v: 0.08, stroke: false, colour: 3 },
          { what: 'stroke', u: 0.85, v: 0.1, stroke: true, colour: 5 },
        ];
        for (const c of cases) {
          // Another colour each time, so that every case changes what it paints over.
          const swatch = kColours + '/' + c.colour;
          if (!(await visible(dev, swatch))) {
            await tapObject(dev, 'Canvas/BottomBar/ChooseColorButton');
            await b.sleep(600);
          }
          await tapObject(dev, swatch);
          await b.sleep(700);
          await b.touch.send(dev, 'touchStart', [rest]);
          await b.sleep(500);
          const p = at(frame, c.u, c.v);
          const before = (await s.shot(dev, device.name + '-rest-before')).png.pixel(
            p.x * dev.dpr,
            p.y * dev.dpr,
          );
          const pts = c.stroke
            ? [p, { x: p.x - 20, y: p.y + 10 }, { x: p.x - 40, y: p.y + 20 }]
            : [p];
          await slide(dev, pts.reverse(), c.stroke ? 300 : 80, [rest]);
          await b.touch.send(dev, 'touchEnd', []);
          await b.sleep(400);
          const after = (await s.shot(dev, device.name + '-rest-' + c.what)).png.pixel(
            p.x * dev.dpr,
            p.y * dev.dpr,
          );
          expect(
            !near(before, after, 4),
            c.what + ' beside a resting hand painted nothing at ' + rgb(before),
          );
        }
      },
    );
    await s.step(
      name(
        'a pinch of 200 px zooms the same over 0.6, 1.5 and 3 s, and with the frames paced at 30 a second',
      ),
      dev,
      async () => {
        const figures = [];
        const cases = [
          { ms: 600, pace: 0 },
          { ms: 1500, pace: 0 },
          { ms: 3000, pace: 0 },
          { ms: 1500, pace: 33 },
        ];
        for (const c of cases) {
          await paceFrames(dev, c.pace);
          const home = await pictureFrame(dev);
          const centre = at(home, 0.45, 0.4);
          const u = (centre.x - home.x) / home.w,
            v = (centre.y - home.y) / home.h;
          const from = 60,
            to = 260;
          const pair = (d) => [
            { x: centre.x - d / 2, y: centre.y, id: 0 },
            { x: centre.x + d / 2, y: centre.y, id: 1 },
          ];
          // Frames run only while something changes: the rate is the pinch's own.
          const f0 = await dev.page.evaluate(() => Module._vel_web_frames());
          await b.touch.send(dev, 'touchStart', pair(from));
          await b.sleep(60);
          // The fingers' distance follows the clock, so the pinch lasts c.ms whatever each event
          // takes to be delivered.
          const t0 = Date.now();
          for (let t = 0; t < 1;) {
            await b.sleep(15);
            t = Math.min(1, (Date.now() - t0) / c.ms);
            await b.touch.send(dev, 'touchMove', pair(from + (to - from) * t));
          }
          const f1 = await dev.page.evaluate(() => Module._vel_web_frames());
          const fps = ((f1 - f0) * 1000) / (Date.now() - t0 + 60);
          await b.sleep(200);
          await b.touch.send(dev, 'touchEnd', []);
          await b.sleep(400);
          const zoomed = await pictureFrame(dev);
          const zoom = zoomed.w / home.w;
          const u2 = (centre.x - zoomed.x) / zoomed.w,
            v2 = (centre.y - zoomed.y) / zoomed.h;
          figures.push({ ms: c.ms, fps: Math.round(fps), zoom: +zoom.toFixed(3) });
          expect(
            Math.abs(u2 - u) < 0.01 && Math.abs(v2 - v) < 0.01,
            'the point under the fingers moved from ' + [u, v] + ' to ' + [u2, v2],
          );
          // Back to the whole picture.
          await b.touch.pinch(dev, centre, 300, 20, 8);
          await b.sleep(400);
        }
        await paceFrames(dev, 0);
        console.log(
          '     ' +
            device.name +
            ' pinch 60 -> 260 px: ' +
            figures.map((f) => f.ms + ' ms at ' + f.fps + ' fps: x' + f.zoom).join(', '),
        );
        const z = figures.map((f) => f.zoom);
        expect(
          z.every((x) => x > 3),
          'a pinch did not zoom: ' + z,
        );
        expect(Math.max(...z) / Math.min(...z) < 1.04, 'the zooms differ: ' + z);
      },
    );
    if (device.width < device.height && device.width < 500) {
      await s.step(
        name('turned sideways: the turn picture, no input; turned back: as it was'),
        dev,
        async () => {
          const turn = (w, h) =>
            dev.page.setViewport({
              width: w,
              height: h,
              deviceScaleFactor: device.dpr,
              isMobile: true,
              hasTouch: true,
            });
          const probe = at(frame, 0.5, 0.6);
          const before = (await s.shot(dev, device.name + '-before-turning')).png;
          await turn(device.height, device.width);
          await b.sleep(800);
          const side = (await s.shot(dev, device.name + '-sideways')).png;
          expect(
            near(side.pixel(10, 10), [255, 245, 224], 3),
            'sideways the corner is ' + rgb(side.pixel(10, 10)),
          );
          const f0 = await dev.page.evaluate(() => Module._vel_web_frames());
          for (let i = 0; i < 3; ++i)
            await b.touch.tap(dev, { x: device.height / 2, y: device.width / 2 });
          await dev.page.evaluate(() => history.back());
          await b.sleep(500);
          await turn(device.width, device.height);
          await b.sleep(1000);
          expect((await scene(dev)) === 'Paint', 'turned back on ' + (await scene(dev)));
          expect(
            !(await visible(dev, kDialog)),
            'a tap or Back while sideways opened the question',
          );
          const back = (await s.shot(dev, device.name + '-turned-back')).png;
          const p = { x: probe.x * dev.dpr, y: probe.y * dev.dpr };
          expect(
            near(back.pixel(p.x, p.y), before.pixel(p.x, p.y), 6),
            'the picture changed while sideways: ' +
              rgb(before.pixel(p.x, p.y)) +
              ' -> ' +
              rgb(back.pixel(p.x, p.y)),
          );
          expect((await dev.page.evaluate(() => Module._vel_web_frames())) >= f0, 'frames stopped');
        },
      );
    }
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function childrensHands(s, opt, url) {
  for (const device of [
    { name: 'phone', width: 412, height: 915, dpr: 2.625 },
    { name: 'tablet', width: 1024, height: 1366, dpr: 2 },
  ]) {
    await onDevice(s, opt, url, device);
  }
}

module.exports = { childrensHands };
