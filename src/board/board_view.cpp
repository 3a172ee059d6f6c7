// The board view: one page, its own script, no library. It reads the tables from the
// API page by page; every name and figure is put in as text (textContent), never as markup.

#include <string>

#include "board/board_site.h"

// The page is a static local, built on the first call and kept until the program ends, so the
// reference stays valid and SiteResponse copies the text into each response body. Its addresses
// are relative: opened as /board, "api/v1/boards/..." resolves to /api/v1/boards/..., and serving
// the page from a deeper path would break both the API calls and the watch links. Style and script
// are inline, as the policy header set in SiteResponse allows; loading anything from another host
// would need that header changed as well.
const std::string& BoardViewPage() {
    // In the script, state.after is the cursor of the page shown (null for the first) and
    // state.next the one the API gave for the following page; null there disables the Next button.
    // choose() clears the cursor because it belongs to one board, and finds the buttons by
    // "board-" plus the board's name. When a fetch fails, load() returns before touching the
    // table, so the old rows stay under the message. Watch links are fetched without waiting, one
    // request per row, and a cell stays empty if its run has no link of the expected form.
    static const std::string page = R"PAGE(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Board</title>
<style>
body { font-family: sans-serif; margin: 2em auto; max-width: 44em; padding: 0 1em; background: #10121a; color: #e8e8f0; }
table { border-collapse: collapse; width: 100%; }
th, td { padding: 0.3em 0.6em; text-align: left; border-bottom: 1px solid #333a4a; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
a { color: #9cc4ff; }
nav button { margin-right: 0.5em; }
button[aria-pressed="true"] { font-weight: bold; }
#status { color: #f0b070; min-height: 1.4em; }
</style>
</head>
<body>
<h1>Fastest clears</h1>
<p>Every entry was played again by the board from its inputs before it was listed.</p>
<nav>
<button id="board-clear" aria-pressed="true">clear</button>
<button id="board-assisted-clear" aria-pressed="false">assisted clear (under 100 %)</button>
</nav>
<p id="status"></p>
<table>
<thead><tr><th>Rank</th><th>Player</th><th>Clear pass</th><th>Seconds</th><th>Date</th><th>Watch</th></tr></thead>
<tbody id="entries"></tbody>
</table>
<p><button id="first">First page</button> <button id="more">Next page</button></p>
<script>
"use strict";
const state = { board: "clear", after: null, next: null };

function cell(row, text, numeric) {
  const td = document.createElement("td");
  td.textContent = String(text);
  if (numeric) td.className = "n";
  row.appendChild(td);
  return td;
}

async function watchLink(id, td) {
  const answer = await fetch("api/v1/runs/" + encodeURIComponent(id));
  if (!answer.ok) return;
  const run = await answer.json();
  if (typeof run.link !== "string" || !/^r1\.[A-Za-z0-9_-]+$/.test(run.link)) return;
  const a = document.createElement("a");
  a.href = "index.html#" + run.link;
  a.target = "_top";  // out of the game page's frame, when it shows this view
  a.textContent = "watch";
  td.appendChild(a);
}

async function load() {
  const status = document.getElementById("status");
  status.textContent = "";
  let url = "api/v1/boards/" + state.board + "?limit=20";
  if (state.after !== null) url += "&after=" + encodeURIComponent(state.after);
  let page;
  try {
    const answer = await fetch(url);
    page = await answer.json();
    if (!answer.ok) throw new Error(page.error || answer.statusText);
  } catch (e) {
    status.textContent = "The board cannot be read now: " + e.message;
    return;
  }
  const body = document.getElementById("entries");
  body.replaceChildren();
  for (const entry of page.entries) {
    const row = document.createElement("tr");
    cell(row, entry.rank, true);
    cell(row, entry.player, false);
    cell(row, entry.clearPass, true);
    cell(row, Number(entry.seconds).toFixed(2), true);
    cell(row, entry.date, false);
    watchLink(entry.id, cell(row, "", false));
    body.appendChild(row);
  }
  if (page.entries.length === 0) status.textContent = "No entries yet.";
  state.next = page.next;
  document.getElementById("more").disabled = page.next === null;
}

function choose(board) {
  state.board = board;
  state.after = null;
  for (const b of ["clear", "assisted-clear"]) {
    document.getElementById("board-" + b).setAttribute("aria-pressed", String(b === board));
  }
  load();
}

document.getElementById("board-clear").addEventListener("click", () => choose("clear"));
document.getElementById("board-assisted-clear").addEventListener("click", () => choose("assisted-clear"));
document.getElementById("first").addEventListener("click", () => { state.after = null; load(); });
document.getElementById("more").addEventListener("click", () => { if (state.next !== null) { state.after = state.next; load(); } });
load();
</script>
</body>
</html>
)PAGE";
    return page;
}
