// A session played in the page records itself in the page's data folder, and the native build replays
// that recording to the same checkpoints.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { Session } from "./support/fixture.mjs";
import { NativeBinary } from "./support/native.mjs";

let session;
before(async () => (session = await Session.Start()));
after(async () => session?.Stop());

function Replay(file) {
  return new Promise((resolve) => {
    execFile(NativeBinary(), ["--replay", file, "--headless"], { env: { ...process.env, TZ: "UTC" } }, (error, stdout, stderr) =>
      resolve({ exitCode: error ? (error.code ?? 1) : 0, stdout, stderr }),
    );
  });
}

test("a touch session in the page replays natively to the same checkpoints", { timeout: 300_000 }, async () => {
  // No frame count: the page runs on the browser's frame times, as a player's does.
  const game = await session.Open({});
  await game.WaitForFrames(10);
  const from = await game.SurfaceToPage(270, 600);
  await game.Tap(270, 600);
  await game.WaitForFrames((await game.Result()).frames + 5);
  await game.DragOnPage({ x: Math.round(from.x), y: Math.round(from.y) }, [[7, 0], [9, -2], [5, 0], [-13, 1], [4, 0]]);
  // A few seconds of play: a checkpoint each.
  const started = (await game.Result()).frames;
  await game.WaitFor("three checkpoints", (path) => {
    const names = window.Module.FS.readdir(path).filter((n) => n.startsWith("session-"));
    if (names.length !== 1) return false;
    const text = window.Module.FS.readFile(`${path}/${names[0]}`, { encoding: "utf8" });
    return (text.match(/^\d+ check /gm) ?? []).length >= 3;
  }, ["/data/recordings"], 120_000);
  const recording = await game.Evaluate((path) => {
    const name = window.Module.FS.readdir(path).find((n) => n.startsWith("session-"));
    return window.Module.FS.readFile(`${path}/${name}`, { encoding: "utf8" });
  }, "/data/recordings");
  assert.ok((await game.Result()).frames > started, "the page ran on");
  assert.match(recording, /^version /m);
  assert.match(recording, /^\d+ down /m, "the touch is in the recording");
  assert.match(recording, /^\d+ drag /m, "the drag is in the recording");
  assert.match(recording, /^\d+ dt /m, "the browser's frame times are in the recording");

  const dir = mkdtempSync(path.join(tmpdir(), "quarro-web-recording-"));
  try {
    // The page writes whole frames: the replay plays up to the last one the file holds.
    const file = path.join(dir, "page.txt");
    writeFileSync(file, recording);
    const replay = await Replay(file);
    assert.equal(replay.exitCode, 0, `the native replay: ${replay.stderr}`);
    const summary = JSON.parse(replay.stdout.trim().split("\n").pop());
    assert.notEqual(summary.state, "ready", "the tap started the level");
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
