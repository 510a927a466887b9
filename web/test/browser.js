// Shared by the browser test and the look script: the static server (web/serve.py), Debian's
// chromium started headless through puppeteer-core, a page at a device's size with real touch
// input, and the app's probe (platform/web/web_probe.h).
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const repo = path.resolve(__dirname, '..', '..');

function args(argv) {
  const out = {};
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i].startsWith('--')) {
      const next = argv[i + 1];
      out[argv[i].slice(2)] = next && !next.startsWith('--') ? argv[++i] : true;
    }
  }
  return out;
}

// Serves `dir` on localhost, on `port` (0: a free one); resolves to { url, port, stop }, stop()
// resolving once the server is gone.
function serve(dir, port = 0) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [path.join(repo, 'web', 'serve.py'), dir, String(port), '-q'], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    let text = '';
    child.stdout.on('data', (d) => {
      text += d;
      const m = text.match(/^(http:\/\/localhost:\d+\/)/m);
      if (m) {
        resolve({
          url: m[1],
          port: Number(m[1].split(':')[2].replace('/', '')),
          stop: () =>
            new Promise((done) => {
              if (child.exitCode !== null || child.signalCode !== null) return done();
              child.once('exit', () => done());
              child.kill();
            }),
        });
      }
    });
    child.on('exit', (code) => reject(new Error('the server stopped (' + code + ')')));
  });
}

// Debian's chromium, headless, on `profile` (a folder kept between launches, as a phone keeps
// its browser's data). SwiftShader gives it WebGL without a GPU. `extra`: more switches.
function launch(chromium, profile, extra = []) {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: [
      '--no-sandbox',
      '--enable-unsafe-swiftshader',
      '--use-angle=swiftshader',
      '--no-first-run',
      '--no-default-browser-check',
      '--disable-background-networking',
      '--autoplay-policy=user-gesture-required',
      ...extra,
    ],
  });
}

// A page the size of a device, touch on, the console kept in `log`.
async function openDevice(browser, device, log) {
  const page = await browser.newPage();
  await page.setViewport({
    width: device.width,
    height: device.height,
    deviceScaleFactor: device.dpr,
    isMobile: true,
    hasTouch: true,
  });
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  page.on('console', (m) => log.push(m.type() + ': ' + m.text()));
  // A thrown value that is not an Error (the runtime's own 'unwind' when main() hands over to
  // the frame loop) has no message: the value itself is logged.
  page.on('pageerror', (e) =>
    log.push('pageerror: ' + (e && e.message !== undefined ? e.message : String(e))),
  );
  return { page, cdp, dpr: device.dpr };
}

// Asks the program, through ccall, once it is neither loading nor waiting: while a frame waits
// for IndexedDB (a save, suspended by Asyncify) ccall would hand back that frame's result
// instead of this call's, so the question is asked again a moment later.
async function ask(page, fn, argTypes, args) {
  for (let i = 0; i < 200; ++i) {
    const answer = await page.evaluate(
      (fn, argTypes, args) => {
        if (typeof Module === 'undefined' || typeof Asyncify !== 'object' || !Module.calledRun)
          return null;
        if (Asyncify.currData) return null;
        return String(Module.ccall(fn, 'string', argTypes, args));
      },
      fn,
      argTypes,
      args,
    );
    if (answer !== null) return answer;
    await sleep(25);
  }
  throw new Error(
    fn + ': the program did not answer within 5 s (still loading, or a save never ended)',
  );
}

