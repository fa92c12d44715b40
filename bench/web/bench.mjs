// The web build's measurements: download size, start-up time, frame time, CPU time of the main thread,
// WebAssembly memory and a Lighthouse audit.
//
//   node bench/web/bench.mjs [--runs N] [--no-native] [--only sizes,startup,frames,cpu,memory,lighthouse]
//
// Needs tests/web's packages (cd tests/web && npm ci), the web build (tools/build-web.sh, or
// QUARRO_WEB_DIR) and, for the native frame times, build/release/bench/render_bench and xvfb-run.
import { readdirSync, readFileSync, statSync, existsSync } from "node:fs";
import { execFileSync } from "node:child_process";
import path from "node:path";
import { gzipSync, brotliCompressSync, constants as zlib } from "node:zlib";
import { Serve } from "../../tests/web/support/server.mjs";
import { LaunchBrowser, GamePage, GameUrl } from "../../tests/web/support/browser.mjs";
import { sourceRoot } from "../../tests/web/support/native.mjs";

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const i = argv.indexOf(name);
  return i >= 0 ? argv[i + 1] : fallback;
};
const runs = Number(option("--runs", 5));
const only = new Set(option("--only", "sizes,startup,frames,cpu,memory,lighthouse").split(","));
const webDir = path.resolve(sourceRoot, process.env.QUARRO_WEB_DIR ?? "build/web");

// Every browser started, so that a failed measurement still closes them (and removes their profiles).
const browsers = [];
async function Launch() {
  const browser = await LaunchBrowser();
  browsers.push(browser);
  return browser;
}

const median = (values) => Percentile(values, 0.5);
function Percentile(values, p) {
  if (values.length === 0) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.round(p * (sorted.length - 1))];
}
const ms = (value) => (Number.isFinite(value) ? `${value.toFixed(1)} ms` : "n/a");
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;

// Before any page script: times every animation-frame callback and finds the WebAssembly memory.
function Instrument() {
  // One entry a callback: its time, the interval since the last frame, the canvas's backing size.
  const bench = (window.__bench = { frames: [], memories: [] });
  const request = window.requestAnimationFrame.bind(window);
  let lastStamp = null;
  window.requestAnimationFrame = (callback) =>
    request((stamp) => {
      const interval = lastStamp !== null && stamp !== lastStamp ? stamp - lastStamp : null;
      lastStamp = stamp;
      const start = performance.now();
      callback(stamp);
      const canvas = document.querySelector("canvas");
      bench.frames.push({ work: performance.now() - start, interval, size: canvas ? `${canvas.width}x${canvas.height}` : "" });
    });
  const remember = (value) => {
    for (const item of Object.values(value ?? {}))
      if (item instanceof WebAssembly.Memory && !bench.memories.includes(item)) bench.memories.push(item);
  };
  for (const name of ["instantiate", "instantiateStreaming"]) {
    const original = WebAssembly[name];
    WebAssembly[name] = async function (source, imports) {
      for (const module of Object.values(imports ?? {})) remember(module);
      const result = await original.call(this, source, imports);
      remember((result.instance ?? result).exports);
      return result;
    };
  }
}

function OpenInstrumented(browser, url) {
  return GamePage.Open(browser, url, (page) => page.evaluateOnNewDocument(Instrument));
}

function Sizes() {
  const rows = [];
  const walk = (dir) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const file = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(file);
      else {
        const bytes = readFileSync(file);
        rows.push({
          file: path.relative(webDir, file),
          raw: bytes.length,
          gzip: gzipSync(bytes, { level: 9 }).length,
          brotli: brotliCompressSync(bytes, {
            params: { [zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_SIZE_HINT]: bytes.length },
          }).length,
        });
      }
    }
  };
  walk(webDir);
  rows.sort((a, b) => b.raw - a.raw);
  const total = rows.reduce((t, r) => ({ raw: t.raw + r.raw, gzip: t.gzip + r.gzip, brotli: t.brotli + r.brotli }), {
    raw: 0,
    gzip: 0,
    brotli: 0,
  });
  console.log("\n## Download size (gzip -9, brotli -q 11)\n");
  console.log("| file | bytes | gzip | brotli |\n|---|---|---|---|");
  for (const r of rows) console.log(`| \`${r.file}\` | ${r.raw} | ${r.gzip} | ${r.brotli} |`);
  console.log(`| total | ${kib(total.raw)} | ${kib(total.gzip)} | ${kib(total.brotli)} |`);
}

