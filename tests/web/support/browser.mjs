// Starts the system Chromium headless on SwiftShader as a phone, and drives the game's page in it.
import { mkdtempSync, rmSync, accessSync, constants } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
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
    "--autoplay-policy=user-gesture-required",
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

  static async Open(browser, url) {
    const page = await browser.newPage();
    await page.setViewport(phone);
    const game = new GamePage(page);
    await game.Goto(url);
    return game;
  }

  async Goto(url) {
    await this.page.goto(url, { waitUntil: "load" });
  }

  async Reload() {
    await this.page.reload({ waitUntil: "load" });
  }

  // Waits until the game's state object exists and has run at least `frames` frames.
  async WaitForFrames(frames, timeout = 60_000) {
    await this.page.waitForFunction((n) => window.quarro && window.quarro.frames >= n, { timeout, polling: 50 }, frames);
  }

  // Waits for the run to end and returns what it left in window.quarro.
  async WaitForExit(timeout = 120_000) {
    await this.page.waitForFunction(() => window.quarro && window.quarro.exitCode !== null, {
      timeout,
      polling: 100,
    });
    return this.Result();
  }

  async Result() {
    return this.page.evaluate(() => ({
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
    const rect = await this.page.evaluate(() => {
      const r = document.querySelector("canvas").getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
    const scale = Math.min(rect.width / surface.width, rect.height / surface.height);
    const left = rect.x + (rect.width - surface.width * scale) / 2;
    const top = rect.y + (rect.height - surface.height * scale) / 2;
    return { x: left + x * scale, y: top + y * scale, scale };
  }

  async Touch(type, points) {
    if (!this.cdp) this.cdp = await this.page.createCDPSession();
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

  // A one-finger drag from a surface point by (dx, dy) surface pixels, in `steps` moves, one frame apart.
  async Drag(x, y, dx, dy, steps = 6) {
    const from = await this.SurfaceToPage(x, y);
    await this.Touch("touchStart", [from]);
    for (let i = 1; i <= steps; i++) {
      await this.NextFrame();
      await this.Touch("touchMove", [{ x: from.x + (dx * from.scale * i) / steps, y: from.y + (dy * from.scale * i) / steps }]);
    }
    await this.NextFrame();
    await this.Touch("touchEnd", []);
  }

  async NextFrame() {
    await this.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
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
