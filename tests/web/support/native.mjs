// Runs the native headless build with the same options the page gets from its query.
import { execFile } from "node:child_process";
import { mkdtempSync, rmSync, existsSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const sourceRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../..");
export const scriptsDir = path.join(sourceRoot, "tests/web/scripts");

export function NativeBinary() {
  const binary = process.env.QUARRO_NATIVE ?? path.join(sourceRoot, "build/release/app/quarro");
  if (!existsSync(binary)) throw new Error(`no native build at ${binary}: run tools/run-tests.sh release first, or set QUARRO_NATIVE`);
  return binary;
}

// The desktop command line of a page query: `key=value` → --key value, a bare key → --key;
// `input=NAME` reads the script from tests/web/scripts and `ui-dump` writes into `dataDir`.
export function NativeArguments(query, dataDir) {
  const args = [];
  for (const [key, value] of Object.entries(query)) {
    args.push(`--${key}`);
    if (key === "input") args.push(path.join(scriptsDir, value));
    else if (key === "ui-dump") args.push(path.join(dataDir, "ui.json"));
    else if (value !== true) args.push(String(value));
  }
  return [...args, "--data-dir", dataDir];
}

// A data folder for a sequence of native runs; remove it with RemoveDataDir.
export function NewDataDir() {
  return mkdtempSync(path.join(tmpdir(), "quarro-native-"));
}

export function RemoveDataDir(dataDir) {
  rmSync(dataDir, { recursive: true, force: true });
}

// Runs the game once, in `dataDir` or else a fresh data folder; resolves with its stdout lines and exit code.
export function RunNative(query, { dataDir } = {}) {
  const keep = dataDir !== undefined;
  dataDir ??= NewDataDir();
  const args = NativeArguments(query, dataDir);
  return new Promise((resolve) => {
    execFile(NativeBinary(), args, { maxBuffer: 256 << 20, env: { ...process.env, TZ: "UTC" } }, (error, stdout, stderr) => {
      const dump = path.join(dataDir, "ui.json");
      const uiDump = existsSync(dump) ? readFileSync(dump, "utf8") : null;
      if (!keep) RemoveDataDir(dataDir);
      resolve({
        uiDump,
        args,
        exitCode: error ? (error.code ?? 1) : 0,
        output: stdout.split("\n").filter((line) => line.length > 0),
        errors: stderr.split("\n").filter((line) => line.length > 0),
      });
    });
  });
}
