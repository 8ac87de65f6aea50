// Browser-test harness: serves the built page on loopback the way the desktop
// host resolves paths, and starts Debian's Chromium through playwright-core.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const distDir = fileURLToPath(new URL('../dist', import.meta.url));

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.woff2': 'font/woff2',
  '.woff': 'font/woff',
  '.otf': 'font/otf',
  '.json': 'application/json',
  '.txt': 'text/plain; charset=utf-8',
};

async function tryRead(path) {
  try {
    return await readFile(join(distDir, normalize(path)));
  } catch {
    return undefined;
  }
}

/** Starts the server on 127.0.0.1 and a free port; resolves to { url, close }. */
export async function serveDist() {
  const server = createServer(async (req, res) => {
    let path = decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname);
    if (path.endsWith('/') && path.length > 1) path = path.slice(0, -1);
    if (path === '/' || path === '') path = '/index.html';
    for (const candidate of [path, `${path}.html`, `${path}/index.html`, '/index.html']) {
      const body = await tryRead(candidate);
      if (body) {
        res.writeHead(200, { 'Content-Type': types[extname(candidate)] ?? 'application/octet-stream' });
        res.end(body);
        return;
      }
    }
    res.writeHead(404).end();
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return { url: `http://127.0.0.1:${port}`, close: () => new Promise((r) => server.close(r)) };
}

export function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}

/**
 * Installs a stand-in for the desktop bridge before any page script runs.
 * `answers` maps command names to results; a string under `rejects` makes
 * that command reject with it.
 */
export async function installTestBridge(context, { answers = {}, rejects = {} } = {}) {
  await context.addInitScript(
    ({ answers, rejects }) => {
      window.__HOSHIDO_CALLS__ = [];
      window.__HOSHIDO__ = Object.freeze({
        invoke(name, args) {
          window.__HOSHIDO_CALLS__.push({ name, args });
          if (name in rejects) return Promise.reject(rejects[name]);
          if (name in answers) return Promise.resolve(answers[name]);
          return Promise.reject(`command ${name} not found`);
        },
      });
    },
    { answers, rejects },
  );
}
