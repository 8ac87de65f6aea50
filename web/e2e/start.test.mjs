import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { installTestBridge, launchBrowser, serveDist } from './harness.mjs';

describe('start page in a browser', () => {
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

  test('shows the day pillar computed by the wasm core, outside the desktop shell', async () => {
    const page = await browser.newPage();
    await page.goto(server.url + '/');
    await page.getByTestId('day-pillar').waitFor();
    assert.equal(await page.getByTestId('day-pillar').textContent(), '戊午');
    assert.equal(await page.getByTestId('app-version').textContent(), 'ブラウザ');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'ja');
    assert.equal(await page.title(), 'HOSHIDO');
    await page.close();
  });

  test('asks the host for its version through the bridge', async () => {
    const context = await browser.newContext();
    await installTestBridge(context, { answers: { 'app.version': '0.1.0' } });
    const page = await context.newPage();
    await page.goto(server.url + '/kantei');
    await page.getByText('0.1.0').waitFor();
    const calls = await page.evaluate(() => window.__HOSHIDO_CALLS__);
    assert.deepEqual(calls, [{ name: 'app.version', args: {} }]);
    await context.close();
  });
});
