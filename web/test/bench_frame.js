// The browser build's frame on the main thread, in headless chromium at a phone's size
// (412 x 915 CSS pixels at 2.625, the 1081 x 2401 device pixels of bench/bench_frame.cpp):
//   - the main thread's time per frame while painting (brush strokes), pinching the picture
//     and scrolling the gallery: the time inside each animation-frame callback (the app's whole
//     frame: input, update, drawing and its WebGL calls, which block while the GPU process
//     answers a synchronous one), with the app's frame path and, in the same page, with the
//     renderer's plain reference path (every frame through a frame target, everything blended;
//     Module._vel_web_plain_frames);
//   - touch to next paint: Event Timing's duration of each tap on the picture (from the touch's
//     time to the first paint after it was handled; entries under 16 ms are not reported, so
//     such taps count as 16 ms);
//   - the floors, in the same browser: an empty page's frame (an animation-frame callback that
//     does nothing) and a minimal full-screen redraw (a WebGL canvas of the same size cleared
//     each frame, its colour changed by each tap for the touch to next paint).
// Three runs, each in a fresh browser; the figures of each run and their medians.
//   web/test/run.sh build-web --bench-frame
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const b = require('./browser');

const phone = { name: 'phone', width: 412, height: 915, dpr: 2.625 };
const kPicture = 'Canvas/ArtsMenu/Packages/Free/Scroll View/Viewport/Content/first01ball/Frame';
const kRuns = 3;
const kTaps = 12;

const median = (xs) => (xs.length ? [...xs].sort((a, c) => a - c)[Math.floor(xs.length / 2)] : NaN);
const pct = (xs, p) =>
  xs.length
    ? [...xs].sort((a, c) => a - c)[Math.min(xs.length - 1, Math.floor(xs.length * p))]
    : NaN;
const mean = (xs) => xs.reduce((s, x) => s + x, 0) / Math.max(1, xs.length);

// Before any script of the page: every animation-frame callback timed while __vf.on, and every
// Event Timing entry kept.
function instrument() {
  window.__vf = { on: false, ms: [] };
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) =>
    raf((t) => {
      const t0 = performance.now();
      try {
        cb(t);
      } finally {
        if (window.__vf.on) window.__vf.ms.push(performance.now() - t0);
      }
    });
  window.__et = [];
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) {
        window.__et.push({
          name: e.name,
          id: e.interactionId || 0,
          start: e.startTime,
          duration: e.duration,
        });
      }
    }).observe({ type: 'event', durationThreshold: 16, buffered: true });
  } catch (e) {
    window.__et = null; // no Event Timing
  }
}

async function measure(dev, gesture) {
  await dev.page.evaluate(() => {
    window.__vf.ms = [];
    window.__vf.on = true;
  });
  await gesture();
  return dev.page.evaluate(() => {
    window.__vf.on = false;
    return window.__vf.ms;
  });
}

// Taps at `p`, kTaps of them; each tap's touch to next paint (ms), 16 for the unreported.
async function tapLatencies(dev, p) {
  const t0 = await dev.page.evaluate(() => performance.now());
  for (let i = 0; i < kTaps; ++i) {
    await b.touch.tap(dev, { x: p.x + (i % 4) * 6, y: p.y + Math.floor(i / 4) * 6 });
    await b.sleep(400);
  }
  const entries = await dev.page.evaluate(() => window.__et);
  if (!entries) return null;
  // One figure a tap: the longest entry of its pointerdown / touchstart.
  const downs = entries.filter(
    (e) => e.start >= t0 && (e.name === 'pointerdown' || e.name === 'touchstart'),
  );
  const byStart = new Map();
  for (const e of downs) {
    const key = Math.round(e.start);
    byStart.set(key, Math.max(byStart.get(key) || 0, e.duration));
  }
  const out = [...byStart.values()];
  while (out.length < kTaps) out.push(16);
  return out;
}

async function strokes(dev, centre, span, n = 4) {
  for (let s = 0; s < n; ++s) {
    const y = centre.y - span / 2 + (span * s) / Math.max(1, n - 1);
    const from = { x: centre.x - span / 2, y },
      to = { x: centre.x + span / 2, y: y + span / 4 };
    await b.touch.send(dev, 'touchStart', [from]);
    for (let i = 1; i <= 30; ++i) {
      await b.touch.send(dev, 'touchMove', [
        { x: from.x + ((to.x - from.x) * i) / 30, y: from.y + ((to.y - from.y) * i) / 30 },
      ]);
      await b.sleep(16);
    }
    await b.touch.send(dev, 'touchEnd', []);
    await b.sleep(150);
  }
}

