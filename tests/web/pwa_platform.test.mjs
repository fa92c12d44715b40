// The phone's services from the page: sharing the success screen, the privacy page in a new tab, and the
// daily reminders as the browser's notifications.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { Session, AssertClean, outputDir } from "./support/fixture.mjs";
import { GamePage, phone } from "./support/browser.mjs";

// Centres of the buttons on the 540×960 surface, as the native UI dump places them.
const buttons = {
  share: [270, 820],
  settings: [495, 45],
  privacy: [270, 620],
  daily: [435, 300],
  claim: [270, 710],
  questionYes: [160, 840],
  questionNo: [380, 840],
};
const privacyUrl = "https://quarro.org/privacy";
const firstClaim = "2026-06-01 23:29:59";

let session;
before(async () => (session = await Session.Start()));
after(async () => session?.Stop());

// Records what the page hands to the browser's notifications, and its permission questions.
async function WatchNotifications(page) {
  await page.evaluateOnNewDocument(() => {
    window.watched = { shown: [], asked: 0 };
    if (typeof Notification === "undefined") return;
    const Original = Notification;
    window.Notification = class extends Original {
      constructor(title, options) {
        super(title, options);
        window.watched.shown.push({ title, body: options?.body });
      }
      static requestPermission(...args) {
        window.watched.asked += 1;
        return Original.requestPermission(...args);
      }
    };
    const show = ServiceWorkerRegistration.prototype.showNotification;
    ServiceWorkerRegistration.prototype.showNotification = function (title, options) {
      window.watched.shown.push({ title, body: options?.body });
      return show.call(this, title, options);
    };
  });
}

async function Watched(game) {
  return game.Evaluate(() => window.watched);
}

// A page in a browser context of its own (its own storage and permissions, nothing granted or asked).
async function OpenFresh(permissions = []) {
  const context = await session.browser.createBrowserContext();
  if (permissions.length) await context.overridePermissions(new URL(session.server.url).origin, permissions);
  const page = await context.newPage();
  await page.setViewport(phone);
  await WatchNotifications(page);
  const game = new GamePage(page);
  game.cdp = await page.createCDPSession();
  return { context, game };
}

// Lets a few frames pass after a tap, so the game has handled it.
async function TapAndSettle(game, [x, y]) {
  await game.Tap(x, y);
  await game.WaitForFrames((await game.Evaluate(() => window.quarro.frames)) + 10);
}

// The reminders the trace shows as booked: "platform notify <date> <time> <title> | <subtitle> | <body>".
function Booked(output) {
  return output
    .filter((line) => line.startsWith("platform notify "))
    .map((line) => {
      const [title, subtitle, body] = line.split(" ").slice(4).join(" ").split(" | ");
      return { title, body: `${subtitle}\n${body}` };
    });
}

test("sharing without Web Share: the picture as a download and the message on the clipboard", { timeout: 300_000 }, async () => {
  const origin = new URL(session.server.url).origin;
  await session.browser.defaultBrowserContext().overridePermissions(origin, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  const downloads = mkdtempSync(path.join(tmpdir(), "quarro-downloads-"));
  const browserCdp = await session.browser.target().createCDPSession();
  await browserCdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads, eventsEnabled: true });
  const completed = new Promise((resolve) =>
    browserCdp.on("Browser.downloadProgress", (event) => event.state === "completed" && resolve(event)),
  );
  const suggested = new Promise((resolve) => browserCdp.on("Browser.downloadWillBegin", (event) => resolve(event.suggestedFilename)));
  try {
    const game = await session.Open({ autoplay: true, levels: 1, frames: 100_000, trace: true });
    assert.equal(await game.Evaluate(() => typeof navigator.canShare === "function" && navigator.canShare({ files: [new File([""], "a.png", { type: "image/png" })] })), false,
      "this browser cannot share files: the test is of the other way");
    await game.WaitFor("the level's success", () => window.quarro.output.includes("event GameSucceed"), [], 240_000);
    await game.WaitForFrames((await game.Evaluate(() => window.quarro.frames)) + 30);  // the button is shown
    await game.page.bringToFront();
    await game.Tap(...buttons.share);
    await game.WaitFor("the share", () => window.quarro.output.some((line) => line.startsWith("platform share ")), [], 30_000);
    const [image, message] = (await game.Result()).output.find((line) => line.startsWith("platform share ")).slice("platform share ".length).split(" | ");
    assert.equal(image, "/data/screenshot.png");
    assert.notEqual(message, "");

    assert.equal(await suggested, "screenshot.png");
    await completed;
    const downloaded = readFileSync(path.join(downloads, "screenshot.png"));
    writeFileSync(path.join(outputDir, "shared.png"), downloaded);
    const saved = Buffer.from(await game.Evaluate((file) => [...Module.FS.readFile(file)], image));
    assert.ok(downloaded.equals(saved), "the download is the capture the game wrote");
    assert.equal(downloaded.subarray(1, 4).toString(), "PNG");
    const size = [downloaded.readUInt32BE(16), downloaded.readUInt32BE(20)];
    const buffer = await game.Evaluate(() => {
      const gl = document.querySelector("canvas").getContext("webgl2");
      return [gl.drawingBufferWidth, gl.drawingBufferHeight];
    });
    assert.deepEqual(size, buffer, "the picture is of the whole canvas");

    await game.WaitFor("the message on the clipboard", async (text) => (await navigator.clipboard.readText()) === text, [message], 10_000);
    assert.deepEqual(game.consoleErrors, []);
    await game.page.close();
  } finally {
    await browserCdp.detach();
    rmSync(downloads, { recursive: true, force: true });
  }
});

