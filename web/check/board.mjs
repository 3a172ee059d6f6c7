// The page and a board, in Debian's Chromium, headless, everything on 127.0.0.1:
//   1. the browser build's network (fetch) runs the network check (porukaton-net-check
//      built for the web) against a porukaton-board with its SQLite engine and the odd
//      server (tools/net-check/odd_server.py): a ticketed cleared year sent and ranked
//      under a name that is markup, and the service's own cases;
//   2. the page with that board named (?board=URL) shows the tables beside the picture on
//      a wide screen, the name as text, and no board column on a phone or without a board;
//   3. the page served by the board shows the board's own view beside the picture.
// Screenshots of the wide screen, the phone and the page served by the board go to
// PORUKATON_CHECK_OUTPUT (wide.png, phone.png, served.png).
//
//   node board.mjs SITE NET_CHECK_FOLDER BOARD_PROGRAM
//
// Ends with "N passed, N failed"; the exit code is 1 when a check failed.
import { spawn } from "node:child_process";
import http from "node:http";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer, { KnownDevices } from "puppeteer-core";

const [site, netFolder, boardProgram] = process.argv.slice(2);
if (!site || !netFolder || !boardProgram) {
  console.error("usage: node board.mjs SITE NET_CHECK_FOLDER BOARD_PROGRAM");
  process.exit(2);
}
const chromium = process.env.PORUKATON_CHROMIUM || "/usr/bin/chromium";
const shots = process.env.PORUKATON_CHECK_OUTPUT || "";
const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const work = fs.mkdtempSync(path.join(os.tmpdir(), "porukaton-board-check-"));

let passed = 0;
let failed = 0;
function check(ok, what, detail = "") {
  ok ? passed++ : failed++;
  console.log(`${ok ? "ok" : "FAIL"}: ${what}${detail ? " (" + detail + ")" : ""}`);
  return ok;
}
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
async function waitFor(page, test, seconds, arg) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    if (await page.evaluate(test, arg).catch(() => false)) {
      return true;
    }
    await sleep(100);
  }
  return false;
}

// A program whose standard error or output names its address; resolves with the match.
function startServer(program, args, pattern) {
  const child = spawn(program, args, { stdio: ["ignore", "pipe", "pipe"] });
  let seen = "";
  const found = new Promise((resolve, reject) => {
    const look = (data) => {
      seen += data.toString();
      const m = pattern.exec(seen);
      if (m) {
        resolve(m);
      }
    };
    child.stdout.on("data", look);
    child.stderr.on("data", look);
    child.on("exit", (code) => reject(new Error(`${program} ended (${code}): ${seen}`)));
    setTimeout(() => reject(new Error(`${program} did not start: ${seen}`)), 15000);
  });
  return { child, found };
}

// The site on a static server of its own (a host that is not the board).
const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json" };
const staticServer = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
  const file = path.join(site, name === "/" ? "index.html" : name);
  if (!path.resolve(file).startsWith(path.resolve(site)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    response.writeHead(404);
    response.end();
    return;
  }
  response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
  fs.createReadStream(file).pipe(response);
});
await new Promise((done) => staticServer.listen(0, "127.0.0.1", done));
const staticOrigin = `http://127.0.0.1:${staticServer.address().port}`;

// The network check's page, served by the odd server (so that the odd requests are its own
// origin's); its arguments come in the query.
const netSite = path.join(work, "net");
fs.mkdirSync(netSite);
for (const name of ["porukaton-net-check.js", "porukaton-net-check.wasm"]) {
  fs.copyFileSync(path.join(netFolder, name), path.join(netSite, name));
}
fs.writeFileSync(path.join(netSite, "index.html"), `<!DOCTYPE html><meta charset="utf-8"><title>net check</title>
<script>
var Module = { arguments: new URLSearchParams(location.search).get("args").split(" "),
               onExit: function (code) { window.netCheckEnded = code; } };
</script><script src="porukaton-net-check.js"></script>`);
const odd = startServer("python3", [path.join(repo, "tools/net-check/odd_server.py"), "--site", netSite],
                        /odd server on (127\.0\.0\.1:\d+), closed port (\d+)/);
