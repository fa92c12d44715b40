// A static file server for the web build on 127.0.0.1 and a free port, for the tests and the benchmark.
import { createServer } from "node:http";
import { createReadStream, promises as fs } from "node:fs";
import path from "node:path";

const mimeTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".ttf": "font/ttf",
  ".css": "text/css; charset=utf-8",
  ".wav": "audio/wav",
  ".ogg": "audio/ogg",
  ".txt": "text/plain; charset=utf-8",
};

export function MimeType(file) {
  return mimeTypes[path.extname(file).toLowerCase()] ?? "application/octet-stream";
}

// Resolves a request path inside root, or null when it would leave it.
function Resolve(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (decoded.includes("\0")) return null;
  const file = path.resolve(root, "." + path.posix.normalize("/" + decoded));
  return file === root || file.startsWith(root + path.sep) ? file : null;
}

// Serves root; `requests` counts the requests answered per path (the benchmark reads it).
export async function Serve(root) {
  const base = path.resolve(root);
  const requests = new Map();
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    let file = Resolve(base, url.pathname);
    if (file !== null) {
      try {
        if ((await fs.stat(file)).isDirectory()) file = path.join(file, "index.html");
        const stat = await fs.stat(file);
        requests.set(url.pathname, (requests.get(url.pathname) ?? 0) + 1);
        // Revalidated on every load, as a static host serves it: a warm cache costs a 304 per file.
        const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
        const headers = { "Content-Type": MimeType(file), "Cache-Control": "no-cache", ETag: etag };
        if (req.headers["if-none-match"] === etag) {
          res.writeHead(304, headers);
          return res.end();
        }
        res.writeHead(200, { ...headers, "Content-Length": stat.size });
        if (req.method === "HEAD") return res.end();
        createReadStream(file).pipe(res);
        return;
      } catch {
        // falls through to 404
      }
    }
    res.writeHead(404, { "Content-Type": "text/plain" });
    res.end("not found");
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", resolve);
  });
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    requests,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