// One load of the title: navigation to the page's first paint, to the game's first frame, and whether
// the ui dump after that frame has the title screen whole.
async function LoadOnce(game, url) {
  await game.Goto(url);
  const result = await game.WaitForExit();
  await game.NextFrame(); // the paint timing entries arrive after the frame they time
  await game.NextFrame();
  return game.Evaluate((code) => {
    const paint = performance.getEntriesByName("first-paint")[0]?.startTime ?? null;
    const nav = performance.getEntriesByType("navigation")[0];
    const dump = JSON.parse(window.quarro.uiDump ?? "[]");
    const alpha = (p) => dump.find((o) => o.path === p)?.alpha;
    return {
      exitCode: code,
      paint,
      firstFrame: window.quarro.firstFrameAt,
      loaded: nav.loadEventEnd,
      transferred: performance.getEntriesByType("resource").reduce((t, e) => t + e.transferSize, nav.transferSize),
      titleWhole: alpha("Canvas/Start/Logo") === 1 && alpha("Canvas/Start/Hint") === 1,
    };
  }, result.exitCode);
}

async function Startup(server) {
  const url = GameUrl(server.url, { frames: 1, "ui-dump": true });
  const cold = [];
  const warm = [];
  for (let i = 0; i < runs; i++) {
    const browser = await Launch();
    const game = await GamePage.Open(browser, null);
    cold.push(await LoadOnce(game, url));
    warm.push(await LoadOnce(game, url));
    await browser.close();
  }
  console.log(`\n## Start-up in headless Chromium (SwiftShader, 390×844×3), median of ${runs} (min–max)\n`);
  console.log("| cache | first paint | first frame (the title) | load event | bytes over the wire |\n|---|---|---|---|---|");
  for (const [name, list] of [["cold", cold], ["warm", warm]]) {
    const cell = (key) => {
      const values = list.map((r) => r[key]).filter(Number.isFinite);
      return `${ms(median(values))} (${ms(Math.min(...values))}–${ms(Math.max(...values))})`;
    };
    console.log(`| ${name} | ${cell("paint")} | ${cell("firstFrame")} | ${cell("loaded")} | ${kib(median(list.map((r) => r.transferred)))} |`);
  }
  const notWhole = [...cold, ...warm].filter((r) => !r.titleWhole || r.exitCode !== 0).length;
  console.log(`\nThe title screen is whole in the first frame in ${2 * runs - notWhole} of ${2 * runs} loads (ui dump after frame 1).`);
}

// The bot plays the first level in the page, drawn at the phone's size; every frame is timed. The page
// may lower its pixel ratio on a slow device, so the frames are grouped by the canvas's backing size.
async function Frames(server) {
  const browser = await Launch();
  const game = await OpenInstrumented(browser, GameUrl(server.url, { autoplay: true, levels: 1, seed: 7 }));
  const result = await game.WaitForExit(600_000);
  const frames = (await game.Evaluate(() => window.__bench.frames)).slice(60);
  await browser.close();
  const sizes = [...new Set(frames.map((f) => f.size))];
  console.log(`\n## Frame time, the bot playing level 1\n`);
  console.log(`Page: ${result.frames} frames, exit ${result.exitCode}; the first 60 callbacks left out.\n`);
  console.log("| where | frames | frame interval median | p99 | frame work median | p99 |\n|---|---|---|---|---|---|");
  for (const size of sizes) {
    const at = frames.filter((f) => f.size === size);
    const intervals = at.map((f) => f.interval).filter((v) => v !== null);
    const work = at.map((f) => f.work);
    console.log(`| page, SwiftShader, ${size} | ${at.length} | ${ms(median(intervals))} | ${ms(Percentile(intervals, 0.99))} | ${ms(median(work))} | ${ms(Percentile(work, 0.99))} |`);
  }
  if (!argv.includes("--no-native"))
    for (const size of sizes) if (size) NativeFrames(size.split("x").map(Number));
}

// The same level played by the bot in a native window of the page's pixel size (render_bench).
function NativeFrames([width, height]) {
  const bench = path.join(sourceRoot, "build/release/bench/render_bench");
  if (!existsSync(bench)) return console.log(`(no ${bench}: build the release preset for the native row)`);
  const out = execFileSync(
    "xvfb-run",
    ["-a", "-s", `-screen 0 ${width + 64}x${height + 64}x24`, bench, "--benchmark_filter=BM_WindowedBotLevel", "--benchmark_format=json"],
    { env: { ...process.env, QUARRO_BENCH_WINDOW: `${width}x${height}` }, encoding: "utf8", maxBuffer: 64 << 20 },
  );
  const run = JSON.parse(out).benchmarks[0];
  console.log(`| native, ${run.label} | ${run.frames} | — | — | ${ms(run.medianFrameMs)} | ${ms(run.p99FrameMs)} |`);
}