const [, oddAddress, closedPort] = await odd.found;
const oddOrigin = `http://${oddAddress}`;

fs.mkdirSync(path.join(work, "board"));
const board = startServer(boardProgram, ["--listen", "127.0.0.1:0", "--data", path.join(work, "board"),
                                         "--site", site, "--allow-origin", oddOrigin,
                                         "--allow-origin", staticOrigin, "--verifiers", "2", "--quiet"],
                          /listening on (127\.0\.0\.1:\d+)/);
const [, boardAddress] = await board.found;
const boardOrigin = `http://${boardAddress}`;

const browser = await puppeteer.launch({
  executablePath: chromium, headless: true,
  args: ["--no-sandbox", "--disable-gpu", "--autoplay-policy=user-gesture-required",
         "--disable-background-timer-throttling", "--disable-renderer-backgrounding"],
});

// Every page: nothing asked of a host but 127.0.0.1.
const foreign = [];
async function open(url, device) {
  const page = await browser.newPage();
  if (device) {
    await page.emulate(device);
  } else {
    await page.setViewport({ width: 1920, height: 1080 });
  }
  await page.setRequestInterception(true);
  page.on("request", (request) => {
    const where = new URL(request.url());
    const elsewhere = !["data:", "blob:"].includes(where.protocol) && where.hostname !== "127.0.0.1";
    if (elsewhere) {
      foreign.push(request.url());
      request.abort();
    } else {
      request.continue();
    }
  });
  page.on("pageerror", (error) => console.log(`  page error: ${error.message}`));
  await page.goto(url, { waitUntil: "load" });
  return page;
}

