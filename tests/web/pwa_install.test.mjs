// The page as an installed app: its manifest and service worker as Chromium judges them, the game
// starting with the server gone after one visit, and a new build taking the old one's place whole.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { webDir, outputDir, AssertClean, UiObjects } from "./support/fixture.mjs";
import { LaunchBrowser, GamePage, GameUrl } from "./support/browser.mjs";
import { sourceRoot } from "./support/native.mjs";
import { Serve } from "./support/server.mjs";

const title = { frames: 60, "ui-dump": true };
let browser;
let copy;
before(async () => {
  browser = await LaunchBrowser();
  mkdirSync(outputDir, { recursive: true });
  // A copy the tests may stop serving and rebuild.
  copy = mkdtempSync(path.join(tmpdir(), "quarro-page-"));
  cpSync(webDir, copy, { recursive: true });
});
after(async () => {
  await browser?.close();
  if (copy) rmSync(copy, { recursive: true, force: true });
});

// The worker's version of the build in `dir`, from the list it carries.
function WorkerVersion(dir) {
  return /"version": "([0-9a-f]{16})"/.exec(readFileSync(path.join(dir, "sw.js"), "utf8"))[1];
}

// Rewrites the page's worker as the web build's last step does.
function Precache(dir) {
  execFileSync("python3", [path.join(sourceRoot, "tools/web-precache.py"), dir, path.join(sourceRoot, "web/sw.js")]);
}

// Waits until the page's origin has an active worker whose build cache holds `version`.
async function WaitForWorker(game, version) {
  await game.WaitFor(`the worker of build ${version}`, async (name) => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || registration.installing || registration.waiting) return false;
    return registration.active?.state === "activated" && (await caches.keys()).includes(name);
  }, [`quarro-${version}`]);
}

async function BuildCaches(game) {
  return game.Evaluate(async () => (await caches.keys()).filter((name) => /^quarro-[0-9a-f]{16}$/.test(name)).sort());
}

async function TitleShown(game) {
  const result = await game.WaitForExit();
  AssertClean(game, result);
  assert.ok(UiObjects(result.uiDump).has("Canvas/Start"), "the title screen");
}

test("Chromium finds the page installable: its manifest, icons and service worker", { timeout: 120_000 }, async () => {
  const server = await Serve(webDir);
  try {
    const game = await GamePage.Open(browser, GameUrl(server.url, title));
    await WaitForWorker(game, WorkerVersion(webDir));
    const manifest = await game.cdp.send("Page.getAppManifest");
    assert.deepEqual(manifest.errors, [], "manifest errors");
    const parsed = JSON.parse(manifest.data);
    assert.equal(parsed.display, "fullscreen");
    assert.equal(parsed.orientation, "portrait");
    const sky = await game.Evaluate(() => document.querySelector('meta[name="theme-color"]').content);
    assert.equal(parsed.theme_color, sky, "the theme colour is the page's sky");
    assert.equal(parsed.background_color, sky);
    const icons = parsed.icons.map((icon) => `${icon.sizes} ${icon.purpose ?? "any"}`);
    for (const icon of ["192x192 any", "512x512 any", "512x512 maskable"]) assert.ok(icons.includes(icon), icon);
    for (const icon of parsed.icons) {
      const response = await game.Evaluate(async (src) => {
        const r = await fetch(src);
        return { status: r.status, type: r.headers.get("Content-Type") };
      }, icon.src);
      assert.deepEqual(response, { status: 200, type: "image/png" }, icon.src);
    }
    const { installabilityErrors } = await game.cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, [], "installability errors");
    await TitleShown(game);
    await game.page.close();
  } finally {
    await server.close();
  }
});

test("after one visit the game starts with the server stopped", { timeout: 180_000 }, async () => {
  const server = await Serve(copy);
  const game = await GamePage.Open(browser, GameUrl(server.url, title));
  await WaitForWorker(game, WorkerVersion(copy));
  await TitleShown(game);
  await server.close();
  assert.ok(await game.Evaluate(async (url) => fetch(url).then(() => false, () => true), `${server.url}no-such-file`),
    "the server still answers");
  // A new page, as a player opens the game again.
  const offline = await GamePage.Open(browser, GameUrl(server.url, title));
  await TitleShown(offline);
  await offline.page.screenshot({ path: path.join(outputDir, "offline-title.png") });
  await game.page.close();
  await offline.page.close();
});

test("a new build replaces the cached one at the next visit, and no page mixes the two", { timeout: 240_000 }, async (t) => {
  const dir = mkdtempSync(path.join(tmpdir(), "quarro-page-"));
  cpSync(webDir, dir, { recursive: true });
  const server = await Serve(dir);
  const marker = (build) => `<meta name="quarro-build" content="${build}">`;
  const document = () => fetch("index.html").then((r) => r.text());
  const index = readFileSync(path.join(dir, "index.html"), "utf8");
  const Rebuild = (build) => {
    writeFileSync(path.join(dir, "index.html"), index.replace("<head>", `<head>\n${marker(build)}`));
    Precache(dir);
  };
  try {
    Rebuild("A");
    const a = WorkerVersion(dir);
    const game = await GamePage.Open(browser, GameUrl(server.url, title));
    await WaitForWorker(game, a);
    await TitleShown(game);

    await t.test("a server caught between two builds does not replace the cached build", async () => {
      Rebuild("B");
      // The worker's list is of build B, the page's script already of another.
      const pwa = path.join(dir, "pwa.js");
      const script = readFileSync(pwa, "utf8");
      writeFileSync(pwa, script + "\n// changed\n");
      const torn = WorkerVersion(dir);
      await game.Goto(GameUrl(server.url, title));
      await TitleShown(game);
      const outcome = await game.Evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        const found = new Promise((resolve) => registration.addEventListener("updatefound", () => resolve(registration.installing), { once: true }));
        if (!registration.installing) registration.update().catch(() => {});
        const worker = registration.installing ?? (await found);
        while (worker.state !== "redundant" && worker.state !== "activated")
          await new Promise((resolve) => worker.addEventListener("statechange", resolve, { once: true }));
        return worker.state;
      });
      assert.equal(outcome, "redundant", "the torn build's worker");
      assert.ok((await BuildCaches(game)).includes(`quarro-${a}`), "build A is kept");
      assert.ok(!(await BuildCaches(game)).includes(`quarro-${torn}`), "the torn build is not cached");
      writeFileSync(pwa, script);
    });

    await t.test("the next visit installs build B; the page of build A still gets A's files", async () => {
      Rebuild("B");
      const b = WorkerVersion(dir);
      assert.notEqual(b, a);
      await game.Goto(GameUrl(server.url, title));
      assert.ok((await game.Evaluate(document)).includes(marker("A")), "the visit that finds B still runs A");
      await WaitForWorker(game, b);
      assert.ok((await game.Evaluate(document)).includes(marker("A")), "a page of build A is served A's files");
      await TitleShown(game);
    });

    await t.test("the visit after runs build B, and only B is cached", async () => {
      const b = WorkerVersion(dir);
      await game.Goto(GameUrl(server.url, title));
      assert.ok((await game.Evaluate(document)).includes(marker("B")));
      await TitleShown(game);
      await game.WaitFor("build A's cache to go", async (name) => !(await caches.keys()).includes(name), [`quarro-${a}`]);
      assert.deepEqual(await BuildCaches(game), [`quarro-${b}`]);
    });
    await game.page.close();
  } finally {
    await server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
