// Screenshots of the browser build at a phone's and a tablet's size, for a person to look at:
//   NODE_PATH=... node web/test/look.js --build build-web --chromium /usr/bin/chromium --out DIR
// (web/test/run.sh sets NODE_PATH; `bash web/test/run.sh build-web --look` runs this instead of
// the test). Each size: the intro, the gallery after it, then a picture on the painting screen.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const b = require('./browser');

const devices = [
  { name: 'phone', width: 412, height: 915, dpr: 2.625 },
  { name: 'tablet', width: 768, height: 1024, dpr: 2 },
];

(async () => {
  const opt = b.args(process.argv.slice(2));
  fs.mkdirSync(opt.out, { recursive: true });
  const server = await b.serve(opt.build);
  try {
    for (const device of devices) {
      const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velurim-look-'));
      const browser = await b.launch(opt.chromium, profile);
      const log = [];
      const dev = await b.openDevice(browser, device, log);
      const t0 = Date.now();
      await dev.page.goto(server.url);
      await b.until(() => b.app.ready(dev.page), 30000);
      console.log(device.name + ': first frame after ' + (Date.now() - t0) + ' ms');
      await b.screenshot(dev, path.join(opt.out, device.name + '-intro.png'));
      await b.until(async () => (await b.app.scene(dev.page)) === 'ChooseImage', 20000);
      await b.sleep(800);
      await b.screenshot(dev, path.join(opt.out, device.name + '-gallery.png'));
      // The painting screen: the age question answered as it comes, then the first free picture.
      const tap = async (p) => {
        const o = await b.until(async () => {
          const v = await b.app.probe(dev, p);
          return v.found && v.active ? v : null;
        }, 5000);
        if (!o) throw new Error(device.name + ': nothing to tap at ' + p);
        await b.touch.tap(dev, o);
      };
      await tap('OverlayCanvas/SelectAgeMenu/Panel/OkButton');
      await b.sleep(400);
      await tap('Canvas/ArtsMenu/Packages/Free/Scroll View/Viewport/Content/first01ball/Frame');
      await b.until(async () => (await b.app.scene(dev.page)) === 'Paint', 10000);
      await b.sleep(1000);
      const tutorial = await b.app.probe(dev, 'Canvas/ZoomTutorial/OkButton');
      if (tutorial.found && tutorial.active) {
        await b.touch.tap(dev, tutorial);
        await b.sleep(500);
      }
      await b.screenshot(dev, path.join(opt.out, device.name + '-paint.png'));
      fs.writeFileSync(path.join(opt.out, device.name + '-console.txt'), log.join('\n') + '\n');
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  } finally {
    server.stop();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