const name = "ネット <b>&amp;</b>";
try {
  // ---- 1. the network check on fetch ----------------------------------------------------
  const args = ["--board", boardOrigin, "--odd", oddOrigin, "--closed", closedPort].join(" ");
  const lines = [];
  const netPage = await browser.newPage();
  netPage.on("console", (message) => lines.push(message.text()));
  const netStart = Date.now();
  await netPage.goto(`${oddOrigin}/index.html?args=${encodeURIComponent(args)}`, { waitUntil: "load" });
  const ended = await waitFor(netPage, () => window.netCheckEnded !== undefined, 120);
  const code = ended ? await netPage.evaluate(() => window.netCheckEnded) : null;
  const oks = lines.filter((line) => line.startsWith("ok:"));
  const fails = lines.filter((line) => line.startsWith("FAIL:"));
  for (const line of fails) {
    console.log(`  ${line}`);
  }
  const tally = lines.find((line) => line.startsWith("net-check:")) || "no tally";
  check(ended && code === 0 && fails.length === 0 && oks.length >= 15,
        "the browser's network (fetch) passes the network check against the board and the odd server",
        `${tally}; ${Date.now() - netStart} ms with the page's start`);
  await netPage.close();

  // ---- 2. the page with a board named elsewhere -----------------------------------------
  const wide = await open(`${staticOrigin}/index.html?board=${encodeURIComponent(boardOrigin)}`);
  const listed = await waitFor(wide, () => {
    const view = document.getElementById("board-view");
    return !view.hidden && Number(view.dataset.loaded) >= 1 && view.querySelectorAll("tbody tr").length > 0 &&
      view.querySelector("td.watch a") !== null;
  }, 30);
  const seen = await wide.evaluate(() => {
    const view = document.getElementById("board-view");
    const box = (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; };
    return {
      mode: view.dataset.board,
      players: Array.from(view.querySelectorAll("td.player")).map((td) => td.textContent),
      markup: view.querySelectorAll("b").length,
      view: box(view), canvas: box(document.getElementById("canvas")), side: box(document.getElementById("side")),
      width: window.innerWidth, height: window.innerHeight,
    };
  });
  check(listed && seen.mode === "own" && seen.players.includes(name) && seen.markup === 0,
        "a wide screen shows the board's table beside the picture, the name that is markup as text",
        `players ${JSON.stringify(seen.players)}, ${seen.markup} elements made from a name`);
  const apart = (a, b) => a.x + a.w <= b.x || b.x + b.w <= a.x;
  check(apart(seen.view, seen.canvas) && apart(seen.view, seen.side) && seen.view.x + seen.view.w <= seen.width &&
        seen.canvas.w >= 1000,
        "the board's column stands beside the picture and the help, in the window",
        `picture ${seen.canvas.w}x${seen.canvas.h} at ${seen.canvas.x}, help at ${seen.side.x}, board at ${seen.view.x}`);
  const game = await waitFor(wide, () => window.Module && Module.porukaton && Module.porukaton.passes > 30, 60);
  check(game, "the game runs its title beside the board");
  if (shots) {
    fs.mkdirSync(shots, { recursive: true });
    await wide.screenshot({ path: path.join(shots, "wide.png") });
  }
  // The watch link opens the entry's replay in the page's theatre.
  const href = await wide.evaluate(() => document.querySelector("#board-view td.watch a").getAttribute("href"));
  check(/#r1\.[A-Za-z0-9_-]+$/.test(href), "each entry has a link that opens its run in the theatre", href.slice(0, 60));
  await wide.close();

  const phone = await open(`${staticOrigin}/index.html?board=${encodeURIComponent(boardOrigin)}`,
                           KnownDevices["Pixel 5"]);
  await waitFor(phone, () => window.Module && Module.porukaton && Module.porukaton.passes > 30, 60);
  await sleep(500);
  const small = await phone.evaluate(() => ({ hidden: document.getElementById("board-view").hidden,
                                                canvas: document.getElementById("canvas").style.width,
                                                width: window.innerWidth }));
  check(small.hidden, "a phone shows no board column: the picture keeps the screen",
        `canvas ${small.canvas} in a ${small.width} px wide screen`);
  if (shots) {
    await phone.screenshot({ path: path.join(shots, "phone.png") });
  }
  await phone.close();

  const plain = await open(`${staticOrigin}/index.html`);
  await sleep(1500);
  const none = await plain.evaluate(() => ({ hidden: document.getElementById("board-view").hidden,
                                               width: document.getElementById("canvas").style.width }));
  check(none.hidden && none.width === "1280px", "without a board the page is as before (no column; 2x at 1920 x 1080)",
        `canvas ${none.width}`);
  await plain.close();

  // ---- 3. the page served by the board ----------------------------------------------------
  const served = await open(`${boardOrigin}/index.html`);
  const framed = await waitFor(served, () => {
    const view = document.getElementById("board-view");
    const frame = view.querySelector("iframe");
    return !view.hidden && view.dataset.board === "server" && frame && frame.contentDocument &&
      frame.contentDocument.querySelectorAll("#entries tr").length > 0;
  }, 30);
  const inFrame = framed ? await served.evaluate(() => {
    const doc = document.querySelector("#board-view iframe").contentDocument;
    return { players: Array.from(doc.querySelectorAll("#entries tr td:nth-child(2)")).map((td) => td.textContent),
             markup: doc.querySelectorAll("#entries b").length };
  }) : { players: [], markup: -1 };
  check(framed && inFrame.players.includes(name) && inFrame.markup === 0,
        "served by the board, the page shows the board's own view beside the picture, the name as text",
        JSON.stringify(inFrame.players));
  await waitFor(served, () => window.Module && Module.porukaton && Module.porukaton.passes > 30, 60);
  await sleep(1000);
  if (shots) {
    await served.screenshot({ path: path.join(shots, "served.png") });
  }
  await served.close();
  check(foreign.length === 0, "nothing was asked of any host but 127.0.0.1", foreign.slice(0, 3).join(", "));
} catch (error) {
  check(false, "the board checks ran to their end", error.stack);
} finally {
  await browser.close();
  staticServer.close();
  for (const server of [odd, board]) {
    server.child.kill();
  }
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
