// The bot plays the five authored levels in the page; its trace and summary match the native build's.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { Session, AssertClean, AssertSameLines } from "./support/fixture.mjs";
import { Summary } from "./support/browser.mjs";
import { RunNative } from "./support/native.mjs";

let session;
before(async () => (session = await Session.Start()));
after(async () => session?.Stop());

// Event lines and the sounds asked of the platform: what both builds must do alike.
const traced = (output) => output.filter((line) => line.startsWith("event ") || line.startsWith("platform sound "));

test("the bot clears the five authored levels with the native build's trace and summary", { timeout: 300_000 }, async () => {
  const query = { headless: true, seed: 7, autoplay: true, levels: 5, trace: true, clock: "2026-12-24 10:00:00" };
  const [native, game] = await Promise.all([RunNative(query), session.Open(query)]);
  assert.equal(native.exitCode, 0, native.errors.join("\n"));
  const result = await game.WaitForExit(180_000);
  AssertClean(game, result);
  const summary = Summary(result.output);
  assert.ok(summary, "the page printed no summary line");
  assert.equal(summary.value.levels_completed, 5);
  AssertSameLines(traced(result.output), traced(native.output), "trace");
  assert.equal(summary.line, Summary(native.output).line, "summary line");
});
