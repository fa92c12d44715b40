// The page's service worker: keeps one whole build in a cache named after the build's version, so that
// the game starts without the network after one visit. A new build (a new version of this file, which
// the browser looks for at each visit) is fetched whole and checked against its list before it
// replaces the old one; a page keeps being served from the build its document came from, so that no
// page ever runs files of two builds. tools/web-precache.py writes the list and the version below.
"use strict";

const precache = @QUARRO_PRECACHE@;

const cachePrefix = "quarro-";
const buildCache = cachePrefix + precache.version;
const isBuildCache = (name) => /^quarro-[0-9a-f]{16}$/.test(name);
// Which build each open page came from, kept beside the builds: the worker may be stopped and started
// again while a page lives.
const tableCache = "quarro-pages";
const tableKey = "pages.json";
let pages = null;

const scope = new URL(self.registration.scope);
const documentUrl = new URL("index.html", scope).href;

function Hex(buffer) {
  return [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, "0")).join("");
}

// Every file straight from the server (not from the HTTP cache, which may hold an older build's), each
// checked against the list, before any of them is stored: a server caught between two builds fails the
// install, and the current build stays.
async function Install() {
  const responses = await Promise.all(
    precache.files.map(async ({ path, sha256 }) => {
      const response = await fetch(new Request(new URL(path, scope), { cache: "reload" }));
      if (!response.ok) throw new Error(`${path}: ${response.status}`);
      const digest = Hex(await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer()));
      if (digest !== sha256) throw new Error(`${path} is not the file of build ${precache.version}`);
      return [path, response];
    }),
  );
  await caches.delete(buildCache);  // what an earlier, broken-off install left
  const cache = await caches.open(buildCache);
  await Promise.all(responses.map(([path, response]) => cache.put(new URL(path, scope), response)));
}

async function Pages() {
  if (pages === null) {
    const stored = await (await caches.open(tableCache)).match(tableKey);
    pages = new Map(stored ? await stored.json() : []);
  }
  return pages;
}

async function SavePages() {
  const table = await caches.open(tableCache);
  await table.put(tableKey, new Response(JSON.stringify([...pages]), { headers: { "Content-Type": "application/json" } }));
}

// Forgets closed pages and drops every build no open page uses.
async function DropUnused() {
  const table = await Pages();
  const open = new Set((await self.clients.matchAll({ type: "window", includeUncontrolled: true })).map((c) => c.id));
  for (const id of [...table.keys()]) if (!open.has(id)) table.delete(id);
  await SavePages();
  const used = new Set([buildCache, ...[...table.values()].map((version) => cachePrefix + version)]);
  for (const name of await caches.keys()) if (isBuildCache(name) && !used.has(name)) await caches.delete(name);
}

async function Respond(event) {
  const request = event.request;
  const navigation = request.mode === "navigate";
  let version = precache.version;
  if (navigation) {
    if (event.resultingClientId) {
      (await Pages()).set(event.resultingClientId, version);
      await SavePages();
    }
  } else {
    version = (await Pages()).get(event.clientId) ?? version;
  }
  const name = cachePrefix + version;
  if (await caches.has(name)) {
    const key = navigation ? documentUrl : request.url;
    const hit = await (await caches.open(name)).match(key, { ignoreSearch: true });
    if (hit) return hit;
  }
  return fetch(request);
}

self.addEventListener("install", (event) => {
  event.waitUntil(Install().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(DropUnused());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  // Only the game's document is a navigation this worker answers: the scope's folder or index.html.
  if (request.mode === "navigate" && url.href.split(/[?#]/)[0] !== scope.href && url.href.split(/[?#]/)[0] !== documentUrl)
    return;
  event.respondWith(Respond(event));
});

// A page that has started tells the worker, which then lets go of builds nobody runs any more.
self.addEventListener("message", (event) => {
  if (event.data === "started") event.waitUntil(DropUnused());
});

// Reminders the page booked, kept for a wake-up while no page is open (periodic background sync, where
// the browser grants it to an installed app). Those due are shown as one notification, the latest's,
// with the tag the page's own use, and forgotten.
const remindersKey = "reminders.json";
// One change of the list at a time: the page hands over a claim's reminders in a burst of messages.
let remindersChanged = Promise.resolve();
function ChangeReminders(change) {
  const next = remindersChanged.then(change, change);
  remindersChanged = next.catch(() => {});
  return next;
}

async function Reminders() {
  const stored = await (await caches.open(tableCache)).match(remindersKey);
  return stored ? stored.json() : [];
}

async function SaveReminders(list) {
  const table = await caches.open(tableCache);
  await table.put(remindersKey, new Response(JSON.stringify(list), { headers: { "Content-Type": "application/json" } }));
}

async function Offer(reminder) {
  // Those a wake-up never came for are dropped after a week: the page has shown them since, or will.
  const weekAgo = Date.now() / 1000 - 7 * 86400;
  const list = (await Reminders()).filter((r) => r.id !== reminder.id && r.at > weekAgo);
  list.push(reminder);
  await SaveReminders(list);
}

async function ShowDue() {
  const now = Date.now() / 1000;
  const list = await Reminders();
  const due = list.filter((r) => r.at <= now);
  if (due.length === 0) return;
  await SaveReminders(list.filter((r) => r.at > now));
  if (self.Notification?.permission !== "granted") return;
  const last = due.reduce((a, b) => (b.at > a.at ? b : a));
  await self.registration.showNotification(last.title, {
    body: last.body,
    tag: "quarro-reminder",
    icon: new URL("icons/192x192/apps/quarro.png", scope).href,
  });
}

self.addEventListener("message", (event) => {
  const reminder = event.data?.reminder;
  if (reminder && typeof reminder.id === "string" && Number.isFinite(reminder.at)) event.waitUntil(ChangeReminders(() => Offer(reminder)));
});

self.addEventListener("periodicsync", (event) => {
  if (event.tag === "quarro-reminders") event.waitUntil(ChangeReminders(ShowDue));
});
