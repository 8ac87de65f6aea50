import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { loadBundle } from '../../tools/content/bundle.mjs';
import { installTestBridge, launchBrowser, serveDist } from './harness.mjs';

const bundleText = JSON.stringify(loadBundle(new URL('../../content', import.meta.url).pathname));

describe('page start-up', () => {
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

  async function openDesktopPage(path = '/', answers = {}) {
    const context = await browser.newContext();
    await installTestBridge(context, { answers: { load_text_vault: bundleText, ...answers } });
    const page = await context.newPage();
    await page.goto(server.url + path);
    return { context, page };
  }

  test('in a plain browser the gate explains that texts need the desktop program', async () => {
    const page = await browser.newPage();
    await page.goto(server.url + '/');
    await page.getByText('鑑定文データを読み込めませんでした').waitFor();
    await page.getByText('ブラウザ実行では鑑定文データを読み込めません（デスクトップアプリでご利用ください）。').waitFor();
    assert.equal(await page.getByRole('button', { name: '再試行' }).count(), 1);
    assert.equal(await page.evaluate(() => document.documentElement.classList.contains('desktop-native')), false);
    const head = await page.evaluate(() => ({
      lang: document.documentElement.lang,
      classes: document.documentElement.className,
      title: document.title,
      theme: document.querySelector('meta[name="theme-color"]')?.getAttribute('content'),
      manifest: document.querySelector('link[rel="manifest"]')?.getAttribute('href'),
    }));
    assert.deepEqual(head, {
      lang: 'ja',
      classes: 'dark font-var-sans font-var-serif',
      title: 'HOSHIDO',
      theme: '#1e293b',
      manifest: '/manifest.webmanifest',
    });
    await page.close();
  });

  test('a failing vault shows the host message in brackets and retries on request', async () => {
    const context = await browser.newContext();
    await installTestBridge(context, { rejects: { load_text_vault: '鑑定文データの復号に失敗しました（ファイル破損の可能性）' } });
    const page = await context.newPage();
    await page.goto(server.url + '/kantei');
    await page.getByText('鑑定文データの読み込みに失敗しました（鑑定文データの復号に失敗しました（ファイル破損の可能性））').waitFor();
    await page.getByRole('button', { name: '再試行' }).click();
    await page.getByText('鑑定文データを読み込めませんでした').waitFor();
    const calls = await page.evaluate(() => window.__HOSHIDO_CALLS__.filter((c) => c.name === 'load_text_vault').length);
    assert.equal(calls, 2);
    await context.close();
  });

  test('a core that cannot be fetched shows its message; the retry loads it and shows the chart', async () => {
    const context = await browser.newContext();
    await installTestBridge(context, { answers: { load_text_vault: bundleText } });
    let coreRequests = 0;
    let coreMissing = true;
    await context.route('**/*.wasm', (route) => {
      coreRequests += 1;
      return coreMissing ? route.fulfill({ status: 404, body: 'missing' }) : route.continue();
    });
    const page = await context.newPage();
    await page.goto(server.url + '/');
    await page.getByText(/^計算エンジンを読み込めませんでした（.+）$/).waitFor();
    // The document's early fetch failed, and the module then tried on its own.
    assert.ok(coreRequests >= 2, `${coreRequests} requests for the core`);
    coreMissing = false;
    await page.getByRole('button', { name: '再試行' }).click();
    await page.getByTestId('figure-節年').waitFor();
    assert.equal(await page.getByTestId('figure-節年').textContent(), '1990年・庚午年生まれ');
    const vaultCalls = await page.evaluate(() => window.__HOSHIDO_CALLS__.filter((c) => c.name === 'load_text_vault').length);
    assert.equal(vaultCalls, 2);
    await context.close();
  });

  test('with the texts installed the appraisal screen shows the default chart, in the desktop look', async () => {
    const { context, page } = await openDesktopPage('/');
    await page.getByText('算命学 命式鑑定').waitFor();
    assert.equal(await page.getByTestId('stem-day').locator('div').first().textContent(), '辛');
    assert.equal(await page.getByTestId('branch-day').locator('div').first().textContent(), '亥');
    assert.equal(await page.getByTestId('figure-節年').textContent(), '1990年・庚午年生まれ');
    assert.equal(await page.evaluate(() => document.documentElement.classList.contains('desktop-native')), true);
    await context.close();
  });

  test('the chart follows every committed keystroke, and an impossible date shows its message', async () => {
    const { context, page } = await openDesktopPage('/kantei');
    const year = page.locator('#kantei-year');
    await year.click();
    await page.keyboard.type('2023');
    await page.locator('#kantei-month').fill('2');
    await page.locator('#kantei-day').fill('29');
    await page.getByRole('alert').filter({ hasText: '2023年2月は28日までです' }).waitFor();
    await page.getByText('入力内容を確認してください。').waitFor();
    assert.equal(await page.getByRole('button', { name: 'PDF鑑定書を出力' }).isDisabled(), true);
    await page.getByRole('tab', { name: '設定' }).click();
    assert.equal(await page.getByText('入力内容を確認してください。').count(), 0);
    await page.getByRole('tab', { name: '命式' }).click();
    await page.locator('#kantei-day').fill('28');
    await page.getByTestId('figure-節年').waitFor();
    assert.equal(await page.getByTestId('figure-節年').textContent(), '2023年・癸卯年生まれ');
    await context.close();
  });

  test('full-width digits, out-of-range years and the zoom limits', async () => {
    const { context, page } = await openDesktopPage('/kantei');
    const year = page.locator('#kantei-year');
    await year.fill('２０２０');
    assert.equal(await page.getByTestId('figure-節年').textContent(), '2020年・庚子年生まれ');
    await year.fill('3000');
    await page.locator('#kantei-name').click(); // blur clamps to 2068
    assert.equal(await year.inputValue(), '2068');
    assert.equal(await page.getByTestId('figure-節年').textContent(), '2068年・戊子年生まれ');
    for (let i = 0; i < 5; i++) await page.getByRole('button', { name: '画面を縮小' }).click();
    assert.equal(await page.getByRole('button', { name: 'ズームを100%に戻す' }).textContent(), '80%');
    for (let i = 0; i < 10; i++) await page.getByRole('button', { name: '画面を拡大' }).click();
    assert.equal(await page.getByRole('button', { name: 'ズームを100%に戻す' }).textContent(), '160%');
    assert.equal(await page.evaluate(() => document.documentElement.style.getPropertyValue('--app-zoom')), '1.6');
    await context.close();
  });

  test('the theme switch and the stored settings survive a reload', async () => {
    const { context, page } = await openDesktopPage('/kantei');
    await page.getByRole('button', { name: 'ライトモードに切り替え' }).click();
    assert.equal(await page.evaluate(() => document.documentElement.classList.contains('dark')), false);
    await page.reload();
    await page.getByRole('button', { name: 'ダークモードに切り替え' }).waitFor();
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('hoshido-fortune-v1')));
    assert.equal(stored.version, 0);
    assert.equal(stored.state.appTheme, 'light');
    await context.close();
  });

  test('the private memo is read from storage and written back on every change', async () => {
    const context = await browser.newContext();
    await context.addInitScript(() => {
      if (!sessionStorage.getItem('seeded')) {
        localStorage.setItem('kantei_private_memo', '前回: 転職の相談');
        sessionStorage.setItem('seeded', '1');
      }
    });
    await installTestBridge(context, { answers: { load_text_vault: bundleText } });
    const page = await context.newPage();
    await page.goto(server.url + '/kantei');
    await page.getByRole('button', { name: 'プライベートメモを開く' }).click();
    const memo = page.getByPlaceholder('相談者の悩み、次回の課題、印象などをここにメモします...');
    assert.equal(await memo.inputValue(), '前回: 転職の相談');
    await memo.fill('次回: 引っ越しの時期');
    assert.equal(await page.evaluate(() => localStorage.getItem('kantei_private_memo')), '次回: 引っ越しの時期');
    await page.reload();
    await page.getByRole('button', { name: 'プライベートメモを開く' }).click();
    assert.equal(await memo.inputValue(), '次回: 引っ越しの時期');
    await context.close();
  });

  test('inside the desktop shell the context menu works in fields only, and devtools keys are swallowed', async () => {
    const { context, page } = await openDesktopPage('/kantei');
    await page.locator('#kantei-name').waitFor();
    const prevented = await page.evaluate(() => {
      const fire = (target, event) => {
        const e = new event.constructor(event.type, { bubbles: true, cancelable: true, ...event.init });
        target.dispatchEvent(e);
        return e.defaultPrevented;
      };
      const menu = { type: 'contextmenu', constructor: MouseEvent, init: {} };
      const key = (init) => ({ type: 'keydown', constructor: KeyboardEvent, init });
      const field = document.querySelector('#kantei-name');
      const heading = document.querySelector('h1');
      return {
        menuInField: fire(field, menu),
        menuElsewhere: fire(heading, menu),
        f12: fire(field, key({ key: 'F12' })),
        ctrlShiftI: fire(field, key({ key: 'i', ctrlKey: true, shiftKey: true })),
        cmdShiftI: fire(field, key({ key: 'I', metaKey: true, shiftKey: true })),
        shiftI: fire(field, key({ key: 'I', shiftKey: true })),
      };
    });
    assert.deepEqual(prevented, {
      menuInField: false,
      menuElsewhere: true,
      f12: true,
      ctrlShiftI: true,
      cmdShiftI: true,
      shiftI: false,
    });
    await context.close();
  });

  test('unknown routes show the not-found view', async () => {
    const { context, page } = await openDesktopPage('/no-such-route');
    await page.getByText('404: This page could not be found.').waitFor();
    await context.close();
  });
});