// The main thread's busy time per second of the page (the DevTools protocol's Performance.getMetrics:
// TaskDuration is every task's time, ScriptDuration the JavaScript and WebAssembly in it), and the
// frames the game ran meanwhile.
// Also the CPU time of every process of the browser (the GPU process draws with SwiftShader), from /proc.
function BrowserCpuSeconds(browser) {
  const tick = 100; // USER_HZ
  const stats = readdirSync("/proc")
    .filter((name) => /^\d+$/.test(name))
    .map((pid) => {
      try {
        const fields = readFileSync(`/proc/${pid}/stat`, "utf8").replace(/^.*\) /, "").split(" ");
        return { pid: Number(pid), ppid: Number(fields[1]), cpu: (Number(fields[11]) + Number(fields[12])) / tick };
      } catch {
        return null;
      }
    })
    .filter(Boolean);
  const tree = new Set([browser.process().pid]);
  for (let grew = true; grew; ) {
    grew = false;
    for (const s of stats) if (!tree.has(s.pid) && tree.has(s.ppid)) (tree.add(s.pid), (grew = true));
  }
  return stats.filter((s) => tree.has(s.pid)).reduce((t, s) => t + s.cpu, 0);
}

async function BusyPerSecond(browser, game, seconds) {
  await game.cdp.send("Performance.enable");
  const read = async () => {
    const metrics = Object.fromEntries((await game.cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
    const counts = await game.Evaluate(() => [window.quarro.frames, window.quarro.fullRateFrames ?? 0]);
    return { ...metrics, frames: counts[0], fullRate: counts[1], browser: BrowserCpuSeconds(browser) };
  };
  const before = await read();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const after = await read();
  const span = after.Timestamp - before.Timestamp;
  return {
    task: (after.TaskDuration - before.TaskDuration) / span,
    script: (after.ScriptDuration - before.ScriptDuration) / span,
    frames: (after.frames - before.frames) / span,
    fullRate: (after.fullRate - before.fullRate) / span,
    browser: (after.browser - before.browser) / span,
  };
}

// Hides the page as a phone does when the player switches apps: another tab comes to the front.
export async function HideBehind(browser, game) {
  const other = await browser.newPage();
  await other.bringToFront();
  await game.WaitFor("the page hidden", () => document.visibilityState === "hidden");
  return other;
}

async function Cpu(server) {
  const seconds = 5;
  const rows = [];
  for (let i = 0; i < runs; i++) {
    const browser = await Launch();
    // The title after its entrance (the obstacles settle within about 1.5 s).
    // No frame count: a run with one steps at a fixed rate, every frame, rather than at what moves.
    const title = await GamePage.Open(browser, GameUrl(server.url, {}));
    await title.WaitForFrames(1);
    await new Promise((resolve) => setTimeout(resolve, 3000));
    rows.push({ what: "title screen, still", ...(await BusyPerSecond(browser, title, seconds)) });
    const other = await HideBehind(browser, title);
    await new Promise((resolve) => setTimeout(resolve, 500));
    rows.push({ what: "title screen, tab hidden", ...(await BusyPerSecond(browser, title, seconds)) });
    await other.close();
    await title.page.close();
    const play = await GamePage.Open(browser, GameUrl(server.url, { autoplay: true, levels: 50, seed: 7 }));
    await play.WaitForFrames(60);
    rows.push({ what: "the bot playing", ...(await BusyPerSecond(browser, play, seconds)) });
    await browser.close();
  }
  console.log(`\n## Main-thread time per second of the page (Performance.getMetrics over ${seconds} s), median of ${runs} (min–max)\n`);
  console.log("| screen | main thread busy (TaskDuration) | script (ScriptDuration) | whole browser, % of a core | game frames a second | of them at full rate |\n|---|---|---|---|---|---|");
  for (const what of [...new Set(rows.map((r) => r.what))]) {
    const at = rows.filter((r) => r.what === what);
    const cell = (key, format) => {
      const values = at.map((r) => r[key]);
      return `${format(median(values))} (${format(Math.min(...values))}–${format(Math.max(...values))})`;
    };
    const percent = (v) => `${(v * 100).toFixed(1)} %`;
    const one = (v) => v.toFixed(1);
    console.log(`| ${what} | ${cell("task", percent)} | ${cell("script", percent)} | ${cell("browser", percent)} | ${cell("frames", one)} | ${cell("fullRate", one)} |`);
  }
}

// Lighthouse 11 (its PWA category still audits installability) against Debian's Chromium, on the
// served build: the installability and service-worker audits, and the performance figures.
async function Lighthouse(server) {
  const { default: lighthouse } = await import("../../tests/web/node_modules/lighthouse/core/index.js");
  const browser = await Launch();
  try {
    const port = Number(new URL(browser.wsEndpoint()).port);
    const url = GameUrl(server.url, {});
    // One visit first, so the service worker is there for the audit's own load.
    const first = await GamePage.Open(browser, url);
    await first.WaitForFrames(10);
    await first.page.close();
    const { lhr } = await lighthouse(url, { port, output: "json", logLevel: "error" }, {
      extends: "lighthouse:default",
      settings: { onlyCategories: ["pwa", "performance"], formFactor: "mobile", throttlingMethod: "provided", screenEmulation: { mobile: true, width: 390, height: 844, deviceScaleFactor: 3 } },
    });
    console.log(`\n## Lighthouse ${lhr.lighthouseVersion} (${lhr.environment.hostUserAgent.match(/Chrome\/[\d.]+/)?.[0]}, no throttling)\n`);
    console.log("| audit | result |\n|---|---|");
    for (const id of ["installable-manifest", "service-worker", "themed-omnibox", "maskable-icon", "splash-screen", "viewport"]) {
      const audit = lhr.audits[id];
      if (audit) console.log(`| ${audit.title} (\`${id}\`) | ${audit.score === 1 ? "pass" : `fail: ${audit.explanation ?? audit.displayValue ?? audit.score}`} |`);
    }
    console.log(`| PWA category | ${Math.round((lhr.categories.pwa?.score ?? 0) * 100)} |`);
    console.log(`| performance category | ${Math.round((lhr.categories.performance?.score ?? 0) * 100)} |`);
    for (const id of ["first-contentful-paint", "largest-contentful-paint", "speed-index", "interactive", "total-blocking-time", "max-potential-fid", "cumulative-layout-shift", "total-byte-weight"]) {
      const audit = lhr.audits[id];
      if (audit) console.log(`| ${audit.title} | ${audit.displayValue ?? audit.numericValue} |`);
    }
  } finally {
    await browser.close();
  }
}

async function Memory(server) {
  const browser = await Launch();
  const read = (game) =>
    game.Evaluate(() => ({
      wasm: window.__bench.memories.map((m) => m.buffer.byteLength),
      jsHeap: performance.memory?.usedJSHeapSize,
    }));
  const mib = (bytes) => `${(bytes / 1048576).toFixed(1)} MiB`;
  const line = (memory) =>
    `WebAssembly memory ${memory.wasm.map(mib).join(", ") || "not found"}, JS heap in use ${mib(memory.jsHeap)}`;
  const start = await OpenInstrumented(browser, GameUrl(server.url, { headless: true, frames: 1 }));
  await start.WaitForExit();
  const atStart = await read(start);
  const game = await OpenInstrumented(browser, GameUrl(server.url, { headless: true, autoplay: true, levels: 10, seed: 7 }));
  const result = await game.WaitForExit(600_000);
  const atEnd = await read(game);
  await browser.close();
  const summary = result.output.filter((text) => text.startsWith("{")).pop();
  console.log(`\n## Memory (headless page)\n`);
  console.log(`- after the first frame: ${line(atStart)}`);
  console.log(`- at the end of ten levels (bot, seed 7, exit ${result.exitCode}): ${line(atEnd)}`);
  console.log(`\nSummary: ${summary}`);
}

if (!existsSync(path.join(webDir, "index.html"))) throw new Error(`no web build at ${webDir}`);
console.log(`# Web build measurements, ${new Date().toISOString()}, ${webDir}`);
if (only.has("sizes")) Sizes();
const server = await Serve(webDir);
try {
  if (only.has("startup")) await Startup(server);
  if (only.has("frames")) await Frames(server);
  if (only.has("cpu")) await Cpu(server);
  if (only.has("memory")) await Memory(server);
  if (only.has("lighthouse")) await Lighthouse(server);
} finally {
  await Promise.all(browsers.map((browser) => browser.close().catch(() => {})));
  await server.close();
}
