// How soon the browser build starts on a phone's network: the page served
// gzip-compressed on 127.0.0.1 and loaded, cache cold, in headless Chromium
// emulating a phone, on DevTools' network profiles and a slower processor.
//
//   node bench-load.mjs SITE [RUNS]
//
// For each case it prints the medians over RUNS loads (3 unless given) of: the
// time from the navigation to the title's 10th pass, the bytes that came over the
// network before it (compressed, as sent), the time until every file of the page
// has arrived, and the passes a second on the title and in play afterwards.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer, { KnownDevices, PredefinedNetworkConditions } from "puppeteer-core";
import { pageRules } from "./rules.mjs";

const [site, runsText] = process.argv.slice(2);
if (!site) {
  console.error("usage: node bench-load.mjs SITE [RUNS]");
  process.exit(2);
}
const runs = Number(runsText || 3);
const port = Number(process.env.PORUKATON_BENCH_PORT || 8752);
const chromium = process.env.PORUKATON_CHROMIUM || "/usr/bin/chromium";

const { sceneTitle: SCENE_TITLE, scenePlay: SCENE_PLAY } = pageRules(site);

// The cases: the network profile (none: the machine's own loopback) and how many
// times slower the processor runs.
const cases = [
  { network: null, cpu: 1 },
  { network: "Fast 4G", cpu: 4 },
  { network: "Slow 4G", cpu: 1 },
  { network: "Slow 4G", cpu: 4 },
];

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};

// Every file of the site gzip-compressed once, at the level static hosts use for
// files compressed ahead of time.
const files = new Map();
for (const name of fs.readdirSync(site)) {
  const file = path.join(site, name);
  if (fs.statSync(file).isFile()) {
    files.set("/" + name, zlib.gzipSync(fs.readFileSync(file), { level: 9 }));
  }
}

function serve(request, response) {
  const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
  const body = files.get(name === "/" ? "/index.html" : name);
  if (!body) {
    response.writeHead(404);
    response.end();
    return;
  }
  response.writeHead(200, {
    "Content-Type": types[path.extname(name)] || "application/octet-stream",
    "Content-Encoding": "gzip",
    "Content-Length": body.length,
    "Cache-Control": "no-store",
  });
  response.end(body);
}

// Watches, at every display refresh from the page's first moment, for the title's
// 10th pass and for the last of the page's files; both in ms from the navigation.
function watchInPage(titleScene) {
  window.porukatonBench = { titleAt: -1, allAt: -1 };
  const allHere = () => {
    if (typeof FS === "undefined") {
      return false;
    }
    for (const pack of Module.porukatonLatePacks || []) {
      for (const file of pack.files) {
        if (!FS.analyzePath("/" + file).exists) {
          return false;
        }
      }
    }
    return true;
  };
  const look = () => {
    const b = window.porukatonBench;
    const s = window.Module && window.Module.porukaton;
    if (b.titleAt < 0 && s && s.scene === titleScene && s.passes >= 10) {
      b.titleAt = performance.now();
    }
    if (b.titleAt >= 0 && b.allAt < 0 && allHere()) {
      b.allAt = performance.now();
    }
    if (b.allAt < 0) {
      requestAnimationFrame(look);
    }
  };
  requestAnimationFrame(look);
}

async function passesPerSecond(page, seconds) {
  return page.evaluate(async (ms) => {
    const start = [performance.now(), Module.porukaton.passes];
    await new Promise((done) => setTimeout(done, ms));
    return (Module.porukaton.passes - start[1]) * 1000 / (performance.now() - start[0]);
  }, seconds * 1000);
}

async function waitFor(page, test, seconds, arg) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    if (await page.evaluate(test, arg).catch(() => false)) {
      return true;
    }
    await new Promise((done) => setTimeout(done, 100));
  }
  return false;
}

async function loadOnce(browser, c) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate(KnownDevices["Pixel 5"] || KnownDevices["Pixel 2"]);
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  if (c.network) {
    await page.emulateNetworkConditions(PredefinedNetworkConditions[c.network]);
  }
  await page.emulateCPUThrottling(c.cpu);
  let navigationStart = -1;
  const received = [];  // [monotonic seconds, bytes]
  cdp.on("Network.requestWillBeSent", (e) => {
    if (navigationStart < 0 && e.type === "Document") {
      navigationStart = e.timestamp;
    }
  });
  cdp.on("Network.dataReceived", (e) => received.push([e.timestamp, e.encodedDataLength]));
  await page.evaluateOnNewDocument(watchInPage, SCENE_TITLE);
  await page.goto(`http://127.0.0.1:${port}/index.html`, { waitUntil: "domcontentloaded", timeout: 120000 });
  const arrived = await waitFor(page, () => window.porukatonBench && window.porukatonBench.allAt >= 0, 180);
  const times = await page.evaluate(() => window.porukatonBench);
  let bytes = 0;
  for (const [at, length] of received) {
    if ((at - navigationStart) * 1000 <= times.titleAt) {
      bytes += length;
    }
  }
  let title = NaN;
  let play = NaN;
  if (arrived) {
    title = await passesPerSecond(page, 3);
    await page.keyboard.press("z");
    if (await waitFor(page, (scene) => Module.porukaton.scene === scene, 10, SCENE_PLAY)) {
      await new Promise((done) => setTimeout(done, 1000));
      play = await passesPerSecond(page, 3);
    }
  }
  await context.close();
  return { titleAt: times.titleAt, bytes, allAt: arrived ? times.allAt : NaN, title, play };
}

function median(values) {
  const sorted = values.filter((v) => !Number.isNaN(v)).sort((a, b) => a - b);
  if (sorted.length === 0) {
    return NaN;
  }
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const server = http.createServer(serve);
await new Promise((done) => server.listen(port, "127.0.0.1", done));
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ["--no-sandbox", "--disable-gpu", "--disable-background-timer-throttling",
         "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows"],
});
let total = 0;
for (const buffer of files.values()) {
  total += buffer.length;
}
console.log(`bench-web-load: ${site}, ${files.size} files, ${total} bytes gzipped; medians of ${runs} cold loads`);
console.log("network   cpu  title's 10th pass  bytes before it  all files in  passes/s title  passes/s play");
try {
  for (const c of cases) {
    const results = [];
    for (let i = 0; i < runs; i++) {
      results.push(await loadOnce(browser, c));
    }
    const m = (key) => median(results.map((r) => r[key]));
    console.log(`${(c.network || "none").padEnd(9)} ${(c.cpu + "x").padStart(3)}  ` +
                `${(m("titleAt") / 1000).toFixed(2).padStart(15)} s  ${String(Math.round(m("bytes"))).padStart(15)}  ` +
                `${(m("allAt") / 1000).toFixed(2).padStart(10)} s  ${m("title").toFixed(1).padStart(14)}  ` +
                `${m("play").toFixed(1).padStart(13)}`);
  }
} finally {
  await browser.close();
  server.close();
}
