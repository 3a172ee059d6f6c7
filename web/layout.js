// Where the page puts the picture and the touch controls, as plain arithmetic on the
// screen's size: web/touch.js applies it, web/check/layout.test.mjs checks it under Node.
"use strict";
(function (exports) {
  const WIDTH = 640;
  const HEIGHT = 480;
  const MARGIN = 12;   // from the screen's usable edge to a control
  const GAP = 8;       // the least room between two controls
  const BAR = 200;     // the controls' band below the picture in portrait
  const COLUMN = 165;  // the least column of controls beside the picture in landscape
  const SHOT = 84;
  const CANCEL = 60;
  const PAUSE = 48;
  const STICK = 150;

  // The picture's size in CSS pixels for a width in device pixels.
  function sized(deviceWidth, dpr) {
    return { width: deviceWidth / dpr, height: deviceWidth * 3 / 4 / dpr };
  }

  // The largest size that fits, in whole device pixels: a multiple of four device
  // pixels wide, so that the height (3/4 of it) is whole too; at least 4 x 3.
  function filled(device) {
    return Math.max(4, Math.floor(WIDTH * device / 4) * 4);
  }

  // The picture's size in CSS pixels in a room of the given size. Where a whole
  // enlargement fits, the largest one (counted in device pixels, so a screen of
  // two device pixels to the CSS pixel can show 1.5 times); otherwise the largest
  // size that fits, in whole device pixels. Never nothing: at least 4 x 3 device pixels.
  function pictureSize(roomWidth, roomHeight, ratio) {
    const dpr = ratio > 0 ? ratio : 1;
    const fits = Math.max(0, Math.min(roomWidth / WIDTH, roomHeight / HEIGHT));
    const device = fits * dpr;
    const whole = Math.floor(device);
    const wholeFits = whole >= 1 && (fits >= 1 || whole / device >= 0.9);
    return sized(wholeFits ? WIDTH * whole : filled(device), dpr);
  }

  // A desktop's window: the largest whole enlargement (in device pixels) unless it
  // would leave more than a third of the room unused along the room's tighter side
  // (a 1080p browser window, whose 2x needs 976 pixels of height, would otherwise show
  // 1x); then the largest size that fits (`fill` "smooth"). Crisp pixels either way.
  function desktopPictureSize(roomWidth, roomHeight, ratio) {
    const dpr = ratio > 0 ? ratio : 1;
    const fits = Math.max(0, Math.min(roomWidth / WIDTH, roomHeight / HEIGHT));
    const device = fits * dpr;
    const whole = Math.floor(device);
    if (whole >= 1 && whole / device >= 2 / 3) {
      return Object.assign(sized(WIDTH * whole, dpr), { fill: "whole" });
    }
    return Object.assign(sized(filled(device), dpr), { fill: "smooth" });
  }

  // The play field inside a picture shown at `picture` (screen x 23 to 397 and y 23
  // to 422 of the game's 640 x 480), and the status board's part below its labels
  // (x 398 on, y 256 on), in page pixels.
  function fieldOf(picture) {
    const sx = picture.width / WIDTH;
    const sy = picture.height / HEIGHT;
    return { x: picture.x + 23 * sx, y: picture.y + 23 * sy, width: 375 * sx, height: 400 * sy };
  }
  function boardFoot(picture) {
    const sx = picture.width / WIDTH;
    const sy = picture.height / HEIGHT;
    return { x: picture.x + 398 * sx, y: picture.y + 256 * sy, width: 242 * sx, height: 224 * sy };
  }

  function circle(cx, cy, d) {
    return { x: cx - d / 2, y: cy - d / 2, width: d, height: d };
  }

  // The whole page. `view` is the viewport {width, height} and its safe-area insets
  // {top, right, bottom, left}; `touch` whether the touch controls are shown;
  // `side` the width the help beside the picture takes on a desktop.
  // Returns the picture's rectangle, the controls' (stick, shot, cancel, pause; null
  // without touch), the mode ("desktop", "portrait", "beside", "over"), whether
  // the controls are drawn translucent over the picture (only ever over the status
  // board, never over the play field) and, on a desktop, the fill ("whole", "smooth").
  function layoutPage(view, ratio, touch, side) {
    const inset = Object.assign({ top: 0, right: 0, bottom: 0, left: 0 }, view.insets || {});
    const left = inset.left;
    const top = inset.top;
    const width = Math.max(0, view.width - inset.left - inset.right);
    const height = Math.max(0, view.height - inset.top - inset.bottom);
    const dpr = ratio > 0 ? ratio : 1;
    const snap = (v) => Math.round(v * dpr) / dpr;  // on a whole device pixel
    const centred = (size, x0, y0, w, h) => ({
      x: snap(x0 + (w - size.width) / 2), y: snap(y0 + (h - size.height) / 2),
      width: size.width, height: size.height,
    });

    if (!touch) {
      // The desktop: the picture and the help beside it, side by side in the middle.
      const room = Math.max(0, width - (side + 40));
      const size = desktopPictureSize(room, height - 16, ratio);
      const total = size.width + (side > 0 ? side + 24 : 0);
      return { mode: "desktop", over: false, controls: null, fill: size.fill,
               picture: { x: left + Math.max(0, (width - total) / 2), y: top + (height - size.height) / 2,
                          width: size.width, height: size.height } };
    }

    if (height >= width) {
      // Portrait: the picture above, the controls in a band at the bottom.
      const size = pictureSize(width, height - BAR, ratio);
      const bar = top + height - BAR;
      const stick = Math.min(STICK, width * 0.44);
      const shot = circle(left + width - MARGIN - SHOT / 2, bar + BAR / 2 + 24, SHOT);
      return {
        mode: "portrait", over: false,
        picture: centred(size, left, top, width, height - BAR),
        controls: {
          stick: circle(left + MARGIN + stick / 2, bar + BAR / 2 + 8, stick),
          shot: shot,
          cancel: circle(shot.x + SHOT / 2 - 60, shot.y + SHOT / 2 - 58, CANCEL),
          pause: { x: left + width - MARGIN - PAUSE, y: bar + GAP, width: PAUSE, height: PAUSE },
        },
      };
    }

    // Landscape: a column of controls at each side of the picture where the picture
    // keeps most of its size so (the columns take what the picture leaves, at least
    // COLUMN). Otherwise the stick and the pause button keep a column of their own at
    // the left, the picture takes the rest, at the right, and the shot and cancel
    // buttons lie translucent over the status board below its labels: never over the
    // play field.
    const whole = pictureSize(width, height, ratio);
    const beside = pictureSize(width - 2 * COLUMN, height, ratio);
    if (beside.width >= 0.6 * whole.width) {
      const column = (width - beside.width) / 2;
      const stick = Math.min(STICK, height * 0.45, column - 2 * MARGIN);
      const low = top + height * 0.62;
      const shot = circle(left + width - column / 2 + 10, Math.min(low, top + height - MARGIN - SHOT / 2 - 76), SHOT);
      return {
        mode: "beside", over: false,
        picture: centred(beside, left, top, width, height),
        controls: {
          stick: circle(left + column / 2, Math.min(low, top + height - MARGIN - stick / 2), stick),
          shot: shot,
          cancel: circle(shot.x + SHOT / 2 - 48, shot.y + SHOT / 2 + 72, CANCEL),
          pause: { x: left + width - MARGIN - PAUSE, y: top + MARGIN, width: PAUSE, height: PAUSE },
        },
      };
    }
    const size = pictureSize(width - COLUMN, height, ratio);
    const picture = centred(size, left + width - size.width, top, size.width, height);
    const column = picture.x - left;
    const stick = Math.min(STICK, height * 0.45, column - 2 * MARGIN);
    const foot = boardFoot(picture);
    const right = Math.min(foot.x + foot.width, left + width - MARGIN);
    const bottom = Math.min(foot.y + foot.height, top + height - MARGIN);
    const shot = circle(right - SHOT / 2, bottom - SHOT / 2, SHOT);
    return {
      mode: "over", over: true,
      picture: picture,
      controls: {
        stick: circle(left + column / 2, Math.min(top + height * 0.62, top + height - MARGIN - stick / 2), stick),
        shot: shot,
        cancel: circle(foot.x + GAP / 2 + CANCEL / 2, foot.y + CANCEL / 2, CANCEL),
        pause: { x: left + MARGIN, y: top + MARGIN, width: PAUSE, height: PAUSE },
      },
    };
  }

  exports.pictureSize = pictureSize;
  exports.desktopPictureSize = desktopPictureSize;
  exports.fieldOf = fieldOf;
  exports.layoutPage = layoutPage;
  exports.GAP = GAP;
})(typeof module !== "undefined" && module.exports ? module.exports : (window.PorukatonLayout = {}));