test("the privacy page opens in a new tab that has no hold on the game", { timeout: 120_000 }, async () => {
  const game = await session.Open({ frames: 100_000, trace: true });
  await game.WaitForFrames(20);
  await TapAndSettle(game, buttons.settings);
  const opened = session.browser.waitForTarget((target) => target.url().startsWith(privacyUrl), { timeout: 20_000 });
  await game.Tap(...buttons.privacy);
  const tab = await opened;
  const browserCdp = await session.browser.target().createCDPSession();
  const { targetInfos } = await browserCdp.send("Target.getTargets");
  await browserCdp.detach();
  const info = targetInfos.find((target) => target.url.startsWith(privacyUrl));
  assert.equal(info?.canAccessOpener, false, "the new tab can reach the game's page");
  assert.ok((await game.Result()).output.includes(`platform open-url ${privacyUrl}`));
  assert.deepEqual(game.consoleErrors, []);
  await (await tab.page())?.close();
  await game.page.close();
});

test("reminders: shown when due while the page is open; those due while it was closed once, as one", { timeout: 240_000 }, async (t) => {
  const { context, game } = await OpenFresh(["notifications"]);
  let booked;
  await t.test("the first claim books five; the first is shown when the clock reaches it", async () => {
    await game.Goto(session.Url({ clock: firstClaim, input: "claim-daily.txt", frames: 150, trace: true }));
    const result = await game.WaitForExit();
    AssertClean(game, result);
    // The claim's five, then (the page left with a reward claimable again) the one that says so.
    booked = Booked(result.output);
    assert.equal(booked.length, 6, result.output.filter((l) => l.startsWith("platform")).join("\n"));
    assert.deepEqual((await Watched(game)).shown, [booked[0]]);
  });
  await t.test("at the next visit the five that fell due meanwhile make one notification, the latest's", async () => {
    await game.Goto(session.Url({ clock: "2026-06-20 10:00:00", frames: 60 }));
    AssertClean(game, await game.WaitForExit());
    assert.deepEqual((await Watched(game)).shown, [booked[4]]);
  });
  await t.test("and none again at the visit after", async () => {
    await game.Goto(session.Url({ clock: "2026-06-20 10:00:00", frames: 60 }));
    AssertClean(game, await game.WaitForExit());
    assert.deepEqual((await Watched(game)).shown, []);
  });
  await context.close();
});

// The save's bytes (the file and its write-ahead log), as text.
async function SaveText(game) {
  return game.Evaluate(() =>
    ["/data/save.db", "/data/save.db-wal"]
      .filter((file) => Module.FS.analyzePath(file).exists)
      .map((file) => new TextDecoder("latin1").decode(Module.FS.readFile(file)))
      .join(""),
  );
}

test("the game asks its own question after the first claim; only its yes asks the browser", { timeout: 240_000 }, async (t) => {
  for (const { answer, at, asked } of [
    { answer: "yes", at: buttons.questionYes, asked: 1 },
    { answer: "no", at: buttons.questionNo, asked: 0 },
  ]) {
    await t.test(answer, async () => {
      // On the real clock: a fixed one books no reminders with the browser.
      const { context, game } = await OpenFresh();
      try {
        await game.Goto(session.Url({ frames: 100_000, trace: true }));
        await game.WaitForFrames(60);
        await TapAndSettle(game, buttons.daily);
        assert.equal((await Watched(game)).asked, 0, "the browser asked at load or on opening the calendar");
        await TapAndSettle(game, buttons.claim);
        const claimed = await game.Result();
        assert.ok(claimed.output.some((line) => line.startsWith("platform notify ")), "the claim booked reminders");
        assert.equal((await Watched(game)).asked, 0, "the browser asked before the game's question was answered");
        assert.doesNotMatch(await SaveText(game), /NotificationQuestion/, "an answer before the question");
        await game.page.screenshot({ path: path.join(outputDir, `notification-question-${answer}.png`) });
        await TapAndSettle(game, at);
        // Only the question's buttons answer it (and write the answer), and the question is gone after it.
        await TapAndSettle(game, buttons.questionYes);
        assert.equal((await Watched(game)).asked, asked, "the browser's questions after the answer");
        await game.WaitForFrames((await game.Evaluate(() => window.quarro.frames)) + 30);
        assert.match(await SaveText(game), /NotificationQuestion/, "the answer is not in the save");
        assert.deepEqual(game.consoleErrors, []);
      } finally {
        await context.close();
      }
    });
  }
});

