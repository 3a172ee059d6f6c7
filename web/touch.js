// The page around the picture on every screen: where the picture and the touch
// controls go (web/layout.js), the touch controls themselves, and the taps on the
// pause menu. Every touch point goes to the game as it happens (porukaton_touch_*
// in the kit), which decides what each point holds; the page only draws the controls.
"use strict";
(function () {
  const layout = window.PorukatonLayout;
  const stage = document.getElementById("stage");
  const canvas = document.getElementById("canvas");
  const side = document.getElementById("side");
  const pad = document.getElementById("touch");
  const controls = ["stick", "shot", "cancel", "pause"].map((name) => document.getElementById(name));
  const knob = document.getElementById("knob");
  const probe = document.getElementById("safe");

  // Only once the program has started (Module.porukatonStarted, set by the page): before
  // that the functions may be named but not yet callable.
  const game = (name) => window.Module && Module.porukatonStarted &&
    typeof Module["_porukaton_touch_" + name] === "function" ? Module["_porukaton_touch_" + name] : null;

  // Shown where the device has a touch screen or at the first touch; hidden at a key
  // or a joypad, shown again at the next touch.
  let touchShown = navigator.maxTouchPoints > 0 || window.matchMedia("(pointer: coarse)").matches;

  function insets() {
    const style = getComputedStyle(probe);
    return { top: parseFloat(style.paddingTop) || 0, right: parseFloat(style.paddingRight) || 0,
             bottom: parseFloat(style.paddingBottom) || 0, left: parseFloat(style.paddingLeft) || 0 };
  }

  function place(element, box) {
    element.style.left = box.x + "px";
    element.style.top = box.y + "px";
    element.style.width = box.width + "px";
    element.style.height = box.height + "px";
  }

  // The board's column beside the help, when web/board.js shows one.
  const besideWidth = () => (window.porukatonBesideWidth ? window.porukatonBesideWidth() : 0);

  function fit() {
    document.body.classList.toggle("touch", touchShown);
    const full = document.fullscreenElement === stage;
    const view = { width: window.innerWidth, height: window.innerHeight, insets: full ? {} : insets() };
    const page = layout.layoutPage(view, window.devicePixelRatio || 1, touchShown && !full,
                                   touchShown ? 0 : side.offsetWidth + besideWidth());
    canvas.style.width = page.picture.width + "px";
    canvas.style.height = page.picture.height + "px";
    document.body.dataset.layout = page.mode;
    document.body.dataset.fill = page.fill || "";
    if (page.controls) {
      place(stage, page.picture);
      ["stick", "shot", "cancel", "pause"].forEach((name, i) => place(controls[i], page.controls[name]));
      pad.classList.toggle("over", page.over);
    } else {
      stage.removeAttribute("style");
    }
    tellLayout();
  }

  // The controls' places, as the game hit-tests them, and the picture's, whose width
  // gives the game the page's scale (the pause menu's rows a finger tall): page pixels.
  function tellLayout() {
    const box = game("box");
    if (!box) {
      return;
    }
    controls.forEach((element, i) => {
      const r = element.getBoundingClientRect();
      if (touchShown) {
        box(i, r.left, r.top, r.width, r.height);
      } else {
        box(i, 0, 0, 0, 0);
      }
    });
    const picture = canvas.getBoundingClientRect();
    box(4, picture.left, picture.top, picture.width, picture.height);
  }

  function showTouch(on) {
    if (touchShown !== on) {
      touchShown = on;
      if (!on) {
        const release = game("release_all");
        if (release) { release(); }
      }
      fit();
    }
  }

  // The stick's knob follows the thumb that steers it.
  let stickTouch = null;
  function moveKnob(x, y) {
    const r = controls[0].getBoundingClientRect();
    const radius = r.width / 2;
    let dx = 0;
    let dy = 0;
    if (x !== null) {
      dx = x - (r.left + radius);
      dy = y - (r.top + radius);
      const length = Math.hypot(dx, dy);
      const most = radius * 0.6;
      if (length > most) {
        dx *= most / length;
        dy *= most / length;
      }
    }
    knob.style.transform = `translate(${dx}px, ${dy}px)`;
  }

  function pressedLook() {
    // Each control looks pressed while some touch on it is down.
    const down = new Set();
    for (const t of active.values()) {
      const hit = document.elementFromPoint(t.x, t.y);
      const control = hit && hit.closest ? hit.closest(".control") : null;
      if (control) { down.add(control); }
    }
    controls.forEach((c) => c.classList.toggle("down", down.has(c)));
  }

  const active = new Map();  // touch id -> the point's place
  const PHASE = { touchstart: 0, touchmove: 1, touchend: 2, touchcancel: 2 };

  // Touches the page keeps from the game: while it asks a question (web/guard.js), and
  // the X that it asks about on the title.
  const kept = new Set();
  const asking = () => typeof window.porukatonAsking === "function" && window.porukatonAsking();
  function keptFromGame(t, phase, target) {
    if (phase === 0 && (asking() || (target.closest && target.closest("#cancel") &&
        typeof window.porukatonAsksBeforeCancel === "function" && window.porukatonAsksBeforeCancel()))) {
      kept.add(t.identifier);
    }
    const keep = kept.has(t.identifier);
    if (phase === 2) {
      kept.delete(t.identifier);
    }
    return keep;
  }

  function onTouch(e) {
    showTouch(true);
    const point = game("point");
    const onControls = e.target === canvas || (e.target.closest && e.target.closest("#touch"));
    for (const t of e.changedTouches) {
      const phase = PHASE[e.type];
      if (keptFromGame(t, phase, e.target)) {
        continue;
      }
      if (point) {
        point(phase, t.identifier, t.clientX, t.clientY);
      }
      if (phase === 2) {
        active.delete(t.identifier);
        if (stickTouch === t.identifier) { stickTouch = null; moveKnob(null, null); }
      } else {
        active.set(t.identifier, { x: t.clientX, y: t.clientY });
        if (phase === 0 && (e.target === canvas || (touchMenuOpen() && onPicture(t.clientX, t.clientY)))) {
          tapPicture(t.clientX, t.clientY);
        }
        if (phase === 0 && e.target.closest && e.target.closest("#stick")) {
          stickTouch = t.identifier;
        }
        if (stickTouch === t.identifier) { moveKnob(t.clientX, t.clientY); }
      }
    }
    pressedLook();
    // The page itself never scrolls, zooms or selects under the controls and the picture.
    if (onControls && e.cancelable) {
      e.preventDefault();
    }
  }
  for (const type of ["touchstart", "touchmove", "touchend", "touchcancel"]) {
    document.addEventListener(type, onTouch, { passive: false });
  }

  // While the game's touch menu is open a touch on the picture is its tap, even where a
  // control lies translucent over the picture (a small phone turned); those controls are
  // hidden meanwhile, so that they cover none of its buttons.
  const touchMenuOpen = () => window.Module && Module.porukaton && Module.porukaton.menuTouch === 1 &&
    Module.porukaton.menuRows > 0;
  function onPicture(x, y) {
    const r = canvas.getBoundingClientRect();
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  }
  setInterval(() => {
    const menu = touchMenuOpen() ? "touch" : "";
    if (document.body.dataset.menu !== menu) {
      document.body.dataset.menu = menu;
    }
  }, 50);

  // A tap or a click on the picture goes to the pause menu, in the picture's pixels.
  function tapPicture(x, y) {
    const tap = game("tap");
    const r = canvas.getBoundingClientRect();
    if (tap && r.width > 0) {
      tap((x - r.left) * 640 / r.width, (y - r.top) * 480 / r.height);
    }
  }
  canvas.addEventListener("mousedown", (e) => {
    if (e.button === 0 && !e.sourceCapabilities?.firesTouchEvents) {
      tapPicture(e.clientX, e.clientY);
    }
  });

  // Browsers start sound only at certain gestures: the end of a touch is one.
  function wakeSound() {
    const audio = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === "suspended") {
      audio.resume();
    }
  }
  document.addEventListener("touchend", wakeSound, true);
  document.addEventListener("pointerup", wakeSound, true);

  // A key or a joypad: the player plays without touch.
  window.addEventListener("keydown", (e) => { if (e.isTrusted) { showTouch(false); } });
  window.addEventListener("gamepadconnected", () => showTouch(false));
  // A page that is hidden keeps no touch down.
  document.addEventListener("visibilitychange", () => {
    const release = game("release_all");
    if (release) { release(); }
    active.clear();
    moveKnob(null, null);
    pressedLook();
  });

  window.addEventListener("resize", fit);
  window.addEventListener("orientationchange", fit);
  if (window.visualViewport) {
    window.visualViewport.addEventListener("resize", fit);
  }
  document.addEventListener("fullscreenchange", fit);
  window.porukatonFit = fit;
  fit();
})();
