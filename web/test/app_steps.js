// What both browser tests (web_test.js and hands.js) do to the app in the same way: an object
// of the scene found, waited for and tapped with a finger, a scene waited for, the picture's
// frame on the page, colours compared. Positions are the page's CSS pixels.
'use strict';
const b = require('./browser');

// Objects of the scenes that both tests use.
const kCard = 'Canvas/ArtsMenu/Packages/Free/Scroll View/Viewport/Content/first01ball/Frame';
const kDialog = 'DialogCanvas/AlertModal';
const kColours = 'Canvas/BottomBar/ColorMenu/Scroll View/Viewport/Content';

function expect(ok, what) {
  if (!ok) throw new Error(what);
}

const near = (a, c, tol = 10) => a.every((v, i) => Math.abs(v - c[i]) <= tol);
const rgb = (c) => '(' + c.join(',') + ')';

// The object at a path when it is there and active, else null.
async function visible(dev, p) {
  const o = await b.app.probe(dev, p);
  return o.found && o.active ? o : null;
}

// A finger's tap on the object's centre, once it is active (within 5 s).
async function tapObject(dev, p) {
  const o = await b.until(() => visible(dev, p), 5000);
  expect(o, 'no active "' + p + '" to tap: ' + JSON.stringify(await b.app.probe(dev, p)));
  await b.touch.tap(dev, o);
  return o;
}

// Waits up to `ms` for the scene, then `settle` ms: a screen's first 0.3 s take no presses (a
// child's next tap comes a moment later). 0 for a test of what a tap in that moment does.
async function waitScene(dev, name, ms, settle = 400) {
  const got = await b.until(async () => (await b.app.scene(dev.page)) === name, ms);
  expect(got, 'scene "' + name + '" not reached (open: "' + (await b.app.scene(dev.page)) + '")');
  if (settle > 0) await b.sleep(settle);
}

// The picture's corners on the page: its top-left corner, width and height.
async function pictureFrame(dev) {
  const a = await b.app.probe(dev, 'Picture/PointTopLeft');
  const r = await b.app.probe(dev, 'Picture/PointRight');
  const c = await b.app.probe(dev, 'Picture/PointBottom');
  expect(a.found && r.found && c.found, "the picture's corners: " + JSON.stringify([a, r, c]));
  return { x: a.x, y: a.y, w: r.x - a.x, h: c.y - a.y };
}
// A point of a frame from u, v in 0..1.
const at = (f, u, v) => ({ x: f.x + f.w * u, y: f.y + f.h * v });

// A point of the picture (1024 x 1285 line-art pixels from its top-left corner) on the page.
async function onPicture(dev, x, y) {
  return at(await pictureFrame(dev), (x + 0.5) / 1024, (y + 0.5) / 1285);
}

module.exports = {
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
  onPicture,
};