test("the daily calendar keeps the browser's time zone and language", { timeout: 120_000 }, async () => {
  const { context, game } = await OpenFresh();
  try {
    await game.cdp.send("Emulation.setLocaleOverride", { locale: "de-DE" });
    // A zone whose date differs from the machine's (UTC) at this hour: tomorrow there is not tomorrow here.
    const timezoneId = new Date().getUTCHours() >= 10 ? "Pacific/Kiritimati" : "Pacific/Pago_Pago";
    await game.cdp.send("Emulation.setTimezoneOverride", { timezoneId });
    await game.Goto(session.Url({ headless: true, input: "claim.txt", frames: 70, trace: true }));
    const result = await game.WaitForExit();
    AssertClean(game, result);
    assert.deepEqual(await game.Evaluate(() => [Intl.DateTimeFormat().resolvedOptions().locale, Intl.DateTimeFormat().resolvedOptions().timeZone]), ["de-DE", timezoneId]);
    assert.ok(result.output.some((line) => line.startsWith("platform notify ")), "the claim booked reminders");
    // The next reward: tomorrow at 08:00 on the page's own clock, stored in the invariant form (the
    // page's language only shows it).
    const expected = await game.Evaluate(() => {
      const next = new Date();
      next.setDate(next.getDate() + 1);
      const two = (n) => String(n).padStart(2, "0");
      return `${next.getFullYear()}-${two(next.getMonth() + 1)}-${two(next.getDate())}T08:00:00`;
    });
    const stored = await SaveText(game);
    assert.ok(stored.includes(expected), `the save holds the next reward's time as ${expected}`);
  } finally {
    await context.close();
  }
});

// What the service worker keeps of the booked reminders, read from the page (the same origin's caches).
async function WorkerReminders(game) {
  return game.Evaluate(async () => {
    const stored = await (await caches.open("quarro-pages")).match("reminders.json");
    return stored ? stored.json() : [];
  });
}

test("reminders with and without the browser's wake-ups of the service worker", { timeout: 240_000 }, async (t) => {
  const { context, game } = await OpenFresh(["notifications"]);
  try {
    // A browser without periodic background sync (every browser but an installed app's on some phones).
    await game.page.evaluateOnNewDocument(() => delete ServiceWorkerRegistration.prototype.periodicSync);
    await t.test("without them the claim books as before, and the worker keeps the reminders", async () => {
      await game.Goto(session.Url({ frames: 100_000, trace: true }));
      await game.WaitForFrames(60);
      await TapAndSettle(game, buttons.daily);
      await TapAndSettle(game, buttons.claim);
      const result = await game.Result();
      assert.equal(Booked(result.output).length, 5, "the claim's reminders");
      await game.WaitFor("the worker's five", async () => (await (await caches.open("quarro-pages")).match("reminders.json"))?.ok, [], 30_000);
      const kept = await WorkerReminders(game);
      assert.equal(kept.length, 5);
      assert.ok(kept.every((r) => r.at * 1000 > Date.now() && r.title === Booked(result.output)[0].title));
      assert.deepEqual(game.consoleErrors, []);
    });
    await t.test("a wake-up shows those due, once, and keeps the rest", async () => {
      await game.Evaluate(async () => {
        const registration = await navigator.serviceWorker.ready;
        const at = Date.now() / 1000 - 60;
        for (const [id, title] of [["a", "older"], ["b", "latest"]])
          registration.active.postMessage({ reminder: { id, at: at + (id === "b" ? 30 : 0), title, body: "due" } });
      });
      await game.WaitFor("the due two kept", async () => {
        const stored = await (await caches.open("quarro-pages")).match("reminders.json");
        return (await stored.json()).length === 7;
      });
      const updated = new Promise((resolve) => game.cdp.once("ServiceWorker.workerRegistrationUpdated", resolve));
      await game.cdp.send("ServiceWorker.enable");
      const { registrations } = await updated;
      const origin = new URL(session.server.url).origin;
      await game.cdp.send("ServiceWorker.dispatchPeriodicSyncEvent", { origin, registrationId: registrations[0].registrationId, tag: "quarro-reminders" });
      await game.WaitFor("the due ones shown", async () => {
        const shown = await (await navigator.serviceWorker.ready).getNotifications({ tag: "quarro-reminder" });
        return shown.length === 1 && shown[0].title === "latest";
      }, [], 20_000);
      assert.equal((await WorkerReminders(game)).length, 5, "the due ones forgotten, the rest kept");
    });
  } finally {
    await context.close();
  }
});
