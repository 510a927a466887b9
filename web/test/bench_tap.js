// The browser build's speed beside the native build's, measured in one run on this machine:
//   - a bucket tap on a big region (the sky of the first free picture, 1024 x 1285), timed by
//     the app itself ("bucket tap: ... ms" in the debug log: snapshot, fill, marking the upload)
//     in headless chromium, then the same taps at the same device pixels replayed into the
//     native app (--headless --mobile --window at the phone's device size, --paint);
//   - from navigation to the first frame of the intro (a fresh profile each time) beside the
//     native `velurim --headless --frames 1` from process start to its exit.
//   web/test/run.sh build-web --bench [native velurim, default build/app/velurim]
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const b = require('./browser');

const phone = { name: 'phone', width: 412, height: 915, dpr: 2.625 };
const kColours = 'Canvas/BottomBar/ColorMenu/Scroll View/Viewport/Content';
const kPicture = 'Canvas/ArtsMenu/Packages/Free/Scroll View/Viewport/Content/first01ball/Frame';
const kTaps = 16;
const kStarts = 3;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const fmt = (xs) => xs.map((x) => x.toFixed(2)).join(', ');
const tapsIn = (lines) =>
  lines
    .map((l) => l.match(/bucket tap: ([\d.]+) ms, (\d+) pixels/))
    .filter(Boolean)
    .map((m) => ({ ms: Number(m[1]), pixels: Number(m[2]) }));

async function visible(dev, p) {
  const o = await b.app.probe(dev, p);
  return o.found && o.active ? o : null;
}

