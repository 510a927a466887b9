// Frames on demand in headless Chromium (the browser half of bench/idle_frames.py): the browser
// build at a phone's size, the gallery and the painting screen each left alone for `seconds`,
// then a stroke drawn on the painting screen for as long (one finger circling over the picture,
// a move every 16 ms). For each: frames presented a second (the app's own count,
// Module._vel_web_presented, which a page.evaluate does not change) and CPU seconds a second of
// Chromium's renderer processes (the page: its script, the wasm, SwiftShader's WebGL) and of
// its GPU process (compositing), from /proc.
//
//   web/test/run.sh build-web --bench-idle [seconds, default 10]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const b = require('../web/test/browser');

const phone = { name: 'phone', width: 412, height: 915, dpr: 2.625 };
const kPicture = 'Canvas/ArtsMenu/Packages/Free/Scroll View/Viewport/Content/first01ball/Frame';
const kBrush = 'Canvas/BottomBar/ToolsMenu/Scroll View/Viewport/Content/4'; // Tools::Brush
const tick = 100; // USER_HZ

function processes(root) {
  const children = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(d));
    } catch (e) {
      /* gone */
    }
  }
  const out = [];
  const walk = (pid) => {
    out.push(pid);
    for (const c of children.get(pid) || []) walk(c);
  };
  walk(root);
  return out;
}

function kindOf(pid) {
  try {
    const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
    const m = cmd.match(/--type=([a-z-]+)/);
    return m ? m[1] : 'browser';
  } catch (e) {
    return 'gone';
  }
}

function cpu(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      total += (Number(f[11]) + Number(f[12])) / tick;
    } catch (e) {
      /* gone */
    }
  }
  return total;
}

async function visible(dev, p) {
  const o = await b.app.probe(dev, p);
  return o.found && o.active ? o : null;
}

async function measure(dev, root, seconds, during, app = true) {
  const pids = processes(root);
  const renderer = pids.filter((p) => kindOf(p) === 'renderer');
  const gpu = pids.filter((p) => kindOf(p) === 'gpu-process');
  const presented = () => (app ? dev.page.evaluate(() => Module._vel_web_presented()) : 0);
  const f0 = await presented();
  const r0 = cpu(renderer),
    g0 = cpu(gpu),
    t0 = Date.now();
  if (during) await during(seconds);
  else await b.sleep(seconds * 1000);
  const f1 = await presented();
  const r1 = cpu(renderer),
    g1 = cpu(gpu),
    t1 = Date.now();
  const s = (t1 - t0) / 1000;
  return { fps: (f1 - f0) / s, renderer: (r1 - r0) / s, gpu: (g1 - g0) / s };
}

// The app's cases on `dev`; with `full` false only the two screens left alone.
async function runCases(dev, root, url, seconds, rows, prefix, full) {
  await dev.page.goto(url);
  if (!(await b.until(() => b.app.ready(dev.page), 30000, 20))) throw new Error('no first frame');
  await b.until(async () => (await b.app.scene(dev.page)) === 'ChooseImage', 20000);
  await b.sleep(3000);
  // Before the first touch the page may not play sound (the autoplay rule), so its audio
  // output has not started yet.
  if (full) rows.push([prefix + 'gallery, before any touch', await measure(dev, root, seconds)]);
  const tap = async (p) => {
    const o = await b.until(() => visible(dev, p), 5000);
    if (!o) throw new Error('nothing to tap at ' + p);
    await b.touch.tap(dev, o);
    await b.sleep(700);
  };
  // One year more than offered: the simple level, which has the brush.
  await tap('OverlayCanvas/SelectAgeMenu/Panel/PlusButton');
  await tap('OverlayCanvas/SelectAgeMenu/Panel/OkButton');
  await b.sleep(3000);
  rows.push([prefix + 'gallery, untouched', await measure(dev, root, seconds)]);
  await tap(kPicture);
  await b.until(async () => (await b.app.scene(dev.page)) === 'Paint', 10000);
  await b.sleep(1500);
  if (await visible(dev, 'Canvas/ZoomTutorial')) await tap('Canvas/ZoomTutorial/OkButton');
  await b.sleep(3000);
  rows.push([prefix + 'painting screen, untouched', await measure(dev, root, seconds)]);
  if (!full) return;
  await tap('Canvas/BottomBar/ChooseToolsButton');
  await tap(kBrush);
  await b.sleep(1000);
  const a = await b.app.probe(dev, 'Picture/PointTopLeft');
  const r = await b.app.probe(dev, 'Picture/PointRight');
  const c = await b.app.probe(dev, 'Picture/PointBottom');
  const centre = { x: (a.x + r.x) / 2, y: (a.y + c.y) / 2 };
  const radius = Math.min(r.x - a.x, c.y - a.y) / 5;
  rows.push([
    prefix + 'painting screen, a brush stroke',
    await measure(dev, root, seconds, async (s) => {
      const at = (i) => ({
        x: centre.x + radius * Math.cos(i / 15),
        y: centre.y + radius * Math.sin(i / 15),
      });
      await b.touch.send(dev, 'touchStart', [at(0)]);
      const t0 = Date.now();
      for (let i = 1; Date.now() - t0 < s * 1000; ++i) {
        await b.touch.send(dev, 'touchMove', [at(i)]);
        await b.sleep(16);
      }
      await b.touch.send(dev, 'touchEnd', []);
    }),
  ]);
}

(async () => {
  const opt = b.args(process.argv.slice(2));
  const seconds = Number(opt.seconds || 10);
  const server = await b.serve(opt.build);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velurim-idle-'));
  const browser = await b.launch(opt.chromium, profile);
  const root = browser.process().pid;
  const rows = [];
  try {
    const log = [];
    const dev = await b.openDevice(browser, phone, log);
    // The plain reference: the same browser with an empty page, what any open tab costs.
    await dev.page.goto('about:blank');
    await b.sleep(2000);
    rows.push(['reference: an empty page', await measure(dev, root, seconds, null, false)]);
    await runCases(dev, root, server.url, seconds, rows, '', true);
    if (opt.shot) await b.screenshot(dev, opt.shot); // --shot FILE: the picture after the stroke
    await browser.close();
    // The plain reference in the same run: the loop as it was, every frame drawn
    // (VELURIM_EVERY_FRAME=1 in the program's environment), a fresh profile.
    const browser2 = await b.launch(opt.chromium, profile + '-every');
    try {
      const dev2 = await b.openDevice(browser2, phone, []);
      await dev2.page.evaluateOnNewDocument(() => {
        let module;
        Object.defineProperty(window, 'Module', {
          configurable: true,
          get() {
            return module;
          },
          set(m) {
            m.preRun = [
              () => {
                ENV.VELURIM_EVERY_FRAME = '1';
              },
            ];
            module = m;
          },
        });
      });
      await runCases(
        dev2,
        browser2.process().pid,
        server.url,
        seconds,
        rows,
        'reference (every frame): ',
        false,
      );
    } finally {
      await browser2.close();
    }
  } finally {
    if (browser.isConnected()) await browser.close();
    await server.stop();
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(profile + '-every', { recursive: true, force: true });
  }
  console.log(
    'case'.padEnd(52) +
      'frames/s'.padStart(9) +
      'renderer CPU s/s'.padStart(18) +
      'GPU CPU s/s'.padStart(13),
  );
  for (const [name, m] of rows) {
    console.log(
      name.padEnd(52) +
        m.fps.toFixed(2).padStart(9) +
        m.renderer.toFixed(4).padStart(18) +
        m.gpu.toFixed(4).padStart(13),
    );
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
