// The page's layout (web/layout.js) on phones, tablets and desktops: the picture
// wholly on the screen and crisp, the touch controls large enough, apart, on the
// screen, off the picture where there is room and never over the play field; a
// desktop's window used by the picture.
//
//   node --test web/check/layout.test.mjs
import test from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const { layoutPage, pictureSize, desktopPictureSize, fieldOf, GAP } = require("../layout.js");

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
      assert.ok(!overlaps(box, fieldOf(page.picture)), `${name} ${JSON.stringify(box)} off the play field`);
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

test("a desktop keeps the picture beside the help and uses the window", () => {
  const cases = [
    // window width, height, help column -> picture width, fill
    [1280, 800, 230, 1008, "smooth"],   // 1x would leave 37 % of the room's height unused
    [1920, 969, 230, 1268, "smooth"],   // a maximised 1080p browser window: 2x needs 976 px
    [1920, 1080, 230, 1280, "whole"],
    [1366, 657, 230, 640, "whole"],     // 1x leaves a quarter unused
    [900, 600, 230, 628, "smooth"],     // less than 1x: the largest that fits
    [3840, 2160, 230, 2560, "whole"],
  ];
  for (const [w, h, side, width, fill] of cases) {
    const page = layoutPage({ width: w, height: h }, 1, false, side);
    assert.equal(page.mode, "desktop");
    assert.equal(page.controls, null);
    assert.equal(page.picture.width, width, `${w} x ${h}`);
    assert.equal(page.fill, fill, `${w} x ${h}`);
    assert.ok(page.picture.x + page.picture.width + side <= w, `${w} x ${h}: the help beside it`);
    assert.ok(page.picture.y >= 0 && page.picture.y + page.picture.height <= h, `${w} x ${h}: on the screen`);
  }
  const maximised = layoutPage({ width: 1920, height: 969 }, 1, false, 230);
  assert.ok(maximised.picture.width >= 1920 / 2, "at 1920 x 969 at least half the window's width");
});

test("a desktop's whole enlargements leave at most a third of the room unused", () => {
  for (let w = 200; w <= 4000; w += 37) {
    for (const dpr of [1, 1.25, 1.5, 2]) {
      const h = Math.round(w * 0.55);
      const size = desktopPictureSize(w, h, dpr);
      const largest = Math.min(w / 640, h / 480) * 640;
      assert.ok(size.width <= largest + 1e-6, `${w} x ${h} at ${dpr}: fits`);
      assert.ok(size.width >= largest * 2 / 3 - 1e-6 || largest < 4 / dpr, `${w} x ${h} at ${dpr}: uses the room`);
      if (size.fill === "whole") {
        assert.ok(Math.abs(size.width * dpr / 640 - Math.round(size.width * dpr / 640)) < 1e-6,
                  `${w} x ${h} at ${dpr}: a whole step in device pixels`);
      }
    }
  }
});
