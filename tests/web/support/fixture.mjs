// What every browser test shares: the build under test, its server, a browser and the output folder.
import { mkdirSync, existsSync, readFileSync } from "node:fs";
import path from "node:path";
import assert from "node:assert/strict";
import { Serve } from "./server.mjs";
import { LaunchBrowser, GamePage, GameUrl } from "./browser.mjs";
import { sourceRoot } from "./native.mjs";

export const webDir = path.resolve(sourceRoot, process.env.QUARRO_WEB_DIR ?? "build/web");
export const outputDir = path.join(sourceRoot, "build/web-test-output");

// The English text of a localisation key, as the page shows it.
export function English(key) {
  return JSON.parse(readFileSync(path.join(sourceRoot, "assets/i18n/English.json"), "utf8"))[key];
}

// One server on the build and one browser (one profile: reloads keep its IndexedDB) for a test file.
export class Session {
  static async Start() {
    if (!existsSync(path.join(webDir, "index.html")))
      throw new Error(`no web build at ${webDir}: run tools/build-web.sh, or set QUARRO_WEB_DIR`);
    const session = new Session();
    session.server = await Serve(webDir);
    session.browser = await LaunchBrowser();
    mkdirSync(outputDir, { recursive: true });
    return session;
  }

  Url(query) {
    return GameUrl(this.server.url, query);
  }

  async Open(query) {
    const game = await GamePage.Open(this.browser, this.Url(query));
    return game;
  }

  async Stop() {
    await this.browser?.close();
    await this.server?.close();
  }
}

// A page run must end cleanly and say nothing on the console's error channel.
export function AssertClean(game, result) {
  assert.deepEqual(game.consoleErrors, [], "console errors");
  assert.equal(result.exitCode, 0, `exit code; stderr:\n${result.errors.join("\n")}`);
}

// The active UI objects of a dump, by path.
export function UiObjects(uiDump) {
  assert.ok(uiDump, "the page wrote no ui dump");
  return new Map(JSON.parse(uiDump).map((object) => [object.path, object]));
}

// Compares two line lists; on a difference names the first differing line and its neighbours.
export function AssertSameLines(actual, expected, what) {
  const length = Math.max(actual.length, expected.length);
  for (let i = 0; i < length; i++) {
    if (actual[i] !== expected[i]) {
      const around = (lines) => lines.slice(Math.max(0, i - 2), i + 3).join("\n    ");
      assert.fail(
        `${what}: first difference at line ${i + 1} of ${expected.length} (web has ${actual.length})\n` +
          `  native: ${JSON.stringify(expected[i])}\n  web:    ${JSON.stringify(actual[i])}\n` +
          `  native around it:\n    ${around(expected)}\n  web around it:\n    ${around(actual)}`,
      );
    }
  }
}
