// The page on a phone's screen with a notch and rounded corners: the game stays inside the safe area.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { Session, AssertClean, outputDir } from "./support/fixture.mjs";
import { phone } from "./support/browser.mjs";

let session;
before(async () => (session = await Session.Start()));
after(async () => session?.Stop());

test("the canvas keeps inside the screen's safe area", { timeout: 120_000 }, async () => {
  const insets = { top: 47, right: 0, bottom: 34, left: 0 };
  const game = await session.Open({ frames: 90 });
  await game.WaitForFrames(10);
  await game.cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
  // The page places the canvas again as the insets change (a phone turned round).
  await game.WaitFor("the canvas below the notch", (top) => document.querySelector("canvas").getBoundingClientRect().top >= top, [insets.top], 10_000);
  const seen = await game.Evaluate(() => window.quarroSafeArea());
  assert.deepEqual(seen, insets, "the page reads the screen's insets");
  const rect = await game.Evaluate(() => {
    const r = document.querySelector("canvas").getBoundingClientRect();
    return { top: r.top, bottom: r.bottom, left: r.left, right: r.right };
  });
  assert.ok(rect.top >= insets.top, `canvas top ${rect.top}`);
  assert.ok(rect.bottom <= phone.height - insets.bottom, `canvas bottom ${rect.bottom}`);
  assert.ok(rect.left >= insets.left && rect.right <= phone.width - insets.right, `canvas ${rect.left}..${rect.right}`);
  // The largest 9:16 box the safe area holds.
  const free = { width: phone.width - insets.left - insets.right, height: phone.height - insets.top - insets.bottom };
  assert.equal(rect.right - rect.left, Math.round(540 * Math.min(free.width / 540, free.height / 960)));
  await game.page.screenshot({ path: path.join(outputDir, "safe-area.png") });
  AssertClean(game, await game.WaitForExit());
});

test("a hidden tab runs no frames, and the game goes on when it is shown again", { timeout: 120_000 }, async () => {
  // Playing, so that every frame is due: only the hidden page can hold the loop.
  const game = await session.Open({ autoplay: true, levels: 50, seed: 7 });
  await game.WaitForFrames(30);
  const other = await session.browser.newPage();
  await other.bringToFront();
  await game.WaitFor("the page hidden", () => document.visibilityState === "hidden", [], 10_000);
  const frames = () => game.Evaluate(() => window.quarro.frames);
  // The hiding's own step delivers the pause; nothing after it.
  await new Promise((resolve) => setTimeout(resolve, 300));
  const hidden = await frames();
  await new Promise((resolve) => setTimeout(resolve, 2000));
  assert.equal(await frames(), hidden, "frames ran in the hidden tab");
  await other.close();
  await game.page.bringToFront();
  await game.WaitForFrames(hidden + 10, 30_000);
  assert.deepEqual(game.consoleErrors, []);
  await game.page.close();
});
