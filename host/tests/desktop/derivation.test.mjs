// The side panel 算出の根拠 in the real window, with a real mouse and keyboard:
// opened by a click on a star and by Enter on a focused figure, closed by Esc
// and by its button with the focus back on the figure, and opened from the
// luck table; the chart stays visible beside it. In both themes, with
// screenshots for a person to look at.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startDesktop } from './webdriver.mjs';
import { realInput } from './realInput.mjs';

const shots = process.env.HOSHIDO_SHOTS || mkdtempSync(join(tmpdir(), 'hoshido-shots-'));
mkdirSync(shots, { recursive: true });
const TAB = (label) => `[role="tablist"][aria-label="鑑定結果の切り替え"] button:nth-child(${['命式', '運勢'].indexOf(label) + 1})`;
const PANEL = '[data-testid="derivation-panel"]';

let desktop;
let input;
before(async () => {
  desktop = await startDesktop();
  await desktop.waitFor(`return document.querySelector('[data-figure="star-center"]')`, { timeout: 60000 });
  input = await realInput(desktop);
});
after(async () => {
  console.log(`[derivation] screenshots in ${shots}`);
  await desktop?.close();
});

const text = (selector) => desktop.execute(`return document.querySelector(arguments[0])?.textContent ?? null;`, [selector]);
const panelOpen = () => desktop.execute(`return document.querySelector(arguments[0]) !== null;`, [PANEL]);
// A key is handled when the page gets to it, which on a busy machine is after xdotool returns.
const focusMovesTo = (figure) =>
  desktop.waitFor(`return document.activeElement?.dataset?.figure === arguments[0];`, {}, [figure]);

async function shot(name) {
  await desktop.waitFor(`return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))));`);
  writeFileSync(join(shots, `${name}.png`), Buffer.from(await desktop.screenshot(), 'base64'));
}

/** The element the window shows at the middle of `selector`: the chart, not the panel over it. */
const seenAt = (selector) =>
  desktop.execute(
    `const r = document.querySelector(arguments[0]).getBoundingClientRect();
     const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
     return hit?.closest(arguments[1]) ? 'panel' : hit?.closest(arguments[0]) ? 'figure' : hit?.localName ?? null;`,
    [selector, PANEL],
  );

for (const theme of ['dark', 'light']) {
  test(`算出の根拠 by pointer and keyboard in the ${theme} theme`, async () => {
    const current = await desktop.execute(`return document.documentElement.classList.contains('dark') ? 'dark' : 'light';`);
    if (current !== theme) await input.click(`header button[aria-label="${theme === 'dark' ? 'ダークモードに切り替え' : 'ライトモードに切り替え'}"]`);
    await input.click(TAB('命式'));

    // A click on the centre star of the starting chart (1990-06-15 12:00, woman).
    const center = '[data-figure="star-center"]';
    await desktop.execute(`document.querySelector(arguments[0]).scrollIntoView({ block: 'center' });`, [center]);
    await input.click(center);
    await desktop.waitFor(`return document.querySelector(arguments[0]) !== null;`, {}, [PANEL]);
    assert.equal(await text('[data-testid="derivation-figure"]'), '胸の星（中心星）龍高星');
    const steps = await desktop.execute(`return [...document.querySelectorAll('[data-testid="derivation-step"]')].map((s) => s.textContent);`);
    assert.match(steps[1], /適用される節入り.*芒種 1990-06-06 07:46/);
    assert.match(steps.at(-1), /十大主星.*月支蔵干 己.*結果龍高星$/);
    assert.equal(await seenAt(center), 'figure', 'the chart stays visible beside the panel');
    assert.ok(
      await desktop.execute(
        `return document.querySelector('[aria-label="人体星図"]').getBoundingClientRect().right <= document.querySelector(arguments[0]).getBoundingClientRect().left;`,
        [PANEL],
      ),
      'the window makes room for the panel beside the star grid',
    );
    assert.equal(await desktop.execute(`return document.activeElement?.id;`), 'derivation-heading');
    await shot(`${theme}-derivation-star`);

    // Esc closes it and gives the focus back; Tab and Enter open the next figure.
    await input.key('Escape');
    await desktop.waitFor(`return document.querySelector(arguments[0]) === null;`, {}, [PANEL]);
    await focusMovesTo('star-center');
    await input.key('Tab');
    await focusMovesTo('star-west');
    await input.key('Return');
    await desktop.waitFor(`return document.querySelector('[data-testid="derivation-figure"]')?.textContent.startsWith('右手の星');`);
    await input.key('Escape');
    await desktop.waitFor(`return document.querySelector(arguments[0]) === null;`, {}, [PANEL]);

    // From the luck table: the start age differs between the schools for this chart.
    await input.click(TAB('運勢'));
    const ritsuun = '[role="tabpanel"][aria-label="大運"] [data-figure="daiun-ritsuun"]';
    await desktop.waitFor(`return document.querySelector(arguments[0]) !== null;`, {}, [ritsuun]);
    await input.click(ritsuun);
    await desktop.waitFor(`return document.querySelector('[data-testid="derivation-schools"]') !== null;`);
    assert.equal(await text('[data-testid="derivation-figure"]'), '立運3歳');
    assert.match(await text(PANEL), /日数 ÷ 3.*3\.0587….*四捨五入/);
    assert.match(await text('[data-testid="derivation-schools"]'), /高尾学館式（標準）（現在の流派）.*→ 3歳.*朱学院式.*切り上げ → 4歳/);
    await shot(`${theme}-derivation-ritsuun`);
    await input.click(`${PANEL} header button`);
    await desktop.waitFor(`return document.querySelector(arguments[0]) === null;`, {}, [PANEL]);
    await focusMovesTo('daiun-ritsuun');
    assert.equal(await panelOpen(), false);
  });
}
