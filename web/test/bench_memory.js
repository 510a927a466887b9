// The wasm heap over a ten-picture session in headless chromium, at a phone's size (412 x 915
// CSS pixels at 2.625: 1081 x 2401 device pixels): from the gallery, ten different pictures of
// the free row are opened in turn, each gets three bucket fills, and Back without saving goes
// back to the gallery. After each picture, back on the gallery, the app's probe gives the wasm
// memory's size (it only grows: the heap's peak so far) and the bytes malloc has handed out;
// flat figures mean nothing of a closed painting screen stays held. The plain reference in the
// same run: the same page left on the gallery for as long, which is what the app needs without
// any picture opened.
//   web/test/run.sh build-web --bench-memory
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const b = require('./browser');
const { kDialog, visible, tapObject, waitScene, pictureFrame, at } = require('./app_steps');

const phone = { name: 'phone', width: 412, height: 915, dpr: 2.625 };
const kRow = 'Canvas/ArtsMenu/Packages/Free/Scroll View/Viewport/Content';
const kPictures = 10;
const MB = 1e6;

async function memory(dev) {
  const text = await b.until(
    () =>
      dev.page.evaluate(() => {
        try {
          if (Asyncify.currData) return '';
          return Module.ccall('vel_web_memory', 'string', [], []);
        } catch (e) {
          return '';
        }
      }),
    5000,
  );
  const [heap, inUse] = (text || '0 0').split(' ').map(Number);
  return { heap, inUse };
}

// A finger slides the row to the left until the card is wholly on the screen.
async function bringIntoView(dev, card) {
  for (let i = 0; i < 20; ++i) {
    const o = await b.app.probe(dev, card);
    if (!o.found) throw new Error('no card ' + card);
    if (o.x + o.w / 2 < phone.width - 8 && o.x - o.w / 2 > 8) return;
    const dir = o.x > phone.width / 2 ? -1 : 1;
    const from = { x: phone.width / 2 - dir * 100, y: o.y };
    await b.touch.send(dev, 'touchStart', [from]);
    for (let k = 1; k <= 8; ++k) {
      await b.sleep(30);
      await b.touch.send(dev, 'touchMove', [{ x: from.x + dir * 25 * k, y: from.y }]);
    }
    await b.sleep(200); // stopped before the lift: no flick
    await b.touch.send(dev, 'touchEnd', []);
    await b.sleep(400);
  }
  throw new Error('card ' + card + ' never came into view');
}

async function session(opt, server, work, run, openPictures) {
  const browser = await b.launch(
    opt.chromium,
    path.join(work, 'profile-' + run + (openPictures ? '' : '-ref')),
  );
  const log = [];
  const rows = [];
  try {
    const dev = await b.openDevice(browser, phone, log);
    await dev.page.goto(server.url);
    if (!(await b.until(() => b.app.ready(dev.page), 30000, 20))) throw new Error('no first frame');
    await waitScene(dev, 'ChooseImage', 20000);
    await b.sleep(800);
    if (await visible(dev, 'OverlayCanvas/SelectAgeMenu')) {
      // The oldest age: every tool, the level with the most to hold.
      for (let i = 0; i < 12; ++i)
        await tapObject(dev, 'OverlayCanvas/SelectAgeMenu/Panel/PlusButton');
      await tapObject(dev, 'OverlayCanvas/SelectAgeMenu/Panel/OkButton');
      await b.sleep(600);
    }
    rows.push({ what: 'gallery', ...(await memory(dev)) });
    for (let i = 0; i < kPictures; ++i) {
      if (!openPictures) {
        await b.sleep(6000); // about as long as a picture takes
        rows.push({ what: 'gallery, ' + (i + 1) * 6 + ' s', ...(await memory(dev)) });
        continue;
      }
      const path_ = await cardPath(dev, i);
      await bringIntoView(dev, path_);
      await tapObject(dev, path_);
      await waitScene(dev, 'Paint', 15000);
      await b.sleep(1200);
      if (await visible(dev, 'Canvas/ZoomTutorial')) {
        await tapObject(dev, 'Canvas/ZoomTutorial/OkButton');
        await b.sleep(700);
      }
      const f = await pictureFrame(dev);
      for (const [u, v] of [
        [0.1, 0.08],
        [0.5, 0.5],
        [0.3, 0.8],
      ]) {
        await b.touch.tap(dev, at(f, u, v));
        await b.sleep(500);
      }
      const painting = await memory(dev);
      await dev.page.evaluate(() => history.back());
      await b.sleep(400);
      if (await b.until(() => visible(dev, kDialog + '/Panel/NoButton'), 3000)) {
        await tapObject(dev, kDialog + '/Panel/NoButton');
      }
      await waitScene(dev, 'ChooseImage', 15000);
      await b.sleep(900);
      rows.push({ what: path_.split('/').slice(-2, -1)[0], painting, ...(await memory(dev)) });
    }
  } finally {
    fs.writeFileSync(
      path.join(work, 'console-' + run + (openPictures ? '' : '-ref') + '.txt'),
      log.join('\n') + '\n',
    );
    await browser.close();
  }
  return rows;
}

// The path of the free row's i-th picture card ("<row>/<picture>/Frame").
async function cardPath(dev, i) {
  const name = await dev.page.evaluate(
    (row, i) => Module.ccall('vel_web_child_name', 'string', ['string', 'number'], [row, i]),
    kRow,
    i,
  );
  if (!name) throw new Error('the free row has no card ' + i);
  return kRow + '/' + name + '/Frame';
}

(async () => {
  const opt = b.args(process.argv.slice(2));
  const server = await b.serve(opt.build);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velurim-bench-memory-'));
  const runs = Number(opt.runs || 1);
  try {
    for (let run = 0; run < runs; ++run) {
      const rows = await session(opt, server, work, run, true);
      console.log('run ' + (run + 1) + ': ten pictures, each back on the gallery');
      console.log(
        '  picture                wasm heap   in use    (on its painting screen: heap, in use)',
      );
      for (const r of rows) {
        const p = r.painting
          ? '   (' +
            (r.painting.heap / MB).toFixed(1) +
            ', ' +
            (r.painting.inUse / MB).toFixed(1) +
            ')'
          : '';
        console.log(
          '  ' +
            r.what.padEnd(20) +
            (r.heap / MB).toFixed(1).padStart(9) +
            ' MB' +
            (r.inUse / MB).toFixed(1).padStart(7) +
            ' MB' +
            p,
        );
      }
      const peak = Math.max(...rows.map((r) => Math.max(r.heap, r.painting ? r.painting.heap : 0)));
      console.log('  peak wasm heap ' + (peak / MB).toFixed(1) + ' MB (goal under 80)');
      const ref = await session(opt, server, work, run, false);
      console.log(
        '  reference, the gallery alone as long: wasm heap ' +
          (Math.max(...ref.map((r) => r.heap)) / MB).toFixed(1) +
          ' MB, in use ' +
          (ref[ref.length - 1].inUse / MB).toFixed(1) +
          ' MB',
      );
    }
    fs.rmSync(work, { recursive: true, force: true });
  } finally {
    await server.stop();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
