// Starts the system Chromium headless on SwiftShader as a phone, and drives the game's page in it.
import { mkdtempSync, rmSync, accessSync, constants } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import assert from "node:assert/strict";
import puppeteer from "puppeteer-core";

export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const surface = { width: 540, height: 960 };

// QUARRO_CHROMIUM, else the first chromium on PATH; nothing is ever downloaded.
export function FindChromium() {
  if (process.env.QUARRO_CHROMIUM) return process.env.QUARRO_CHROMIUM;
  for (const dir of (process.env.PATH ?? "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error("no Chromium found: install Debian's chromium (tools/setup.sh) or set QUARRO_CHROMIUM");
}

// A browser with a profile folder of its own (removed at close unless `profile` was given).
export async function LaunchBrowser({ profile } = {}) {
  const userDataDir = profile ?? mkdtempSync(path.join(tmpdir(), "quarro-chromium-"));
  const args = [
    "--headless=new",
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-gpu-sandbox",
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: FindChromium(),
    headless: true,
    args,
    userDataDir,
    env: { ...process.env, TZ: "UTC" },
    defaultViewport: phone,
    protocolTimeout: 120_000,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    if (profile === undefined) rmSync(userDataDir, { recursive: true, force: true });
  };
  return browser;
}

// Builds the page address from the query entries: a value of true gives a bare entry.
export function GameUrl(base, query = {}) {
  const entries = Object.entries(query).map(([key, value]) =>
    value === true ? encodeURIComponent(key) : `${encodeURIComponent(key)}=${encodeURIComponent(value)}`,
  );
  return `${base}index.html${entries.length ? "?" + entries.join("&") : ""}`;
}

// One open game page and what it said on the console.
export class GamePage {
  constructor(page) {
    this.page = page;
    this.consoleErrors = [];
    page.on("console", (message) => {
      if (message.type() !== "error") return;
      const at = message.location()?.url;
      this.consoleErrors.push(at ? `${message.text()} (${at})` : message.text());
    });
    page.on("pageerror", (error) => this.consoleErrors.push(`page error: ${error.message}`));
    page.on("requestfailed", (request) =>
      this.consoleErrors.push(`request failed: ${request.url()} ${request.failure()?.errorText}`),
    );
  }

  // A new phone-sized page; `before` runs on it before the first navigation.
  static async Open(browser, url, before = async () => {}) {
    const page = await browser.newPage();
    await page.setViewport(phone);
    await before(page);
    const game = new GamePage(page);
    game.cdp = await page.createCDPSession();
    if (url) await game.Goto(url);
    return game;
  }

  async Goto(url) {
    await this.page.goto(url, { waitUntil: "load" });
  }

  // Runs fn(...args) in the page and returns its value. Unlike page.evaluate this is no user gesture
  // (puppeteer's evaluate counts as one, which would let the page start its audio).
  async Evaluate(fn, ...args) {
    const { result, exceptionDetails } = await this.cdp.send("Runtime.evaluate", {
      expression: `(${fn})(...${JSON.stringify(args)})`,
      returnByValue: true,
      awaitPromise: true,
      userGesture: false,
    });
    if (exceptionDetails) throw new Error(`in the page: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  }

  // Polls fn(...args) in the page until it is true.
  async WaitFor(what, fn, args = [], timeout = 60_000) {
    const deadline = Date.now() + timeout;
    for (;;) {
      if (await this.Evaluate(fn, ...args).catch(() => false)) return;
      if (Date.now() > deadline) throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  // Waits until the game's state object exists and has run at least `frames` frames.
  async WaitForFrames(frames, timeout = 60_000) {
    await this.WaitFor(`frame ${frames}`, (n) => Boolean(window.quarro) && window.quarro.frames >= n, [frames], timeout);
  }

  // Waits for the run to end and returns what it left in window.quarro.
  async WaitForExit(timeout = 120_000) {
    await this.WaitFor("the run's end", () => Boolean(window.quarro) && window.quarro.exitCode !== null, [], timeout);
    return this.Result();
  }

  async Result() {
    return this.Evaluate(() => ({
      output: [...window.quarro.output],
      errors: [...window.quarro.errors],
      exitCode: window.quarro.exitCode,
      uiDump: window.quarro.uiDump,
      frames: window.quarro.frames,
      clipsStarted: window.quarro.clipsStarted,
      audioState: window.quarro.audioState(),
    }));
  }

  // The CSS pixel position of a point of the 540×960 surface, as the letterboxed canvas shows it.
  async SurfaceToPage(x, y) {
    const rect = await this.Evaluate(() => {
      const r = document.querySelector("canvas").getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
    const scale = Math.min(rect.width / surface.width, rect.height / surface.height);
    const left = rect.x + (rect.width - surface.width * scale) / 2;
    const top = rect.y + (rect.height - surface.height * scale) / 2;
    return { x: left + x * scale, y: top + y * scale, scale };
  }

  async Touch(type, points) {
    await this.cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id ?? 0, radiusX: 1, radiusY: 1, force: 1 })),
    });
  }

  // A one-finger tap at a surface point.
  async Tap(x, y) {
    const at = await this.SurfaceToPage(x, y);
    await this.Touch("touchStart", [at]);
    await this.Touch("touchEnd", []);
  }

  // A one-finger drag from a page point (CSS pixels) through moves of (dx, dy) CSS pixels, one a frame.
  async DragOnPage(from, moves) {
    await this.Touch("touchStart", [from]);
    let at = { ...from };
    for (const [dx, dy] of moves) {
      await this.NextFrame();
      at = { x: at.x + dx, y: at.y + dy };
      await this.Touch("touchMove", [at]);
    }
    await this.NextFrame();
    await this.Touch("touchEnd", []);
  }

  // The smallest whole number of CSS pixels across the canvas that is a whole number of surface
  // pixels, and that number: touch positions reach the game in whole CSS pixels.
  async WholeStep() {
    const width = await this.Evaluate(() => document.querySelector("canvas").getBoundingClientRect().width);
    assert.ok(Number.isInteger(width), `the canvas is ${width} CSS pixels wide`);
    const gcd = (a, b) => (b === 0 ? a : gcd(b, a % b));
    const divisor = gcd(surface.width, width);
    return { css: width / divisor, surface: surface.width / divisor };
  }

  async NextFrame() {
    await this.Evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  }
}

// The summary line: the last output line that reads as a JSON object with a frame count.
export function Summary(output) {
  for (let i = output.length - 1; i >= 0; i--) {
    const line = output[i].trim();
    if (!line.startsWith("{")) continue;
    try {
      const value = JSON.parse(line);
      if (typeof value === "object" && value !== null && "frames" in value) return { line, value };
    } catch {
      // not the summary
    }
  }
  return null;
}

// The trace's event lines, in order.
export function EventLines(output) {
  return output.filter((line) => line.startsWith("event "));
}
