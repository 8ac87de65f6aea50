// Screenshots of the chart tabs in the real window, in both themes and at
// 80 % and 130 % zoom, kept for a person to look at; the test checks that each
// tab drew its diagrams and that no text is clipped out of its card sideways.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { reloadWithSettings, startDesktop } from './webdriver.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const outDir = process.env.HOSHIDO_SCREENSHOT_OUT || mkdtempSync(join(tmpdir(), 'hoshido-tabs-'));
const TABS = [
  { label: '命式' },
  { label: '宇宙盤' },
  { label: '図解' },
  { label: 'グラフ' },
  { label: '家系' },
];

describe('chart tabs on screen', () => {
  let desktop;
  before(async () => {
    desktop = await startDesktop();
    await desktop.waitFor(`return document.querySelector('[data-testid="figure-節年"]')?.textContent`);
  });
  after(async () => {
    console.log(`[tabs] screenshots in ${outDir}`);
    await desktop?.close();
  });

  async function shoot(name) {
    // The viewport, scrolled down the tab content a screen at a time.
    const heights = await desktop.execute(`return [document.documentElement.scrollHeight, window.innerHeight];`);
    const tabTop = await desktop.execute(`return document.querySelector('[role="tablist"]').getBoundingClientRect().top + window.scrollY;`);
    let part = 0;
    for (let y = Math.max(0, tabTop - 20); part < 8; y += heights[1] - 80) {
      await desktop.execute(`window.scrollTo(0, arguments[0]);`, [y]);
      await sleep(150);
      writeFileSync(join(outDir, `${name}-${part}.png`), Buffer.from(await desktop.screenshot(), 'base64'));
      part += 1;
      if (y + heights[1] >= heights[0]) break;
    }
  }

  for (const theme of ['light', 'dark']) {
    for (const zoom of [0.8, 1.3]) {
      test(`${theme} theme at ${Math.round(zoom * 100)} %`, async () => {
        await reloadWithSettings(
          desktop,
          { appTheme: theme, appZoom: zoom },
          `return document.querySelector('[data-testid="figure-節年"]')?.textContent && document.querySelectorAll('[role="tab"]').length`,
        );
        for (const tab of TABS) {
          await desktop.execute(`[...document.querySelectorAll('[role="tab"]')].find((t) => t.textContent === arguments[0]).click();`, [tab.label]);
          // Cards below the first may follow a frame later: wait for the figures, then for the frame to settle.
          const drawn = await desktop
            .waitFor(`return document.querySelectorAll('main svg[role="img"], [role="tabpanel"] svg[role="img"], section svg[role="img"], [role="table"]').length;`, { timeout: 10000 })
            .catch(() => 0);
          assert.ok(drawn >= 1, `${tab.label} drew its figures`);
          await sleep(200);
          const overflow = await desktop.execute(
            `return [...document.querySelectorAll('section.rounded-2xl')].filter((card) => card.scrollWidth > card.clientWidth + 1 && !card.querySelector('.overflow-x-auto')).length;`,
          );
          assert.equal(overflow, 0, `${tab.label}: a card overflows sideways`);
          await shoot(`${tab.label}-${theme}-${Math.round(zoom * 100)}`);
        }
      });
    }
  }
});
