// The page's share controls: after a game, and while a replay plays in the theatre,
// "share this run" (a link to this page that holds the whole run in its fragment,
// #r1.…, copied or handed to the system's share sheet) and "download" (the run's replay
// file). A replay file dropped on the page plays in the theatre: the game reads it and
// gives its link, and the page opens that link; a file that is no replay gets a message
// and nothing else happens. The game makes the links and reads the files
// (porukaton_share_run and porukaton_read_dropped_replay in src/main/launch.cpp); what
// it gives back arrives in Module.porukaton through the page's publish hook.
"use strict";
(function () {
  // A link longer than this is not opened: browsers cut addresses near 2 MB.
  const LINK_LIMIT = 1500000;
  // The largest file read (as a replay file is at most 64 MiB for the game).
  const FILE_LIMIT = 64 * 1024 * 1024;
  const DROPPED = "/dropped.replay";

  const style = document.createElement("style");
  style.textContent = `
    #share { display: none; gap: 6px; align-items: center; flex-wrap: wrap; z-index: 5; }
    #share.shown { display: flex; }
    #side #share { margin: 0 0 12px; }
    #share.floating { position: fixed; }
    #share.over { opacity: 0.6; }
    #share button { min-height: 30px; padding: 2px 8px; border-radius: 6px; border: 1px solid #777;
      background: #2c4a3e; color: #f0f0e4; font: 12px sans-serif; touch-action: manipulation; cursor: pointer; }
    #share.floating button { min-height: 44px; min-width: 44px; }
    #share-note { position: fixed; left: 50%; bottom: 12px; transform: translateX(-50%); z-index: 6;
      max-width: min(90vw, 640px); padding: 8px 14px; border-radius: 8px; background: rgba(20, 20, 20, 0.92);
      border: 1px solid #888; color: #f0f0e4; font: 13px sans-serif; line-height: 1.5; display: none;
      user-select: text; -webkit-user-select: text; word-break: break-all; }
    #share-note.error { border-color: #d77; }
  `;
  document.head.appendChild(style);

  const bar = document.createElement("div");
  bar.id = "share";
  bar.innerHTML = '<button type="button" id="share-link" title="share this run / この記録を共有">' +
    "共有 / Share</button>" +
    '<button type="button" id="share-file" title="download the replay / リプレイを保存">' +
    "保存 / Download</button>";
  const note = document.createElement("div");
  note.id = "share-note";
  note.setAttribute("role", "status");

  let noteTimer = 0;
  function say(text, error) {
    note.textContent = text;
    note.classList.toggle("error", !!error);
    note.style.display = "block";
    clearTimeout(noteTimer);
    noteTimer = setTimeout(() => { note.style.display = "none"; }, error ? 10000 : 4000);
  }

  const state = () => (window.Module && Module.porukaton) || {};
  const exported = (name) => (window.Module && typeof Module["_" + name] === "function" ? Module["_" + name] : null);
  const canvas = () => document.getElementById("canvas");

  // The run on the page, as the game gives it: its link and replay file, or null.
  function currentRun() {
    const share = exported("porukaton_share_run");
    if (!share) {
      return null;
    }
    share();
    const s = state();
    return s.shareLink ? { link: s.shareLink, file: s.replayFile, name: s.replayName } : null;
  }

  function shareLink() {
    const run = currentRun();
    if (!run) {
      say("共有できる記録がありません。 / There is no run to share.", true);
      return;
    }
    const url = location.href.split("#")[0] + "#" + run.link;
    window.porukatonShared = url;  // for the page's checks
    const copied = () => say("リンクをコピーしました（" + url.length + " 文字）。 / The link is copied (" +
                             url.length + " characters).");
    const shown = () => say("このリンクをコピーしてください / Copy this link: " + url);
    if (navigator.share) {
      navigator.share({ title: "ポルカトン！！", url: url }).catch((error) => {
        if (error && error.name !== "AbortError") { shown(); }
      });
    } else if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(url).then(copied, shown);
    } else {
      shown();
    }
    refocus();
  }

  function downloadFile() {
    const run = currentRun();
    if (!run) {
      say("保存できる記録がありません。 / There is no run to download.", true);
      return;
    }
    const url = URL.createObjectURL(new Blob([run.file], { type: "application/octet-stream" }));
    const a = document.createElement("a");
    a.href = url;
    a.download = run.name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
    refocus();
  }

  function refocus() {
    const c = canvas();
    if (c) { c.focus(); }
  }

  // A file dropped anywhere on the page: never opened by the browser in the page's place.
  function fileError(name, reason) {
    say("「" + name + "」はリプレイとして再生できません。 / The file " + name +
        " is not a replay the game can play: " + reason, true);
  }

  function playDropped(file) {
    if (file.size > FILE_LIMIT) {
      fileError(file.name, "it is too large (" + file.size + " bytes)");
      return;
    }
    const read = exported("porukaton_read_dropped_replay");
    if (!read || typeof FS === "undefined") {
      say("ゲームの読み込み中です。もう一度どうぞ。 / The game is still loading; drop the file again.", true);
      return;
    }
    file.arrayBuffer().then((data) => {
      const s = state();
      delete s.droppedLink;
      delete s.droppedError;
      FS.writeFile(DROPPED, new Uint8Array(data));
      read();
      FS.unlink(DROPPED);
      if (s.droppedError) {
        fileError(file.name, s.droppedError.replace(DROPPED + ": ", ""));
      } else if (!s.droppedLink || s.droppedLink.length > LINK_LIMIT) {
        fileError(file.name, "it is too long to play on this page");
      } else {
        // The page opens again with the run in its address: the theatre plays it.
        location.hash = s.droppedLink;
        location.reload();
      }
    }, (error) => fileError(file.name, error.message));
  }

  window.addEventListener("dragover", (e) => {
    e.preventDefault();
    e.dataTransfer.dropEffect = "copy";
  });
  window.addEventListener("drop", (e) => {
    e.preventDefault();
    const files = e.dataTransfer ? e.dataTransfer.files : null;
    if (files && files.length > 0) {
      playDropped(files[0]);
    }
  });

  const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

  // Where the bar goes: on a desktop in the help beside the picture; with the touch
  // controls in the first free place around the picture that no control takes, else
  // translucent over the picture's top corner.
  function place() {
    const side = document.getElementById("side");
    const touch = document.body.classList.contains("touch");
    if (!touch && side) {
      if (bar.parentNode !== side) {
        side.insertBefore(bar, document.getElementById("version"));
      }
      bar.classList.remove("floating", "over");
      bar.style.left = bar.style.top = "";
      return;
    }
    if (bar.parentNode !== document.body) {
      document.body.appendChild(bar);
    }
    bar.classList.add("floating");
    const picture = canvas().getBoundingClientRect();
    const taken = [picture].concat(Array.from(document.querySelectorAll("#touch .control"))
      .map((c) => c.getBoundingClientRect()).filter((r) => r.width > 0));
    const w = bar.offsetWidth;
    const h = bar.offsetHeight;
    const vw = window.innerWidth;
    const vh = window.innerHeight;
    const margin = 8;
    const places = [
      [(vw - w) / 2, picture.top - h - margin],
      [(vw - w) / 2, picture.bottom + margin],
      [vw - w - margin, margin],
      [margin, margin],
      [vw - w - margin, vh - h - margin],
      [margin, vh - h - margin],
    ];
    let chosen = null;
    for (const [x, y] of places) {
      const r = { left: x, top: y, right: x + w, bottom: y + h };
      if (x >= 0 && y >= 0 && r.right <= vw && r.bottom <= vh && !taken.some((t) => overlap(r, t))) {
        chosen = [x, y];
        break;
      }
    }
    bar.classList.toggle("over", chosen === null);
    const [x, y] = chosen || [Math.max(0, picture.right - w - margin), Math.max(0, picture.top + margin)];
    bar.style.left = x + "px";
    bar.style.top = y + "px";
  }

  // Shown once there is a run to share: a game of this run has ended, or a replay plays.
  function watch() {
    const s = state();
    const offered = s.theatre === 1 || s.gamesEnded > 0;
    if (offered !== bar.classList.contains("shown")) {
      bar.classList.toggle("shown", offered);
    }
    if (offered) {
      place();
    }
  }

  function start() {
    document.body.appendChild(note);
    document.body.appendChild(bar);
    bar.querySelector("#share-link").addEventListener("click", shareLink);
    bar.querySelector("#share-file").addEventListener("click", downloadFile);
    setInterval(watch, 500);
  }
  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", start);
  } else {
    start();
  }
})();
