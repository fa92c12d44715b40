// The page as a phone shows it: the title screen, a touch that starts the level, a drag that steers.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { Session, AssertClean, UiObjects, English, outputDir } from "./support/fixture.mjs";
import { Summary } from "./support/browser.mjs";
import { RunNative } from "./support/native.mjs";

let session;
before(async () => (session = await Session.Start()));
after(async () => session?.Stop());

test("the page loads without a console error and shows the title screen", { timeout: 300_000 }, async () => {
  const game = await session.Open({ frames: 120, "ui-dump": true });
  await game.WaitForFrames(60);
  await game.page.screenshot({ path: path.join(outputDir, "title.png") });
  // The frame fills the canvas: its last viewport (the user interface's pass) is the drawing buffer.
  const drawn = await game.Evaluate(() => {
    const gl = document.querySelector("canvas").getContext("webgl2");
    return { viewport: [...gl.getParameter(gl.VIEWPORT)], buffer: [gl.drawingBufferWidth, gl.drawingBufferHeight] };
  });
  assert.deepEqual(drawn.viewport, [0, 0, ...drawn.buffer], "the frame's viewport against the canvas's drawing buffer");
  const result = await game.WaitForExit();
  AssertClean(game, result);
  const ui = UiObjects(result.uiDump);
  assert.ok(ui.has("Canvas/Start"), `the title screen is not active: ${[...ui.keys()].join(", ")}`);
  assert.equal(ui.get("Canvas/Start/Hint")?.text, English("Start/Hint"));
  assert.deepEqual(Summary(result.output)?.value.screens, ["Start"]);
});

// The same gestures as scripts/steer.txt, which the native run plays: 54 surface pixels right, then 18
// back left, at whole CSS pixels (as a touch reaches the page) that are whole surface pixels too.
test("a touch tap starts the level and a drag moves the hole as far as on the desktop", { timeout: 300_000 }, async () => {
  const native = await RunNative({ headless: true, frames: 120, input: "steer.txt" });
  const expected = Summary(native.output).value;
  assert.notEqual(expected.hole_x, 0);

  const game = await session.Open({ frames: 240, trace: true, "ui-dump": true });
  await game.WaitForFrames(10);
  const step = await game.WholeStep();
  assert.equal(18 % step.surface, 0, `no whole CSS step of 18 surface pixels (${step.css} CSS = ${step.surface})`);
  const css = (surfacePixels) => (surfacePixels / step.surface) * step.css;
  const at = await game.SurfaceToPage(270, 600);
  const from = { x: Math.round(at.x), y: Math.round(at.y) };
  await game.Tap(270, 600);
  await game.WaitFor("the tap to start the level", () => window.quarro.output.includes("event GameStart"));
  await game.DragOnPage(from, [[css(18), 0], [css(18), 0], [css(18), 0]]);
  await game.DragOnPage(from, [[-css(18), 0]]);
  await game.WaitForFrames((await game.Result()).frames + 20);
  await game.page.screenshot({ path: path.join(outputDir, "hud.png") });
  const touchedBy = (await game.Result()).frames;
  const result = await game.WaitForExit();
  AssertClean(game, result);
  assert.ok(touchedBy < 240, "the run ended before the gestures were done: raise its frames");
  const summary = Summary(result.output).value;
  assert.notEqual(summary.state, "ready", "the level is not under way");
  assert.ok(UiObjects(result.uiDump).has("Canvas/Game") || summary.screens.includes("Fail"), `screens: ${summary.screens}`);
  assert.equal(summary.hole_x, expected.hole_x, "hole_x after the same drags");
});
