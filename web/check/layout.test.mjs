// The page's layout (web/layout.js) on phones, tablets and desktops: the picture
// wholly on the screen and crisp, the touch controls large enough, apart, on the
// screen and off the picture where there is room.
//
//   node --test web/check/layout.test.mjs
import test from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const { layoutPage, pictureSize, GAP } = require("../layout.js");

const screens = [
  { name: "320 x 568 phone", width: 320, height: 568, dpr: 2 },
  { name: "small phone, landscape", width: 568, height: 320, dpr: 2 },
  { name: "iPhone SE", width: 375, height: 667, dpr: 2 },
  { name: "iPhone SE, landscape", width: 667, height: 375, dpr: 2 },
  { name: "notched phone", width: 390, height: 844, dpr: 3, insets: { top: 47, bottom: 34 } },
  { name: "notched phone, landscape", width: 844, height: 390, dpr: 3,
    insets: { left: 47, right: 47, bottom: 21 } },
  { name: "Pixel 5", width: 393, height: 851, dpr: 2.75 },
  { name: "large phone, landscape", width: 932, height: 430, dpr: 3 },
  { name: "tablet", width: 768, height: 1024, dpr: 2 },
  { name: "tablet, landscape", width: 1024, height: 768, dpr: 2 },
  { name: "4K screen", width: 3840, height: 2160, dpr: 1 },
];

function usable(s) {
  const i = Object.assign({ top: 0, right: 0, bottom: 0, left: 0 }, s.insets || {});
  return { x: i.left, y: i.top, right: s.width - i.right, bottom: s.height - i.bottom };
}

function inside(box, area) {
  return box.x >= area.x - 1e-6 && box.y >= area.y - 1e-6 && box.x + box.width <= area.right + 1e-6 &&
    box.y + box.height <= area.bottom + 1e-6;
}

function overlaps(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The room between two controls: circles but for the pause button's square.
function apart(a, b, roundA, roundB) {
  const centre = (box) => [box.x + box.width / 2, box.y + box.height / 2];
  if (roundA && roundB) {
    const [ax, ay] = centre(a);
    const [bx, by] = centre(b);
    return Math.hypot(ax - bx, ay - by) - a.width / 2 - b.width / 2;
  }
  const [circle, square] = roundA ? [a, b] : [b, a];
  const [cx, cy] = centre(circle);
  const dx = Math.max(square.x - cx, 0, cx - (square.x + square.width));
  const dy = Math.max(square.y - cy, 0, cy - (square.y + square.height));
  return Math.hypot(dx, dy) - circle.width / 2;
}

for (const s of screens) {
  test(`${s.name}: the picture and the controls fit`, () => {
    const view = { width: s.width, height: s.height, insets: s.insets };
    const page = layoutPage(view, s.dpr, true, 0);
    const area = usable(s);
    assert.ok(inside(page.picture, area), `picture ${JSON.stringify(page.picture)} on the screen`);
    for (const v of [page.picture.x, page.picture.y, page.picture.width, page.picture.height]) {
      assert.ok(Math.abs(v * s.dpr - Math.round(v * s.dpr)) < 1e-6, `${v} CSS px is whole device px`);
    }
    assert.ok(Math.abs(page.picture.width * 3 - page.picture.height * 4) < 1e-6, "4:3");
    const names = ["stick", "shot", "cancel", "pause"];
    for (const name of names) {
      const box = page.controls[name];
      assert.ok(box.width >= 48 && box.height >= 48, `${name} at least 48 px`);
      assert.ok(inside(box, area), `${name} ${JSON.stringify(box)} on the screen`);
      if (!page.over) {
        assert.ok(!overlaps(box, page.picture), `${name} off the picture (${page.mode})`);
      }
    }
    for (let i = 0; i < names.length; i++) {
      for (let j = i + 1; j < names.length; j++) {
        const room = apart(page.controls[names[i]], page.controls[names[j]], names[i] !== "pause",
                           names[j] !== "pause");
        assert.ok(room >= GAP, `${names[i]} and ${names[j]} ${room.toFixed(1)} px apart`);
      }
    }
    if (s.height > s.width) {
      assert.equal(page.mode, "portrait");
      assert.ok(page.picture.width >= 0.8 * (area.right - area.x), "the picture spans the phone's width");
    }
  });
}

test("a whole enlargement where one fits, the largest size that fits otherwise", () => {
  const cases = [
    // room width, height, device pixel ratio -> picture width
    [1280, 800, 1, 640],
    [3840, 2160, 1, 2560],
    [1920, 1080, 1, 1280],
    [1100, 900, 2, 960],  // 1.5 times: three device pixels to each of the picture's
    [375, 500, 2, 374],
    [320, 400, 2, 320],   // one device pixel each way on a two-to-one screen
    [100, 75, 1, 100],
  ];
  for (const [w, h, dpr, width] of cases) {
    assert.equal(pictureSize(w, h, dpr).width, width, `${w} x ${h} at ${dpr}`);
  }
});

test("a desktop keeps the picture beside the help, at a whole enlargement", () => {
  const page = layoutPage({ width: 1280, height: 800 }, 1, false, 230);
  assert.equal(page.mode, "desktop");
  assert.equal(page.controls, null);
  assert.equal(page.picture.width, 640);
  const large = layoutPage({ width: 3840, height: 2160 }, 1, false, 230);
  assert.equal(large.picture.width, 2560);
});