(async () => {
  const opt = b.args(process.argv.slice(2));
  const native = path.resolve(opt.native || 'build/app/velurim');
  if (!fs.existsSync(native)) throw new Error('no native app at ' + native + ' (make build)');
  const server = await b.serve(opt.build);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velurim-bench-'));
  // Every tap made in the page, in device pixels, for the native replay.
  const replay = [];
  const firstFrames = [];
  let browserTaps = [];
  let tutorialOk = null;
  try {
    for (let run = 0; run < kStarts; ++run) {
      const browser = await b.launch(opt.chromium, path.join(work, 'profile-' + run));
      const log = [];
      const dev = await b.openDevice(browser, phone, log);
      const t0 = Date.now();
      await dev.page.goto(server.url);
      if (!(await b.until(() => b.app.ready(dev.page), 30000, 20)))
        throw new Error('no first frame');
      firstFrames.push(Date.now() - t0);
      if (run === kStarts - 1) {
        // The taps, in the last run: a colour, the sky, the other colour, the sky, ...
        const tap = async (p, record = true) => {
          const o = await b.until(() => visible(dev, p), 5000);
          if (!o) throw new Error('nothing to tap at ' + p);
          await b.touch.tap(dev, o);
          if (record) replay.push([o.x * dev.dpr, o.y * dev.dpr]);
          await b.sleep(700);
        };
        await b.until(async () => (await b.app.scene(dev.page)) === 'ChooseImage', 20000);
        await tap('OverlayCanvas/SelectAgeMenu/Panel/OkButton', false);
        await tap(kPicture, false);
        await b.until(async () => (await b.app.scene(dev.page)) === 'Paint', 10000);
        await b.sleep(1500);
        // The zoom tutorial's OK: closed here when it shows; the native replay taps it first
        // (there it shows on opening).
        const ok = await b.app.probe(dev, 'Canvas/ZoomTutorial/OkButton');
        if (ok.found) tutorialOk = [ok.x * dev.dpr, ok.y * dev.dpr];
        if (await visible(dev, 'Canvas/ZoomTutorial'))
          await tap('Canvas/ZoomTutorial/OkButton', false);
        const a = await b.app.probe(dev, 'Picture/PointTopLeft');
        const r = await b.app.probe(dev, 'Picture/PointRight');
        const c = await b.app.probe(dev, 'Picture/PointBottom');
        const sky = {
          x: a.x + (r.x - a.x) * (100.5 / 1024),
          y: a.y + (c.y - a.y) * (100.5 / 1285),
        };
        for (let i = 0; i < kTaps; ++i) {
          if (!(await visible(dev, 'Canvas/BottomBar/ColorMenu')))
            await tap('Canvas/BottomBar/ChooseColorButton');
          await tap(kColours + '/' + (1 + (i % 2)));
          await b.touch.tap(dev, sky);
          replay.push([sky.x * dev.dpr, sky.y * dev.dpr]);
          await b.sleep(700);
        }
        browserTaps = tapsIn(log);
        fs.writeFileSync(path.join(work, 'browser-console.txt'), log.join('\n') + '\n');
      }
      await browser.close();
    }
  } finally {
    await server.stop();
  }

  // The same taps into the native app, at the same device pixels (the layout follows the size).
  const w = Math.round(phone.width * phone.dpr),
    h = Math.round(phone.height * phone.dpr);
  const lines = ['wait 2s'];
  if (tutorialOk) {
    const [x, y] = tutorialOk.map(Math.round);
    lines.push(`press ${x} ${y}`, 'wait 4', `release ${x} ${y}`, 'wait 1s');
  }
  for (const [x, y] of replay) {
    lines.push(
      `press ${Math.round(x)} ${Math.round(y)}`,
      'wait 4',
      `release ${Math.round(x)} ${Math.round(y)}`,
      'wait 1s',
    );
  }
  lines.push('quit');
  fs.writeFileSync(path.join(work, 'taps.replay'), lines.join('\n') + '\n');
  const quietOff = { ...process.env };
  delete quietOff.VELURIM_QUIET; // the tap times are debug lines
  const data = path.join(work, 'native-data');
  fs.mkdirSync(data);
  const out = spawnSync(
    native,
    [
      '--headless',
      '--mobile',
      '--window',
      `${w}x${h}`,
      '--data-dir',
      data,
      '--paint',
      'first01ball',
      '--replay',
      path.join(work, 'taps.replay'),
    ],
    { encoding: 'utf8', env: quietOff },
  );
  const nativeTaps = tapsIn((out.stdout + out.stderr).split('\n'));
  const nativeStarts = [];
  for (let i = 0; i < kStarts; ++i) {
    const t0 = process.hrtime.bigint();
    spawnSync(native, ['--headless', '--frames', '1', '--data-dir', data], { stdio: 'ignore' });
    nativeStarts.push(Number(process.hrtime.bigint() - t0) / 1e6);
  }
  if (!nativeTaps.length) {
    console.log(
      'native run (exit ' +
        out.status +
        '), replay and log in ' +
        work +
        ':\n' +
        (out.stdout + out.stderr).split('\n').slice(-15).join('\n'),
    );
    fs.writeFileSync(path.join(work, 'native.txt'), out.stdout + out.stderr);
  } else {
    fs.rmSync(work, { recursive: true, force: true });
  }

  const big = (taps) => taps.filter((t) => t.pixels > 100000);
  const bt = big(browserTaps),
    nt = big(nativeTaps);
  console.log(
    'bucket tap, browser (ms): ' +
      fmt(bt.map((t) => t.ms)) +
      ' (' +
      [...new Set(bt.map((t) => t.pixels))].join('/') +
      ' pixels)',
  );
  console.log(
    'bucket tap, native  (ms): ' +
      fmt(nt.map((t) => t.ms)) +
      ' (' +
      [...new Set(nt.map((t) => t.pixels))].join('/') +
      ' pixels)',
  );
  if (bt.length && nt.length) {
    const ratio = median(bt.map((t) => t.ms)) / median(nt.map((t) => t.ms));
    const best = (ts) => Math.min(...ts.map((t) => t.ms)).toFixed(2);
    console.log('fastest: browser ' + best(bt) + ' ms, native ' + best(nt) + ' ms');
    console.log(
      'median: browser ' +
        median(bt.map((t) => t.ms)).toFixed(2) +
        ' ms, native ' +
        median(nt.map((t) => t.ms)).toFixed(2) +
        ' ms, ratio ' +
        ratio.toFixed(2) +
        ' (goal under 2.5)',
    );
  } else {
    console.log(
      'not enough big-region taps (browser ' +
        browserTaps.length +
        ', native ' +
        nativeTaps.length +
        ')',
    );
    process.exitCode = 1;
  }
  console.log('first frame, browser from navigation (ms): ' + firstFrames.join(', '));
  console.log('first frame, native --headless --frames 1 (ms): ' + fmt(nativeStarts));
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
