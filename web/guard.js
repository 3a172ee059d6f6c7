// Nothing lost by accident on the page. During a year played live (the play scene, not
// the theatre) closing or reloading the tab asks once (beforeunload), and the year
// holds a history entry of its own, so that Back asks before the page is left: the
// game's pause menu opens (the game stands still) and the page asks whether to leave.
// On the title, X (the game's own key to end the program, the touch controls' X, or a
// joypad's cancel button, which the game holds back and counts on Module.porukaton.padAsksQuit)
// asks once before the game is given it; while the page asks for the joypad, the game reads
// no joypad button, and the joypad answers: cancel again ends, the shot stays. Each question is the page's own box, answered
// by a button, Enter (the answer in bold) or Esc (stay). What the page asks is
// published on document.body.dataset.asking ("back", "quit" or ""), and whether a year
// is guarded on document.body.dataset.guarded ("1" or "").
"use strict";
(function () {
  const SCENE_TITLE = porukatonRules.sceneTitle;  // rules.js: the game's own numbers
  const SCENE_PLAY = porukatonRules.scenePlay;
  const state = () => (window.Module && Module.porukaton) || {};
  const running = () => window.Module && Module.porukatonStarted && !Module.porukatonOver;
  const inYear = () => running() && state().scene === SCENE_PLAY && state().theatre !== 1 &&
    !window.porukatonLeaving;
  const onTitle = () => running() && state().scene === SCENE_TITLE && state().theatre !== 1 &&
    !(state().menuRows > 0);

  const style = document.createElement("style");
  style.textContent = `
    #ask { position: fixed; inset: 0; z-index: 20; display: none; align-items: center; justify-content: center;
      background: rgba(0, 0, 0, 0.45); }
    #ask.shown { display: flex; }
    #ask .box { max-width: min(92vw, 420px); box-sizing: border-box; padding: 14px 16px; border-radius: 10px;
      background: #1c2b25; border: 1px solid #9ab; color: #f0f0e4; font: 14px sans-serif; line-height: 1.5; }
    #ask p { margin: 0 0 12px; }
    #ask .buttons { display: flex; gap: 8px; justify-content: flex-end; flex-wrap: wrap; }
    #ask button { min-height: 44px; min-width: 44px; padding: 4px 14px; border-radius: 8px; border: 1px solid #9ab;
      background: #2c4a3e; color: #f0f0e4; font: 14px sans-serif; cursor: pointer; touch-action: manipulation; }
    #ask button.main { font-weight: bold; background: #4a6e5e; }
  `;
  document.head.appendChild(style);
  const ask = document.createElement("div");
  ask.id = "ask";
  ask.setAttribute("role", "alertdialog");
  let answer = null;  // what the open question does: { yes, no }

  function setAsking(what) {
    document.body.dataset.asking = what;
  }

  function question(what, text, yes, no, yesText, noText) {
    ask.innerHTML = `<div class="box"><p>${text}</p><div class="buttons">` +
      `<button type="button" class="no">${noText}</button>` +
      `<button type="button" class="yes main">${yesText}</button></div></div>`;
    answer = { yes, no };
    ask.querySelector(".yes").addEventListener("click", () => answered(true));
    ask.querySelector(".no").addEventListener("click", () => answered(false));
    ask.classList.add("shown");
    setAsking(what);
  }

  function answered(yes) {
    const chosen = answer;
    answer = null;
    ask.classList.remove("shown");
    setAsking("");
    if (window.Module && typeof Module._porukaton_page_answered === "function" && Module.porukatonStarted) {
      Module._porukaton_page_answered();  // the joypad reads again once released
    }
    const canvas = document.getElementById("canvas");
    if (canvas) {
      canvas.focus();
    }
    if (chosen) {
      (yes ? chosen.yes : chosen.no)();
    }
  }

  // A key given to the game as if pressed (the game reads the keyboard's events).
  let passing = false;
  function pressForGame(key, code, keyCode) {
    const target = document.getElementById("canvas") || window;
    const send = (type) => {
      passing = true;
      target.dispatchEvent(new KeyboardEvent(type, { key, code, keyCode, which: keyCode, bubbles: true,
                                                     cancelable: true }));
      passing = false;
    };
    send("keydown");
    // Held for a few of the game's passes, then let go.
    setTimeout(() => send("keyup"), 120);
  }

  // ---- the tab closed or reloaded during a year -------------------------------------------
  window.addEventListener("beforeunload", (e) => {
    if (inYear()) {
      e.preventDefault();
      e.returnValue = "";
    }
  });

  // ---- Back during a year ---------------------------------------------------------------------
  // The year's own history entry: pushed when a year starts, taken back when it ends.
  let guarded = false;
  let unwinding = false;
  function watchYear() {
    const now = inYear();
    if (now && !guarded) {
      guarded = true;
      history.pushState({ porukatonYear: true }, "");
    } else if (!now && guarded && !answer) {
      guarded = false;
      if (history.state && history.state.porukatonYear && !window.porukatonLeaving) {
        unwinding = true;
        history.back();
      }
    }
    document.body.dataset.guarded = guarded ? "1" : "";
  }

  // Past the year's entry and the page's own: the page before this one.
  function leave() {
    window.porukatonLeaving = true;
    guarded = false;
    history.go(-2);
  }

  window.addEventListener("popstate", () => {
    if (unwinding) {
      unwinding = false;
      return;
    }
    if (!guarded) {
      return;
    }
    if (!inYear()) {
      guarded = false;
      history.back();
      return;
    }
    // The year stands still in the pause menu while the page asks.
    history.pushState({ porukatonYear: true }, "");
    if (!(state().menuRows > 0)) {
      pressForGame("Escape", "Escape", 27);
    }
    question("back", "このページを離れますか？ プレイ中の1年は終わります（リプレイは残ります）。<br>" +
             "Leave the page? The year in play ends (its replay is kept).",
             leave, () => {}, "離れる / Leave", "続ける / Stay");
  });

  // ---- X on the title -----------------------------------------------------------------------
  function askQuit(byPad) {
    question("quit", "ゲームを終了しますか？<br>End the game?" +
             (byPad ? "<br>パッド：B 終了・A 戻る / Pad: B ends, A stays" : ""),
             () => pressForGame("x", "KeyX", 88), () => {}, "終了 / End", "タイトルに戻る / Stay");
  }

  let swallowX = false;
  window.addEventListener("keydown", (e) => {
    if (passing) {
      return;
    }
    if (answer) {
      // The open question takes the keys; the game sees none of them.
      e.preventDefault();
      e.stopImmediatePropagation();
      if (!e.repeat && (e.key === "Enter" || e.key === "x" || e.key === "X")) {
        answered(true);
      } else if (!e.repeat && (e.key === "Escape" || e.key === "z" || e.key === "Z")) {
        answered(false);
      }
      return;
    }
    if ((e.key === "x" || e.key === "X") && !e.altKey && !e.ctrlKey && !e.metaKey && onTitle()) {
      e.preventDefault();
      e.stopImmediatePropagation();
      swallowX = true;
      if (!e.repeat) {
        askQuit();
      }
    }
  }, true);
  window.addEventListener("keyup", (e) => {
    if (passing) {
      return;
    }
    if (answer || (swallowX && (e.key === "x" || e.key === "X"))) {
      swallowX = swallowX && !(e.key === "x" || e.key === "X");
      e.preventDefault();
      e.stopImmediatePropagation();
    }
  }, true);

  // The touch controls' X on the title (web/touch.js asks before it gives the game the
  // touch): true when the page asks instead.
  window.porukatonAsking = () => answer !== null;
  window.porukatonAsksBeforeCancel = function () {
    if (answer) {
      return true;
    }
    if (!onTitle()) {
      return false;
    }
    askQuit();
    return true;
  };

  // ---- the joypad's cancel on the title ---------------------------------------------------
  // The game held it back and counted it; the page asks, and the joypad answers: its
  // cancel (the east button, B) again ends the game, its shot (the south button, A) stays.
  let padAsked = 0;
  let padButtons = [true, true];  // down when last seen: an answer is a new press
  function watchPad() {
    const count = state().padAsksQuit || 0;
    if (count !== padAsked) {
      padAsked = count;
      if (!answer && onTitle()) {
        padButtons = [true, true];
        askQuit(true);
      } else if (!answer && window.Module && typeof Module._porukaton_page_answered === "function") {
        Module._porukaton_page_answered();
      }
    }
    if (!answer || document.body.dataset.asking !== "quit") {
      return;
    }
    const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()).filter((p) => p) : [];
    const down = [0, 1].map((b) => pads.some((p) => p.buttons[b] && p.buttons[b].pressed));
    if (down[1] && !padButtons[1]) {
      answered(true);
    } else if (down[0] && !padButtons[0]) {
      answered(false);
    }
    padButtons = down;
  }

  function start() {
    document.body.appendChild(ask);
    setAsking("");
    setInterval(watchYear, 100);
    setInterval(watchPad, 50);
  }
  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", start);
  } else {
    start();
  }
})();
