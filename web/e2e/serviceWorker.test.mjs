import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, serveDist } from './harness.mjs';

describe('service worker from a web origin', () => {
  let server;
  let browser;
  before(async () => {
    server = await serveDist();
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test('precaches the start route and keeps the page usable offline', async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    const warnings = [];
    page.on('console', (m) => m.type() === 'warning' && warnings.push(m.text()));
    await page.goto(server.url + '/kantei');
    const caches = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const names = await caches.keys();
      const cache = await caches.open('hoshido-v1');
      const urls = (await cache.keys()).map((r) => new URL(r.url).pathname).sort();
      return { names, urls };
    });
    assert.deepEqual(caches.names, ['hoshido-v1']);
    for (const path of ['/kantei', '/manifest.webmanifest', '/icons/icon-192.png', '/icons/icon-512.png', '/icons/apple-touch-icon.png']) {
      assert.ok(caches.urls.includes(path), `${path} is precached`);
    }
    assert.deepEqual(warnings.filter((w) => w.includes('[PWA]')), []);

    // Once controlled, the page loads again without the network.
    await page.reload();
    await page.evaluate(() => navigator.serviceWorker.controller !== null || new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r)));
    await context.setOffline(true);
    await page.reload();
    await page.getByText('鑑定文データを読み込めませんでした').waitFor();
    await context.close();
  });

  test('activation leaves only the current cache', async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(server.url + '/kantei');
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      await caches.open('hoshido-v0');
    });
    // A new worker version activates and removes every other cache.
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.unregister();
      await navigator.serviceWorker.register('/sw.js?v=2', { scope: '/' });
      await navigator.serviceWorker.ready;
    });
    const names = await page.evaluate(async () => {
      for (let i = 0; i < 100; i++) {
        const keys = await caches.keys();
        if (keys.length === 1) return keys;
        await new Promise((r) => setTimeout(r, 100));
      }
      return caches.keys();
    });
    assert.deepEqual(names, ['hoshido-v1']);
    await context.close();
  });
});