async function scrolls(dev, x, top, bottom, n = 4) {
  for (let s = 0; s < n; ++s) {
    const [y0, y1] = s % 2 === 0 ? [bottom, top] : [top, bottom];
    await b.touch.send(dev, 'touchStart', [{ x, y: y0 }]);
    for (let i = 1; i <= 20; ++i) {
      await b.touch.send(dev, 'touchMove', [{ x, y: y0 + ((y1 - y0) * i) / 20 }]);
      await b.sleep(16);
    }
    await b.touch.send(dev, 'touchEnd', []);
    await b.sleep(400); // the fling
  }
}

// The floors: an empty page, then a full-screen WebGL canvas cleared each frame, then the same
// canvas drawn only when tapped (touch to next paint).
async function floors(dev) {
  await dev.page.goto('about:blank');
  await dev.page.setContent('<!doctype html><html><body style="margin:0"></body></html>');
  await dev.page.evaluate(() => {
    const f = () => requestAnimationFrame(f);
    requestAnimationFrame(f);
  });
  const empty = await measure(dev, () => b.sleep(2000));
  await dev.page.setContent(
    // The app page's viewport and touch handling (no double-tap wait before a click).
    '<!doctype html><html><head><meta name="viewport" content="width=device-width, ' +
      'initial-scale=1, user-scalable=no"></head><body style="margin:0;overflow:hidden">' +
      '<canvas id="c" style="width:100vw;height:100vh;display:block;touch-action:none">' +
      '</canvas></body></html>',
  );
  await dev.page.evaluate(() => {
    const c = document.getElementById('c');
    c.width = Math.round(innerWidth * devicePixelRatio);
    c.height = Math.round(innerHeight * devicePixelRatio);
    const gl = c.getContext('webgl');
    let k = 0;
    window.floorOnDemand = false;
    const f = () => {
      gl.clearColor(k, 0.96, 0.88, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      if (!window.floorOnDemand) requestAnimationFrame(f);
    };
    c.addEventListener('touchstart', () => {
      k = (k + 1) % 2;
      if (window.floorOnDemand) requestAnimationFrame(f);
    });
    requestAnimationFrame(f);
  });
  const redraw = await measure(dev, () => b.sleep(2000));
  // Touch to next paint of the same canvas drawn as the app draws: nothing while untouched, one
  // frame for a tap (a canvas redrawn every frame keeps the compositor busy, so its taps wait
  // longer than the app's).
  await dev.page.evaluate(() => {
    window.floorOnDemand = true;
  });
  await b.sleep(500);
  const redrawTaps = await tapLatencies(dev, { x: phone.width / 2, y: phone.height / 2 });
  return { empty, redraw, redrawTaps };
}

function line(label, ms) {
  return `${label}: mean ${mean(ms).toFixed(2)} ms, median ${median(ms).toFixed(2)}, p95 ${pct(ms, 0.95).toFixed(2)} (${ms.length} frames)`;
}

(async () => {
  const opt = b.args(process.argv.slice(2));
  const server = await b.serve(opt.build);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velurim-bench-frame-'));
  const runs = [];
  try {
    for (let run = 0; run < kRuns; ++run) {
      const browser = await b.launch(opt.chromium, path.join(work, 'profile-' + run));
      const log = [];
      const dev = await b.openDevice(browser, phone, log);
      await dev.page.evaluateOnNewDocument(instrument);
      await dev.page.goto(server.url);
      if (!(await b.until(() => b.app.ready(dev.page), 30000, 20)))
        throw new Error('no first frame');
      await b.until(async () => (await b.app.scene(dev.page)) === 'ChooseImage', 20000);
      const tap = async (p) => {
        const o = await b.until(async () => {
          const x = await b.app.probe(dev, p);
          return x.found && x.active ? x : null;
        }, 5000);
        if (!o) throw new Error('nothing to tap at ' + p);
        await b.touch.tap(dev, o);
        await b.sleep(300);
      };
      // The oldest age: the complex level, where the picture can be pinched.
      for (let i = 0; i < 10; ++i) await tap('OverlayCanvas/SelectAgeMenu/Panel/PlusButton');
      await tap('OverlayCanvas/SelectAgeMenu/Panel/OkButton');
      await b.sleep(800);
      const r = { direct: {}, plain: {} };
      const view = await b.app.probe(dev, 'Canvas/ArtsMenu/Packages');
      const sx = phone.width / 2,
        top = phone.height * 0.3,
        bottom = phone.height * 0.7;
      r.direct.scroll = await measure(dev, () => scrolls(dev, sx, top, bottom));
      await dev.page.evaluate(() => Module._vel_web_plain_frames(1));
      r.plain.scroll = await measure(dev, () => scrolls(dev, sx, top, bottom));
      await dev.page.evaluate(() => Module._vel_web_plain_frames(0));
      if (!view.found) log.push('no packages view');

      await b.until(async () => {
        const o = await b.app.probe(dev, kPicture);
        return o.found && o.active;
      }, 5000);
      for (let i = 0; i < 3 && (await b.app.scene(dev.page)) !== 'Paint'; ++i) {
        const o = await b.app.probe(dev, kPicture);
        if (o.found) await b.touch.tap(dev, o);
        await b.until(async () => (await b.app.scene(dev.page)) === 'Paint', 4000);
      }
      if ((await b.app.scene(dev.page)) !== 'Paint')
        throw new Error('the painting screen did not open');
      await b.sleep(1500);
      const ok = await b.app.probe(dev, 'Canvas/ZoomTutorial/OkButton');
      if (ok.found && ok.active) {
        await b.touch.tap(dev, ok);
        await b.sleep(800);
      }
      const a = await b.app.probe(dev, 'Picture/PointTopLeft');
      const c = await b.app.probe(dev, 'Picture/PointBottom');
      const centre = {
        x: phone.width / 2,
        y: a.found && c.found ? (a.y + c.y) / 2 : phone.height / 2,
      };
      const span = phone.width * 0.5;
      for (const [name, on] of [
        ['direct', 0],
        ['plain', 1],
      ]) {
        await dev.page.evaluate((v) => Module._vel_web_plain_frames(v), on);
        r[name].paint = await measure(dev, () => strokes(dev, centre, span));
        r[name].pinch = await measure(dev, async () => {
          await b.touch.pinch(dev, centre, 80, 220, 20);
          await b.touch.pinch(dev, centre, 220, 80, 20);
        });
        r[name].taps = await tapLatencies(dev, centre);
      }
      await dev.page.evaluate(() => Module._vel_web_plain_frames(0));
      r.floor = await floors(dev);
      fs.writeFileSync(path.join(work, `console-${run}.txt`), log.join('\n') + '\n');
      await browser.close();
      runs.push(r);
      console.log(`run ${run + 1}:`);
      for (const name of ['direct', 'plain']) {
        for (const g of ['paint', 'pinch', 'scroll'])
          console.log('  ' + line(`${name} ${g}`, r[name][g]));
        const t = r[name].taps;
        console.log(
          `  ${name} touch to next paint: ` +
            (t
              ? `median ${median(t).toFixed(0)} ms (${t.map((x) => x.toFixed(0)).join(', ')})`
              : 'no Event Timing'),
        );
      }
      console.log('  ' + line('floor: empty page', r.floor.empty));
      console.log('  ' + line('floor: minimal full-screen WebGL redraw', r.floor.redraw));
      const ft = r.floor.redrawTaps;
      console.log(
        '  floor touch to next paint: ' +
          (ft ? `median ${median(ft).toFixed(0)} ms` : 'no Event Timing'),
      );
    }
  } finally {
    await server.stop();
  }
  console.log('medians of the three runs (main thread ms a frame, mean over the gesture):');
  for (const name of ['direct', 'plain']) {
    const parts = ['paint', 'pinch', 'scroll'].map(
      (g) => `${g} ${median(runs.map((r) => mean(r[name][g]))).toFixed(2)}`,
    );
    const taps = runs.map((r) => (r[name].taps ? median(r[name].taps) : NaN));
    console.log(
      `  ${name}: ${parts.join(', ')}; touch to next paint ${median(taps).toFixed(0)} ms`,
    );
  }
  console.log(
    `  floors: empty page ${median(runs.map((r) => mean(r.floor.empty))).toFixed(3)}, ` +
      `minimal redraw ${median(runs.map((r) => mean(r.floor.redraw))).toFixed(3)}; ` +
      `touch to next paint ${median(runs.map((r) => (r.floor.redrawTaps ? median(r.floor.redrawTaps) : NaN))).toFixed(0)} ms`,
  );
  fs.rmSync(work, { recursive: true, force: true });
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
