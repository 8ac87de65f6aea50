import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { startDesktop } from './webdriver.mjs';

describe('desktop program', () => {
  let desktop;
  before(async () => {
    desktop = await startDesktop();
  });
  after(async () => {
    await desktop?.close();
  });

  test('opens its window on the embedded start page', async () => {
    assert.equal(await desktop.url(), 'hoshido://app/index.html');
    assert.equal(await desktop.title(), 'HOSHIDO');
  });

  test('installs the sealed texts and shows the default chart computed by the wasm core', async () => {
    const dayPillar = await desktop.waitFor(
      `const s = document.querySelector('[data-testid="stem-day"] div')?.textContent;
       const b = document.querySelector('[data-testid="branch-day"] div')?.textContent;
       return s && b && s + b`,
    );
    assert.equal(dayPillar, '辛亥');
  });

  test("draws the program's texts in its own faces, and a name's other characters from the subsets", async () => {
    const loaded = (family) =>
      desktop.execute('return [...document.fonts].filter((f) => f.family.includes(arguments[0]) && f.status === "loaded").length;', [family]);
    await desktop.waitFor(`return document.fonts.status === 'loaded' && [...document.fonts].some((f) => f.family === 'HOSHIDO Sans' && f.status === 'loaded');`);
    // A subset loaded for a character the program's faces hold would mean
    // overlapping ranges, or texts changed without rerunning tools/fonts/faces.py.
    assert.equal(await loaded('Noto Sans JP'), 0, 'no Noto Sans subset for the chart and its texts');
    assert.equal(await loaded('Noto Serif JP'), 0, 'no Noto Serif subset for the chart and its texts');
    await desktop.execute(`const name = document.createElement('p');
      name.style.fontFamily = 'var(--font-sans-jp)';
      name.textContent = '髙橋 𠮷野';
      document.body.append(name);`);
    await desktop.waitFor(`return [...document.fonts].some((f) => f.family === 'Noto Sans JP Variable' && f.status === 'loaded');`);
  });

  test('a host call round-trips through the bridge', async () => {
    assert.equal(await desktop.execute(`return window.__HOSHIDO__.invoke('app.version', {})`), '0.1.0');
  });

  test('the bridge rejects unknown commands with one message string', async () => {
    const message = await desktop.execute(
      `try { await window.__HOSHIDO__.invoke('no_such_command', {}); return 'resolved'; }
       catch (e) { return typeof e === 'string' ? e : 'not a string: ' + e; }`,
    );
    assert.match(message, /no_such_command/);
  });

  test('serves paths the way the asset table resolves them', async () => {
    const result = await desktop.execute(`
      const get = async (p) => { const r = await fetch(p); return [r.status, r.headers.get('content-type'), (await r.text()).length > 0]; };
      return { kantei: await get('/kantei/'), missing: await get('/no/such/file'), manifest: await get('/manifest.webmanifest') };
    `);
    assert.deepEqual(result.kantei, [200, 'text/html; charset=utf-8', true]);
    assert.deepEqual(result.missing, [200, 'text/html; charset=utf-8', true]);
    assert.deepEqual(result.manifest, [200, 'application/manifest+json', true]);
  });
});
