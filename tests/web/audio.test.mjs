// Sound in the page: nothing plays before the player's first touch, and with the sound off no audio is opened.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { Session, AssertClean } from "./support/fixture.mjs";

let session;
before(async () => (session = await Session.Start()));
after(async () => session?.Stop());

const swallowed = (output) => output.filter((line) => line === "event ObstacleHitLayerChanger").length;

async function WaitForSwallowed(game, obstacles) {
  await game.WaitFor(
    `${obstacles} swallowed obstacles`,
    (n) => window.quarro.output.filter((line) => line === "event ObstacleHitLayerChanger").length >= n,
    [obstacles],
    90_000,
  );
}

// The bot plays in the page at its own pace: the test lets it swallow a first obstacle (a sound asked
// for), touches once, and waits for `more` obstacles after the touch.
async function PlayAfterTouch(game, more) {
  await WaitForSwallowed(game, 1);
  const before = await game.Result();
  await game.Tap(270, 600);
  await WaitForSwallowed(game, swallowed(before.output) + more);
  return { before, after: await game.Result() };
}

// Every page is closed at its test's end: a page left running would keep writing its own data folder
// over the one the next test prepared (both tabs share the origin's IndexedDB).
test("audio starts only after the first touch", { timeout: 300_000 }, async () => {
  const game = await session.Open({ autoplay: true, trace: true, frames: 100000 });
  try {
    const { before, after } = await PlayAfterTouch(game, 3);
    // The bot started the level and a sound was asked for before the touch, through no gesture of the player.
    assert.ok(before.output.some((line) => line.startsWith("platform sound ")), "no sound asked for before the touch");
    assert.notEqual(before.audioState, "running", "the audio ran before any touch");
    assert.equal(after.audioState, "running", "the touch did not start the audio");
    assert.ok(after.clipsStarted > 0, "no clip reached the device after the touch");
    assert.deepEqual(game.consoleErrors, [], "console errors");
  } finally {
    await game.page.close();
  }
});

test("with the sound turned off nothing plays", { timeout: 300_000 }, async () => {
  const game = await session.Open({ headless: true, frames: 150, input: "sound-off.txt" });
  try {
    AssertClean(game, await game.WaitForExit());
    await game.Goto(session.Url({ autoplay: true, trace: true, frames: 100000 }));
    const { after } = await PlayAfterTouch(game, 5);
    // The audio device opens at the first clip, so with the sound off the page never makes one.
    assert.equal(after.audioState, "none", "the page opened the audio with the sound off");
    assert.equal(after.clipsStarted, 0, "clips played with the sound off");
    assert.deepEqual(
      after.output.filter((line) => line.startsWith("platform sound ")),
      [],
      "sounds were asked for with the sound off",
    );
    assert.deepEqual(game.consoleErrors, [], "console errors");
  } finally {
    await game.page.close();
  }
});
