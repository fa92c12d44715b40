// What the page keeps across reloads in IndexedDB: progress, coins, purchases, and a damaged save set aside.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { Session, AssertClean, UiObjects } from "./support/fixture.mjs";
import { Summary } from "./support/browser.mjs";
import { RunNative, NewDataDir, RemoveDataDir } from "./support/native.mjs";

let session;
let game;
let nativeDir;
before(async () => {
  session = await Session.Start();
  nativeDir = NewDataDir();
});
after(async () => {
  await session?.Stop();
  if (nativeDir) RemoveDataDir(nativeDir);
});

// Loads (the first time) or reloads the page with a query, runs it to its end and checks its summary
// against a native run of the same options on a data folder that went through the same steps.
async function Step(query) {
  const native = await RunNative(query, { dataDir: nativeDir });
  assert.equal(native.exitCode, 0, native.errors.join("\n"));
  if (game) await game.Goto(session.Url(query));
  else game = await session.Open(query);
  const result = await game.WaitForExit();
  AssertClean(game, result);
  assert.equal(Summary(result.output)?.line, Summary(native.output).line, "summary line against the native run");
  return { summary: Summary(result.output).value, ui: result.uiDump && UiObjects(result.uiDump) };
}

test("progress, coins and a purchase survive reloads; a damaged save is kept aside", { timeout: 300_000 }, async (t) => {
  await t.test("the bot completes two levels", async () => {
    const { summary } = await Step({ headless: true, seed: 3, autoplay: true, levels: 2 });
    assert.equal(summary.level, 2);
    assert.equal(summary.coins, 200);
  });

  await t.test("a reload plays the next level with the coins earned", async () => {
    const { summary, ui } = await Step({ headless: true, frames: 30, input: "start.txt", "ui-dump": true });
    assert.equal(summary.coins, 200);
    assert.equal(summary.state, "playing");
    assert.equal(ui.get("Canvas/Game/LevelBar/CurrentLevel/Number")?.text, "3");
  });

  await t.test("a purchase is kept across a reload", async () => {
    const bought = await Step({ headless: true, frames: 120, input: "buy-ball.txt", "ui-dump": true });
    assert.equal(bought.summary.coins, 0);
    assert.equal(bought.ui.get("Canvas/Store/Cells/Cell1/Label")?.text, "EQUIPPED");

    const { summary, ui } = await Step({ headless: true, frames: 80, input: "open-store.txt", "ui-dump": true });
    assert.equal(summary.coins, 0);
    assert.equal(ui.get("Canvas/Store/Cells/Cell1/Label")?.text, "EQUIPPED");
    assert.ok(ui.has("Canvas/Store/Cells/Cell1/Check"), "the bought skin is not worn");
    assert.ok(!ui.get("Canvas/Store/Cells/Cell0/Label")?.text, "the default ball still shows a label");
    assert.ok(!ui.has("Canvas/Store/Cells/Cell0/Check"), "the default ball is still worn");
    assert.ok(!ui.has("Canvas/Store/Cells/Cell1/Lock"), "the bought skin is still locked");
  });

  await t.test("a damaged save is renamed as it was and the game starts fresh", async () => {
    // A database header over bytes that are no database: SQLite opens it and the check fails.
    const damaged = Buffer.concat([Buffer.from("SQLite format 3\0"), Buffer.alloc(4080, 0xa5)]);
    await game.Evaluate(async (bytes) => {
      window.Module.FS.writeFile("/data/save.db", new Uint8Array(bytes));
      await new Promise((resolve, reject) => window.Module.FS.syncfs(false, (error) => (error ? reject(error) : resolve())));
    }, [...damaged]);

    const query = { headless: true, frames: 30 };
    await game.Goto(session.Url(query));
    const result = await game.WaitForExit();
    AssertClean(game, result);
    const summary = Summary(result.output).value;
    assert.equal(summary.level, 0);
    assert.equal(summary.coins, 0);
    const kept = await game.Evaluate(() =>
      window.Module.FS.readdir("/data")
        .filter((name) => name.startsWith("save.db.damaged-"))
        .map((name) => ({ name, bytes: [...window.Module.FS.readFile(`/data/${name}`)] })),
    );
    assert.equal(kept.length, 1, "one damaged copy kept");
    assert.deepEqual(Buffer.from(kept[0].bytes), damaged, "the damaged copy holds the bytes as found");
    assert.ok(
      result.errors.some((line) => line.includes(kept[0].name)),
      `the log names the kept file; stderr:\n${result.errors.join("\n")}`,
    );

    // The fresh store and the kept copy are both in IndexedDB: a second reload finds them.
    await game.Goto(session.Url({ headless: true, frames: 30, input: "start.txt" }));
    const again = await game.WaitForExit();
    AssertClean(game, again);
    assert.equal(Summary(again.output).value.level, 0);
    const names = await game.Evaluate(() => window.Module.FS.readdir("/data"));
    assert.ok(names.includes(kept[0].name), `after a reload /data holds ${names.join(", ")}`);
  });
});
