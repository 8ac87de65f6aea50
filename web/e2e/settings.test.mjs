// The settings page in Chromium: whole-page pictures in both themes (written
// to HOSHIDO_SCREENSHOTS when set) and what real typing and pasting do.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { loadBundle } from '../../tools/content/bundle.mjs';
import { installTestBridge, launchBrowser, serveDist } from './harness.mjs';

const bundleText = JSON.stringify(loadBundle(new URL('../../content', import.meta.url).pathname));
const shots = process.env.HOSHIDO_SCREENSHOTS;

describe('settings page', () => {
  let server;
  let browser;
  let page;
  before(async () => {
    server = await serveDist();
    browser = await launchBrowser();
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    await installTestBridge(context, { answers: { load_text_vault: bundleText, 'app.version': '0.1.0' } });
    page = await context.newPage();
    await page.goto(server.url + '/');
    await page.getByRole('tab', { name: '設定' }).or(page.getByRole('button', { name: '設定', exact: true })).click();
    await page.getByText('中心星の解説（本質・性格）').waitFor();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test('pictures of the whole page in the dark and the light theme', { skip: !shots }, async () => {
    mkdirSync(shots, { recursive: true });
    // Every kind of badge and state on the page: changed terms, corners (one
    // disabled), a module switched off, a rewritten entry and an open editor.
    await page.locator('[data-term="nikkan"] input').fill('日主');
    await page.locator('[data-term="star:天将星"] input').fill('帝旺');
    await page.locator('[data-term="star:天将星"] input').blur();
    await page.getByPlaceholder('セクションのタイトル（例: 今月のラッキーアイテム）').fill('今月のラッキーアイテム');
    await page.getByPlaceholder('本文（改行で段落を区切れます）').fill('一段目の本文です。\n\n二段目の本文です。');
    await page.getByRole('button', { name: '＋ セクションを追加' }).click();
    await page.getByLabel('総合診断', { exact: true }).check();
    await page.getByPlaceholder('セクションのタイトル（例: 今月のラッキーアイテム）').fill('非表示のコーナー');
    await page.getByPlaceholder('本文（改行で段落を区切れます）').fill('本文');
    await page.getByRole('button', { name: '＋ セクションを追加' }).click();
    await page.locator('li', { hasText: '非表示のコーナー' }).getByLabel('表示・印刷').uncheck();
    await page.getByRole('switch', { name: '⑥ どんな金運か を出力' }).click();
    await page.locator('[data-category="center"] summary').click();
    const entry = page.locator('[data-entry="center:貫索星"]');
    await entry.getByText('✎ 書き換える').click();
    await entry.locator('textarea').fill('自分の足で立つ、独立独歩の星です。');
    await entry.getByText('保存して反映').click();
    await page.locator('[data-entry="center:石門星"]').getByText('✎ 書き換える').click();
    for (const theme of ['dark', 'light']) {
      if (theme === 'light') await page.getByRole('button', { name: 'ライトモードに切り替え' }).click();
      await page.evaluate(() => document.fonts.ready);
      await page.screenshot({ path: join(shots, `settings-${theme}.png`), fullPage: true });
      // The same page in screen-sized pieces, easier to look at one by one.
      const height = await page.evaluate(() => document.documentElement.scrollHeight);
      for (let y = 0, n = 1; y < height; y += 1000, n++) {
        const clip = { x: 0, y, width: 1280, height: Math.min(1000, height - y) };
        await page.screenshot({ path: join(shots, `settings-${theme}-${n}.png`), fullPage: true, clip });
      }
    }
    await page.getByRole('button', { name: 'ダークモードに切り替え' }).click();
    await page.locator('[data-entry="center:石門星"]').getByText('キャンセル').click();
  });

  test('the desktop card shows the version; pasting 10,000 characters into a paragraph keeps 2,000', async () => {
    assert.equal(await page.getByTestId('app-version').textContent(), '0.1.0');
    await page.getByText('バージョン: 0.1.0', { exact: true }).waitFor();
    const group = page.locator('[data-category="gogyo"]');
    await group.locator('summary').click();
    await group.locator('[data-entry="gogyo:木"]').getByText('✎ 書き換える').click();
    const area = group.locator('[data-entry="gogyo:木"] textarea');
    await area.click();
    await page.keyboard.press('Control+A');
    await page.keyboard.insertText('木'.repeat(10000));
    assert.equal((await area.inputValue()).length, 2000);
    await group.getByText('キャンセル').click();
  });
});
