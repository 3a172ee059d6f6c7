// A shared run explains itself. The page opened from a share link (#r1.…) plays the run
// in the theatre; this says so beside the picture (what kind of year it is and how long,
// as the game tells it: porukaton_describe_shared), lists the theatre's controls for the
// device in hand (keys, a pad or the touch controls) in place of the game's keys, and
// offers "Play it yourself" (a fresh game on this page) and "Race it" (a game with the
// run as its ghost: the same link with ?race, which the page gives the game as --ghost).
// The game's board page opens an entry the same way (window.porukatonOpenRun).
// The notice goes once the player takes the run over. What it shows is published on
// document.body.dataset.shared ("replay", "race" or "") for the page's checks.
"use strict";
(function () {
  const hasLink = /^#r1\.[A-Za-z0-9_-]+$/.test(location.hash);
  const racing = hasLink && new URLSearchParams(location.search).has("race");
  const state = () => (window.Module && Module.porukaton) || {};

  // The page's address for a fresh game ("" link) and for a run's link, watched or raced
  // (?race); the board the page names (?board=) stays named.
  const base = location.pathname;
  function addressOf(link, race) {
    const board = new URLSearchParams(location.search).get("board");
    const query = [board !== null ? "board=" + encodeURIComponent(board) : "", race ? "race" : ""]
      .filter((part) => part).join("&");
    return base + (query ? "?" + query : "") + (link ? "#" + link : "");
  }
  function playYourself() {
    window.porukatonLeaving = true;
    location.assign(addressOf("", false));
  }
  // A run opened on this page by its link: the page starts again on it (in the theatre, or
  // a new game racing it). Only a link's own letters are taken; false for anything else.
  function openRun(link, race) {
    if (typeof link !== "string" || !/^r1\.[A-Za-z0-9_-]+$/.test(link) || link.length >= 4 * 1024 * 1024) {
      return false;
    }
    window.porukatonLeaving = true;
    const address = addressOf(link, race);
    const sameDocument = address.split("#")[0] === location.pathname + location.search;
    location.assign(address);
    if (sameDocument) {
      location.reload();  // only the fragment changed: the page starts again on it
    }
    return true;
  }

  const style = document.createElement("style");
  style.textContent = `
    #shared { box-sizing: border-box; background: #1c2b25; border: 1px solid #5c7a6c; border-radius: 8px;
      padding: 8px 10px; margin: 0 0 12px; color: #f0f0e4; font-size: 13px; line-height: 1.5; }
    #shared h2 { font-size: 15px; margin: 0 0 4px; }
    #shared .kind { margin: 0 0 6px; }
    #shared ul { margin: 0 0 6px; padding: 0; list-style: none; }
    #shared li { margin: 0; }
    #shared .buttons { display: flex; gap: 6px; flex-wrap: wrap; margin: 0 0 6px; }
    #shared button { min-height: 32px; padding: 2px 10px; border-radius: 6px; border: 1px solid #9ab;
      background: #2c4a3e; color: #f0f0e4; font: bold 13px sans-serif; cursor: pointer;
      touch-action: manipulation; }
    #shared .close { display: none; }
    #shared.floating { position: fixed; z-index: 7; max-width: min(94vw, 420px); max-height: 46vh;
      overflow-y: auto; overscroll-behavior: contain; touch-action: pan-y; margin: 0; font-size: 12px;
      line-height: 1.4; background: rgba(28, 43, 37, 0.94); }
    #shared.floating.over { background: rgba(28, 43, 37, 0.8); }
    #shared.floating button { min-height: 44px; min-width: 44px; font-size: 12px; padding: 2px 8px; }
    #shared.floating .close { display: block; float: right; margin: -4px -6px 4px 8px;
      font-size: 16px; padding: 0 10px; }
    body.shared-run #side .game-keys { display: none; }
  `;
  document.head.appendChild(style);

  const box = document.createElement("div");
  box.id = "shared";
  box.setAttribute("role", "status");
  let closed = false;
  let device = "";
  let described = "";

  const time = (passes) => {
    const seconds = Math.round(passes / 60);
    return Math.floor(seconds / 60) + ":" + String(seconds % 60).padStart(2, "0");
  };

  // What kind of year the run holds, as the game tells it.
  function kindText() {
    const s = state();
    const end = s.sharedEnd;
    // The run's length where it goes on past its first year's end.
    const longer = s.sharedPasses > 0 && Math.abs(s.sharedPasses - s.sharedYearPasses) > 5 * 60;
    const length = longer ? "; " + time(s.sharedPasses) + " in all / 全体 " + time(s.sharedPasses) : "";
    if (end === "cleared") {
      return "A replay of a cleared year, cleared in " + time(s.sharedYearPasses) +
        " / 1年をクリアしたリプレイ（" + time(s.sharedYearPasses) + "でクリア）" + length;
    }
    if (end === "game-over") {
      return "A replay of a year that ended short of 48 credits (" + s.sharedCredits + ") / " +
        "単位が48に届かなかった1年のリプレイ（" + s.sharedCredits + "単位）" + length;
    }
    if (end === "past-48") {
      return "A replay of a year that went past 48 credits / 単位が48を越えた1年のリプレイ" + length;
    }
    if (end === "closed") {
      return "A replay of a year left unfinished / 途中で終わった1年のリプレイ" + length;
    }
    return "A replay of a run / リプレイ" + length;
  }

  // The theatre's controls for the device in hand (shell/theatre.h).
  const controls = {
    keys: [
      ["<kbd>Space</kbd> / <kbd>Z</kbd>", "play, pause / 再生・一時停止"],
      ["<kbd>←</kbd> <kbd>→</kbd>", "10 s back, on / 10秒戻る・進む"],
      ["<kbd>↑</kbd> <kbd>↓</kbd> <kbd>1</kbd>–<kbd>6</kbd>", "faster, slower, a speed / 速さ"],
      ["<kbd>[</kbd> <kbd>]</kbd> <kbd>Home</kbd>", "month before, after, the start / 前の月・次の月・最初"],
      ["<kbd>.</kbd>", "one pass while paused / 一時停止中に1コマ"],
      ["<kbd>X</kbd> / <kbd>T</kbd>", "take over from here / ここから自分で遊ぶ"],
      ["<kbd>R</kbd>", "race this run / このリプレイと競走"],
      ["<kbd>B</kbd>", "the bar shown, hidden / バーの表示"],
      ["<kbd>Esc</kbd>", "pause menu / ポーズ・設定"],
    ],
    pad: [
      ["first button (Z)", "play, pause / 再生・一時停止"],
      ["◀ ▶", "10 s back, on / 10秒戻る・進む"],
      ["▲ ▼", "faster, slower / 速く・遅く"],
      ["second button (X)", "take over from here / ここから自分で遊ぶ"],
      ["Start", "pause menu / ポーズ・設定"],
    ],
    touch: [
      ["Z", "play, pause / 再生・一時停止"],
      ["stick ◀ ▶", "10 s back, on / 10秒戻る・進む"],
      ["stick ▲ ▼", "faster, slower / 速く・遅く"],
      ["X", "take over from here / ここから自分で遊ぶ"],
      ["❚❚", "pause menu / ポーズ・設定"],
    ],
  };
  const raceControls = {
    keys: "<kbd>Z</kbd> starts the race; the see-through student is the shared run. / " +
      "<kbd>Z</kbd>で開始。半透明の生徒が共有されたリプレイです。",
    pad: "The first button starts the race; the see-through student is the shared run. / " +
      "ボタン1で開始。半透明の生徒が共有されたリプレイです。",
    touch: "Z starts the race; the see-through student is the shared run. / " +
      "Zで開始。半透明の生徒が共有されたリプレイです。",
  };

  function deviceInHand() {
    if (document.body.classList.contains("touch")) {
      return "touch";
    }
    const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()).filter((p) => p) : [];
    return pads.length > 0 ? "pad" : "keys";
  }

  function render() {
    const heading = racing ? "競走 / A race against a shared run" : "共有されたリプレイ / A shared replay";
    const kind = racing ? raceControls[device] : kindText();
    const list = racing ? "" : "<ul>" + controls[device].map(([what, does]) =>
      `<li>${what}: ${does}</li>`).join("") + "</ul>";
    box.innerHTML = `<button type="button" class="close" title="close / 閉じる">×</button>` +
      `<h2>${heading}</h2><p class="kind">${kind}</p><div class="buttons">` +
      `<button type="button" id="play-yourself">自分で遊ぶ / Play it yourself</button>` +
      (racing ? "" : `<button type="button" id="race-it">競走する / Race it</button>`) + `</div>${list}`;
    box.querySelector("#play-yourself").addEventListener("click", playYourself);
    const race = box.querySelector("#race-it");
    if (race) {
      race.addEventListener("click", () => openRun(location.hash.substring(1), true));
    }
    box.querySelector(".close").addEventListener("click", () => { closed = true; update(); });
    box.dataset.device = device;
  }

  const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

  // On a desktop at the top of the help beside the picture; with the touch controls in
  // the first free place around the picture that no control takes, else over the
  // picture's top (it can be closed).
  function place() {
    const side = document.getElementById("side");
    const touch = document.body.classList.contains("touch");
    if (!touch && side) {
      if (box.parentNode !== side) {
        side.insertBefore(box, side.querySelector("h1").nextSibling);
      }
      box.classList.remove("floating");
      box.style.left = box.style.top = "";
      return;
    }
    if (box.parentNode !== document.body) {
      document.body.appendChild(box);
    }
    box.classList.add("floating");
    // The rooms above and below the picture, between it, the controls and the share bar.
    const picture = document.getElementById("canvas").getBoundingClientRect();
    const others = Array.from(document.querySelectorAll("#touch .control, #share.shown"))
      .map((c) => c.getBoundingClientRect()).filter((r) => r.width > 0);
    const vw = window.innerWidth;
    const vh = window.innerHeight;
    const margin = 8;
    const below = { top: picture.bottom + margin,
                    bottom: Math.min(vh, ...others.filter((r) => r.top >= picture.bottom).map((r) => r.top)) - margin };
    const above = { top: Math.max(0, ...others.filter((r) => r.bottom <= picture.top).map((r) => r.bottom)) + margin,
                    bottom: picture.top - margin };
    const room = [below, above].sort((a, b) => (b.bottom - b.top) - (a.bottom - a.top))[0];
    const w = Math.min(box.scrollWidth, vw - 2 * margin);
    const x = Math.max(margin, (vw - w) / 2);
    if (room.bottom - room.top >= 120) {
      // The notice scrolls within the room if it is taller.
      box.style.maxHeight = (room.bottom - room.top) + "px";
      box.classList.remove("over");
      box.style.left = x + "px";
      box.style.top = (room === below ? room.top : Math.max(room.top, room.bottom - box.offsetHeight)) + "px";
    } else {
      // No room: over the picture's top, translucent, and it can be closed.
      box.style.maxHeight = "";
      box.classList.add("over");
      box.style.left = x + "px";
      box.style.top = Math.max(0, picture.top + margin) + "px";
    }
  }

  let takenOver = false;
  function update() {
    const s = state();
    // Taken over: the run is the player's now, the notice goes.
    if (!racing && s.theatre === 0 && s.passes > 0) {
      takenOver = true;
    }
    // The race under way: the field is the player's.
    if (racing && s.scene === porukatonRules.scenePlay) {
      takenOver = true;
    }
    const shown = !closed && !takenOver && !(window.Module && Module.porukatonOver);
    document.body.classList.toggle("shared-run", shown && !racing);
    document.body.dataset.shared = shown ? (racing ? "race" : "replay") : "";
    if (!shown) {
      box.remove();
      return;
    }
    const now = deviceInHand();
    const kind = racing ? "" : s.sharedEnd;
    if (now !== device || kind !== described || !box.firstChild) {
      device = now;
      described = kind;
      render();
    }
    place();
  }

  // The game describes the run once it has started (its functions are callable then).
  function describe() {
    if (racing || state().sharedEnd !== undefined) {
      return;
    }
    if (window.Module && Module.porukatonStarted && typeof Module._porukaton_describe_shared === "function") {
      Module._porukaton_describe_shared();
    }
  }

  function start() {
    update();
    const tick = () => { describe(); update(); };
    setInterval(tick, 400);
    window.addEventListener("resize", update);
    window.addEventListener("gamepadconnected", update);
    window.addEventListener("keydown", () => setTimeout(update, 0));
    document.addEventListener("touchstart", () => setTimeout(update, 0), { passive: true });
  }
  window.porukatonOpenRun = openRun;
  if (!hasLink) {
    return;
  }
  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", start);
  } else {
    start();
  }
})();
