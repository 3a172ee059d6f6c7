// The board beside the picture on a wide screen: the fastest clears of a porukaton-board.
// Served by a board (its /api/v1/health answers on this page's own origin), the page shows
// the board's own view (/board) in a frame; with a board named elsewhere (?board=URL, or
// the page's <meta name="porukaton-board">), it reads the tables from that board's API
// (which must allow this page's origin: porukaton-board --allow-origin) and draws them
// itself. Every name and figure goes in as text (textContent), never as markup; nothing
// the board sends is run. The column is shown only where it leaves the picture room
// (window.porukatonBesideWidth, read by web/touch.js), never with the touch controls.
"use strict";
(function () {
  const WIDE = 1360;   // the least window width (CSS pixels) with the board beside the picture
  const COLUMN = 320;  // the board's column
  const GAP = 24;      // between the help and the board
  const PAGE = 10;     // entries a page

  const view = document.getElementById("board-view");
  const state = { base: null, own: false, board: "clear", after: null, next: null, shown: false };

  // The board's address: ?board=URL, else the page's meta; "" is none. http(s) only.
  function namedBoard() {
    const asked = new URLSearchParams(location.search).get("board");
    const meta = document.querySelector('meta[name="porukaton-board"]');
    const address = asked !== null ? asked : (meta ? meta.content : "");
    if (!/^https?:\/\/[^\s]+$/.test(address)) {
      return null;
    }
    return address.replace(/\/+$/, "");
  }

  function wide() {
    return state.base !== null && window.innerWidth >= WIDE && !document.body.classList.contains("touch") &&
      !document.fullscreenElement;
  }

  // How much the board's column takes beside the help (0 when it is not shown).
  window.porukatonBesideWidth = function () {
    return state.shown ? COLUMN + GAP : 0;
  };

  function show() {
    const on = wide();
    view.hidden = !on;
    if (on !== state.shown) {
      state.shown = on;
      if (window.porukatonFit) {
        window.porukatonFit();
      }
    }
  }

  function element(kind, text, className) {
    const made = document.createElement(kind);
    if (text !== undefined) {
      made.textContent = String(text);
    }
    if (className) {
      made.className = className;
    }
    return made;
  }

  async function readJson(url) {
    const answer = await fetch(url, { credentials: "omit", cache: "no-store", redirect: "error" });
    const body = await answer.json();
    if (!answer.ok) {
      throw new Error(typeof body.error === "string" ? body.error : answer.status + " " + answer.statusText);
    }
    return body;
  }

  // An entry's replay opens in this page's theatre (the link's fragment, as a shared run).
  async function addWatch(cell, id) {
    try {
      const run = await readJson(state.base + "/api/v1/runs/" + encodeURIComponent(id));
      if (typeof run.link !== "string" || !/^r1\.[A-Za-z0-9_-]+$/.test(run.link)) {
        return;
      }
      const link = element("a", "▶");
      link.href = location.pathname + location.search + "#" + run.link;
      link.title = "watch / 見る";
      link.addEventListener("click", function (e) {
        e.preventDefault();
        location.assign(link.href);
        location.reload();
      });
      cell.appendChild(link);
    } catch (e) {
      // no link: the entry is listed without one
    }
  }

  async function load() {
    const status = view.querySelector(".status");
    const rows = view.querySelector("tbody");
    status.textContent = "…";
    let page;
    try {
      let url = state.base + "/api/v1/boards/" + state.board + "?limit=" + PAGE;
      if (state.after !== null) {
        url += "&after=" + encodeURIComponent(state.after);
      }
      page = await readJson(url);
      if (!Array.isArray(page.entries)) {
        throw new Error("the board's answer holds no table");
      }
    } catch (e) {
      status.textContent = "The board cannot be read now / ランキングを読めません (" + e.message + ")";
      return;
    }
    rows.replaceChildren();
    for (const entry of page.entries) {
      const row = document.createElement("tr");
      row.appendChild(element("td", Number(entry.rank), "n"));
      row.appendChild(element("td", typeof entry.player === "string" ? entry.player : "?", "player"));
      row.appendChild(element("td", Number(entry.seconds).toFixed(2) + " s", "n"));
      const watch = element("td", undefined, "watch");
      row.appendChild(watch);
      rows.appendChild(row);
      if (typeof entry.id === "string" || typeof entry.id === "number") {
        addWatch(watch, entry.id);
      }
    }
    status.textContent = page.entries.length === 0 ? "No entries yet / まだ記録がありません" : "";
    state.next = typeof page.next === "string" ? page.next : null;
    view.querySelector(".more").disabled = state.next === null;
    view.querySelector(".first").disabled = state.after === null;
    view.dataset.loaded = String(Number(view.dataset.loaded || 0) + 1);
  }

  function choose(board) {
    state.board = board;
    state.after = null;
    for (const button of view.querySelectorAll("nav button")) {
      button.setAttribute("aria-pressed", String(button.dataset.board === board));
    }
    load();
  }

  // The page's own view of a board elsewhere.
  function buildOwnView() {
    view.appendChild(element("h2", "ランキング / Board"));
    const nav = element("nav");
    for (const [board, label] of [["clear", "clear"], ["assisted-clear", "assisted (under 100 %)"]]) {
      const button = element("button", label);
      button.type = "button";
      button.dataset.board = board;
      button.addEventListener("click", function () { choose(board); });
      nav.appendChild(button);
    }
    view.appendChild(nav);
    view.appendChild(element("p", "", "status"));
    const table = element("table");
    const head = element("tr");
    for (const name of ["#", "player / 名前", "time / 時間", ""]) {
      head.appendChild(element("th", name));
    }
    table.appendChild(element("thead")).appendChild(head);
    table.appendChild(element("tbody"));
    view.appendChild(table);
    const pages = element("p", undefined, "pages");
    const first = element("button", "« first", "first");
    first.type = "button";
    first.title = "first page";
    first.addEventListener("click", function () { state.after = null; load(); });
    const more = element("button", "next »", "more");
    more.type = "button";
    more.addEventListener("click", function () {
      if (state.next !== null) {
        state.after = state.next;
        load();
      }
    });
    pages.append(first, " ", more);
    view.appendChild(pages);
    view.appendChild(element("p", state.base, "address"));
    choose("clear");
  }

  // The board's own view, when the board serves this page.
  function buildServersView() {
    const frame = document.createElement("iframe");
    frame.src = "board";
    frame.title = "ランキング / Board";
    view.appendChild(frame);
    view.dataset.loaded = "frame";
  }

  async function servedByBoard() {
    try {
      const health = await fetch("api/v1/health", { credentials: "same-origin", cache: "no-store", redirect: "error" });
      if (!health.ok) {
        return false;
      }
      const body = await health.json();
      return body.ok === true && typeof body.rules === "number";
    } catch (e) {
      return false;
    }
  }

  async function start() {
    if (!view) {
      return;
    }
    const named = namedBoard();
    if (named !== null && named !== location.origin) {
      state.base = named;
      state.own = true;
      buildOwnView();
    } else if (location.protocol.startsWith("http") && (named !== null || await servedByBoard())) {
      state.base = location.origin;
      buildServersView();
    } else {
      return;
    }
    view.dataset.board = state.own ? "own" : "server";
    window.porukatonBoard = state.base;  // for the game's board client
    window.addEventListener("resize", show);
    document.addEventListener("fullscreenchange", show);
    new MutationObserver(show).observe(document.body, { attributes: true, attributeFilter: ["class"] });
    show();
  }
  start();
})();
