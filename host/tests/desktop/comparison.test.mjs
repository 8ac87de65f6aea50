// The notes beside the chart in the real window, with a real mouse and
// keyboard: both candidate charts at a solar-term boundary and adopting one,
// the school comparison card and switching school from it, and the summer-time
// note with its button; in both themes, with screenshots for a person to look at.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startDesktop } from './webdriver.mjs';
import { realInput } from './realInput.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// Screenshots stay for a person to look at; HOSHIDO_SHOTS chooses where.
const shots = process.env.HOSHIDO_SHOTS || mkdtempSync(join(tmpdir(), 'hoshido-shots-'));
mkdirSync(shots, { recursive: true });

let desktop;
let input;
before(async () => {
  desktop = await startDesktop();
  await desktop.waitFor(`return document.querySelector('[data-testid="figure-節年"]')`, { timeout: 60000 });
  input = await realInput(desktop);
});
after(async () => {
  console.log(`[comparison] screenshots in ${shots}`);
  await desktop?.close();
});

const text = (selector) => desktop.execute(`return document.querySelector(arguments[0])?.textContent ?? null;`, [selector]);
const value = (selector) => desktop.execute(`return document.querySelector(arguments[0])?.value ?? null;`, [selector]);

/** Clicks into a field, types, and leaves it by clicking the footer, as a person would. */
async function typeInto(selector, typed) {
  await input.click(selector);
  await input.type(typed);
  await desktop.waitFor(`return document.querySelector(arguments[0]).value === arguments[1];`, { timeout: 20000 }, [selector, typed]);
  await input.click('footer');
}

async function typeDate(year, month, day) {
  await typeInto('#kantei-year', year);
  await typeInto('#kantei-month', month);
  await typeInto('#kantei-day', day);
}

async function shot(name, selector) {
  await desktop.execute(`document.querySelector(arguments[0])?.scrollIntoView({ block: 'start' }); window.scrollBy(0, -16);`, [selector]);
  await sleep(250);
  writeFileSync(join(shots, `${name}.png`), Buffer.from(await desktop.screenshot(), 'base64'));
}

for (const theme of ['dark', 'light']) {
  test(`boundary candidates, school comparison and summer time in the ${theme} theme`, async () => {
    const current = await desktop.execute(`return document.documentElement.classList.contains('dark') ? 'dark' : 'light';`);
    if (current !== theme) await input.click(`header button[aria-label="${theme === 'dark' ? 'ダークモードに切り替え' : 'ライトモードに切り替え'}"]`);

    // The program's starting chart, 1990-06-15 12:00, starts its luck a year later under 朱学院式.
    await typeDate('1990', '6', '15');
    if (await desktop.execute(`return document.querySelector('input[type="checkbox"]').checked;`)) await input.click('input[type="checkbox"]');
    await typeInto('input[aria-label="時"]', '12');
    await typeInto('input[aria-label="分"]', '0');
    const toggle = 'button[aria-controls="school-comparison-body"]';
    // The card starts closed, and stays open once opened (the second theme's run finds it open).
    const expanded = await desktop.execute(`return document.querySelector(arguments[0]).getAttribute('aria-expanded');`, [toggle]);
    assert.equal(expanded, theme === 'dark' ? 'false' : 'true');
    if (expanded === 'false') await input.click(toggle);
    await desktop.waitFor(`return document.querySelector('[data-testid="school-comparison-summary"]')?.textContent === '流派による違い: 立運（3歳→4歳）';`);
    assert.deepEqual(
      await desktop.execute(`return [...document.querySelectorAll('#school-comparison-body mark')].map((m) => m.textContent);`),
      ['立運3歳', '立運4歳'],
    );
    await shot(`${theme}-school-comparison`, '#school-comparison-body');
    const choose = await desktop.execute(`return document.querySelector('[data-testid^="choose-school-"]').dataset.testid.replace('choose-school-', '');`);
    assert.notEqual(await value('#kantei-school'), choose);
    await input.click(`[data-testid="choose-school-${choose}"]`);
    await desktop.waitFor(`return document.querySelector('#kantei-school').value === arguments[0];`, {}, [choose]);
    assert.equal(await text(`[data-testid="choose-school-${choose}"]`), null, 'the chosen school has no button any more');

    // 1984-02-05 without a time: 立春 begins that day at 00:19.
    await typeDate('1984', '2', '5');
    await input.click('input[type="checkbox"]');
    await desktop.waitFor(`return document.querySelector('[data-testid="term-instant"]')?.textContent === '立春 00:19';`);
    assert.match(await text('[aria-label="節入り前後の命式"]'), /節入り前の命式.*節入り後の命式/);
    assert.ok(await desktop.execute(`return document.body.textContent.includes('節入り日（立春）の生まれですが');`), 'the warning stands beside the candidates');
    await shot(`${theme}-candidates`, '[data-testid="figure-節年"]');

    const adopt = await text('[data-testid="adopt-before"]');
    const [hour, minute] = adopt.match(/(\d\d):(\d\d)/).slice(1).map(Number);
    await input.click('[data-testid="adopt-before"]');
    await desktop.waitFor(`return document.querySelector('input[aria-label="時"]')?.value === arguments[0];`, {}, [String(hour)]);
    assert.equal(await value('input[aria-label="分"]'), String(minute));
    assert.equal(await desktop.execute(`return document.querySelector('input[type="checkbox"]').checked;`), false);
    assert.equal(await desktop.execute(`return document.body.textContent.includes('節入り日（立春）の生まれですが');`), false, 'the warning is gone');
    assert.equal(await text('[data-testid="stem-month"] div'), '乙', 'the month pillar is the one before 立春 (乙丑)');
    assert.match(await text('[data-testid="near-term-note"]'), /節入り（立春 00:19）の\d+分前です/);
    await shot(`${theme}-near-term`, '[data-testid="figure-節年"]');

    // A 1949 summer-time birth: 10:00 on the clocks is 09:00 standard time.
    await typeDate('1949', '6', '1');
    await typeInto('input[aria-label="時"]', '10');
    await typeInto('input[aria-label="分"]', '0');
    await desktop.waitFor(`return document.querySelector('[data-testid="summer-time-take"]');`);
    assert.match(await text('[data-testid="summer-time-note"]'), /1949年6月1日 10:00 はサマータイム/);
    await shot(`${theme}-summer-time`, '#kantei-name');
    await input.click('[data-testid="summer-time-take"]');
    await desktop.waitFor(`return document.querySelector('input[aria-label="時"]').value === '9';`);
    assert.equal(await text('[data-testid="summer-time-note"]'), '夏時刻の 10:00 を、1時間戻して標準時の 09:00 に直しました。');
    assert.equal(await text('[data-testid="summer-time-take"]'), null);
    await shot(`${theme}-summer-time-taken`, '#kantei-name');
  });
}