// The app's view of itself, through the exported probe.
const app = {
  async ready(page) {
    return page.evaluate(() => {
      try {
        return Module._vel_web_frames() > 0;
      } catch (e) {
        return false; // not loaded yet
      }
    });
  },
  async scene(page) {
    return page.evaluate(() => {
      try {
        if (!Module.calledRun || Asyncify.currData) return '';
        return Module.ccall('vel_web_scene', 'string', [], []);
      } catch (e) {
        return ''; // not loaded yet
      }
    });
  },
  // The text shown by the Text component at `objectPath` ('' when there is none).
  async text(dev, objectPath) {
    return ask(dev.page, 'vel_web_text', ['string'], [objectPath]);
  },
  // { found, active, x, y, w, h, children } in CSS pixels from the top-left corner.
  async probe(dev, objectPath) {
    const text = await ask(dev.page, 'vel_web_probe', ['string'], [objectPath]);
    const f = text.split(' ').map(Number);
    if (f[0] !== 1) return { found: false, active: false };
    return {
      found: true,
      active: f[1] === 1,
      x: f[2] / dev.dpr,
      y: f[3] / dev.dpr,
      w: f[4] / dev.dpr,
      h: f[5] / dev.dpr,
      children: f[6],
    };
  },
};

// Touch input as a phone's screen sends it (CSS pixels).
const touch = {
  async send(dev, type, points) {
    await dev.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i })),
    });
  },
  async tap(dev, p, holdMs = 60) {
    await this.send(dev, 'touchStart', [p]);
    await sleep(holdMs);
    await this.send(dev, 'touchEnd', []);
    await sleep(120);
  },
  // Two fingers either side of `centre`, from `from` to `to` CSS pixels apart, in `steps`.
  async pinch(dev, centre, from, to, steps = 10) {
    const at = (d) => [
      { x: centre.x - d / 2, y: centre.y, id: 0 },
      { x: centre.x + d / 2, y: centre.y, id: 1 },
    ];
    await this.send(dev, 'touchStart', at(from));
    await sleep(50);
    for (let i = 1; i <= steps; ++i) {
      await this.send(dev, 'touchMove', at(from + ((to - from) * i) / steps));
      await sleep(35);
    }
    await this.send(dev, 'touchEnd', []);
    await sleep(200);
  },
};

function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}

// Polls `fn` until it returns a truthy value or `ms` pass; the value, or null.
async function until(fn, ms, every = 100) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) return null;
    await sleep(every);
  }
}

// A PNG (8-bit RGB or RGBA, not interlaced: what chromium's screenshots are) as
// { width, height, pixel(x, y) -> [r, g, b] }.
function decodePng(buf) {
  let pos = 8,
    width = 0,
    height = 0,
    type = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos),
      kind = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      type = data[9];
      if (data[8] !== 8 || (type !== 2 && type !== 6) || data[12] !== 0)
        throw new Error('unsupported PNG');
    } else if (kind === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3,
    stride = width * bpp;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)],
      src = y * (stride + 1) + 1,
      dst = y * stride;
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? px[dst + i - bpp] : 0,
        b = y > 0 ? px[dst - stride + i] : 0;
      const c = i >= bpp && y > 0 ? px[dst - stride + i - bpp] : 0,
        x = raw[src + i];
      let v;
      if (f === 0) v = x;
      else if (f === 1) v = x + a;
      else if (f === 2) v = x + b;
      else if (f === 3) v = x + ((a + b) >> 1);
      else {
        const p = a + b - c,
          pa = Math.abs(p - a),
          pb = Math.abs(p - b),
          pc = Math.abs(p - c);
        v = x + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
      }
      px[dst + i] = v & 255;
    }
  }
  return {
    width,
    height,
    pixel(x, y) {
      const o = Math.round(y) * stride + Math.round(x) * bpp;
      return [px[o], px[o + 1], px[o + 2]];
    },
  };
}

// A screenshot of the page, saved as `file`, decoded (device pixels).
async function screenshot(dev, file) {
  const buf = Buffer.from(await dev.page.screenshot({ type: 'png' }));
  fs.writeFileSync(file, buf);
  return decodePng(buf);
}

module.exports = {
  args,
  serve,
  launch,
  openDevice,
  app,
  touch,
  sleep,
  until,
  screenshot,
  decodePng,
};
