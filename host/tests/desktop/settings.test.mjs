// The settings page in the real program, used with a real mouse and keyboard:
// a renamed term and star, a rewritten dictionary entry and a shared corner
// reach the chart tab at once and are still there after a restart.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startDesktop } from './webdriver.mjs';
import { realInput } from './realInput.mjs';

const dataRoot = mkdtempSync(join(tmpdir(), 'hoshido-settings-'));
const rewritten = '龍高星は旅と学びの星です。';

/** Marks the first element under `selector` whose text is `text`, so that a real click can find it. */
async function markByText(desktop, selector, text) {
  const found = await desktop.execute(
    `document.querySelectorAll('[data-click-target]').forEach((e) => e.removeAttribute('data-click-target'));
     const el = [...document.querySelectorAll(arguments[0])].find((e) => e.textContent.trim() === arguments[1]);
     if (el) el.setAttribute('data-click-target', '');
     return Boolean(el);`,
    [selector, text],
  );
  assert.ok(found, `${selector} with the text ${text}`);
  return '[data-click-target]';
}

async function openTab(desktop, input, label) {
  await input.click(await markByText(desktop, '[role="tab"]', label));
  await desktop.waitFor(
    `return [...document.querySelectorAll('[role="tab"]')].find((t) => t.textContent === arguments[0])?.getAttribute('aria-selected') === 'true';`,
    {},
    [label],
  );
}

/**
 * Replaces the text of the field under `selector` with key presses after a
 * real click. Characters outside the keyboard map reach the web view only
 * now and then under Xvfb (xdotool remaps a spare key for each), so each key
 * is checked as it lands and a missed or late one is typed again or erased.
 */
async function typeInto(desktop, input, selector, text) {
  const value = () => desktop.execute('return document.querySelector(arguments[0]).value;', [selector]);
  await input.click(selector);
  await input.key('ctrl+a', 'BackSpace');
  for (let presses = 0; presses < text.length * 8; presses++) {
    const shown = await value();
    if (shown === text) return;
    if (!text.startsWith(shown)) {
      await input.key('End', 'BackSpace');
      continue;
    }
    await input.type(text[shown.length]);
    await desktop
      .waitFor('return document.querySelector(arguments[0]).value !== arguments[1];', { timeout: 1500 }, [selector, shown])
      .catch(() => undefined); // not landed: typed again
  }
  assert.equal(await value(), text, `typing into ${selector}`);
}

const storedSettings = (desktop) =>
  desktop.execute(`return JSON.parse(localStorage.getItem('hoshido-fortune-v1')).state;`);
const text = (desktop, selector) => desktop.execute(`return document.querySelector(arguments[0])?.textContent ?? null;`, [selector]);

describe('settings edited with a real mouse and keyboard', () => {
  let desktop;
  let input;
  before(async () => {
    desktop = await startDesktop({ dataRoot });
    await desktop.waitFor(`return document.querySelector('[role="tab"]')`);
    input = await realInput(desktop);
    await openTab(desktop, input, '設定');
    await desktop.waitFor(`return document.querySelector('[data-category="center"]')`);
  });
  after(async () => {
    await desktop?.close();
  });

  test('renaming a term and a star stores the names as the field is left', async () => {
    await typeInto(desktop, input, '[data-term="insen"] input', '干支表');
    await typeInto(desktop, input, '[data-term="star:龍高星"] input', '改革星');
    await input.click('footer');
    await desktop.waitFor(`return document.querySelectorAll('[data-term] .line-through').length === 2;`);
    assert.deepEqual((await storedSettings(desktop)).labelOverrides, { insen: '干支表', 'star:龍高星': '改革星' });
  });

  test('rewriting a dictionary entry replaces its text and badges it', async () => {
    await input.click('[data-category="center"] summary');
    await input.click(await markByText(desktop, '[data-entry="center:龍高星"] button', '✎ 書き換える'));
    await typeInto(desktop, input, '[data-entry="center:龍高星"] textarea', rewritten);
    await input.click(await markByText(desktop, '[data-entry="center:龍高星"] button', '保存して反映'));
    await desktop.waitFor(`return document.querySelector('[data-entry="center:龍高星"] p')?.textContent === arguments[0];`, {}, [rewritten]);
    assert.match(await text(desktop, '[data-entry="center:龍高星"]'), /カスタム/);
  });

  test('adding a shared corner lists it', async () => {
    await typeInto(desktop, input, '[data-testid="corner-form"] input[type="text"]', '今月のお守り');
    await typeInto(desktop, input, '[data-testid="corner-form"] textarea', '水晶のペンダント');
    await input.click('[data-testid="corner-form"] button[type="submit"]');
    await desktop.waitFor(`return [...document.querySelectorAll('[data-corner]')].some((c) => c.textContent.includes('今月のお守り'));`);
    const sections = (await storedSettings(desktop)).customSections;
    assert.deepEqual(
      sections.map(({ target, title, content, isEnabled }) => ({ target, title, content, isEnabled })),
      [{ target: 'kantei', title: '今月のお守り', content: '水晶のペンダント', isEnabled: true }],
    );
  });

  // Pictures of the page in the real window, written to HOSHIDO_SCREENSHOTS when set.
  test('pictures of the settings page in both themes', { skip: !process.env.HOSHIDO_SCREENSHOTS }, async () => {
    const dir = process.env.HOSHIDO_SCREENSHOTS;
    mkdirSync(dir, { recursive: true });
    const themeButton = (name) => `button[aria-label="${name}"]`;
    for (const [theme, toggle] of [['dark', null], ['light', 'ライトモードに切り替え']]) {
      if (toggle) await input.click(themeButton(toggle));
      for (const [part, selector] of [['terms', '[data-term="insen"]'], ['corners', '[data-corner]'], ['dictionary', '[data-entry="center:龍高星"]']]) {
        await desktop.execute(`document.querySelector(arguments[0]).scrollIntoView({ block: 'center' });`, [selector]);
        await new Promise((r) => setTimeout(r, 300));
        writeFileSync(join(dir, `desktop-${theme}-${part}.png`), Buffer.from(await desktop.screenshot(), 'base64'));
      }
    }
    await input.click(themeButton('ダークモードに切り替え'));
  });

  test('the chart tab shows the new term at once', async () => {
    await openTab(desktop, input, '命式');
    const headings = await desktop.execute(`return [...document.querySelectorAll('h2')].map((h) => h.textContent);`);
    assert.ok(headings.includes('干支表（三柱と蔵干）'), headings.join(' / '));
  });
});

// An automated view keeps its web storage in memory only, so here the restart
// finds what lives in the database (the dictionary); the settings' own key is
// checked across restarts of the program run normally (appraisal.test.mjs).
describe('after a restart', () => {
  let desktop;
  before(async () => {
    desktop = await startDesktop({ dataRoot });
    await desktop.waitFor(`return document.querySelector('[role="tab"]')`);
  });
  after(async () => {
    await desktop?.close();
  });

  test('the dictionary entry is kept', async () => {
    await desktop.execute(
      `[...document.querySelectorAll('[role="tab"]')].find((t) => t.textContent === '設定').click();`,
    );
    await desktop.waitFor(`return document.querySelector('[data-entry="center:龍高星"] p')?.textContent === arguments[0];`, {}, [rewritten]);
  });
});
