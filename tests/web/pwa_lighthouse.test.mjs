// Lighthouse's audit of the page as an installable app (its 11.x line, whose PWA category still checks
// installability), run on the tests' own Chromium.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import lighthouse from "lighthouse";
import { Session } from "./support/fixture.mjs";

let session;
before(async () => (session = await Session.Start()));
after(async () => session?.Stop());

test("Lighthouse finds the manifest and the service worker installable", { timeout: 240_000 }, async () => {
  const url = session.Url({});
  // One visit first: the audit's own load then finds the service worker in charge.
  const first = await session.Open({});
  await first.WaitForFrames(10);
  await first.page.close();
  const port = Number(new URL(session.browser.wsEndpoint()).port);
  const { lhr } = await lighthouse(url, { port, logLevel: "error" }, {
    extends: "lighthouse:default",
    settings: { onlyCategories: ["pwa"], formFactor: "mobile", throttlingMethod: "provided", screenEmulation: { mobile: true, width: 390, height: 844, deviceScaleFactor: 3 } },
  });
  const failed = Object.values(lhr.categories.pwa.auditRefs)
    .map((ref) => lhr.audits[ref.id])
    .filter((audit) => audit.score !== null && audit.score < 1 && audit.scoreDisplayMode !== "manual")
    .map((audit) => `${audit.id}: ${audit.explanation ?? audit.score}`);
  assert.equal(lhr.audits["installable-manifest"].score, 1, JSON.stringify(lhr.audits["installable-manifest"].details?.items));
  assert.deepEqual(failed, []);
  assert.equal(lhr.runtimeError, undefined);
});
