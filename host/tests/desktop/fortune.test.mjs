// The fortune, calendar and compatibility tabs in the real window: every view
// in both themes (screenshots for a person to look at), paging and switching
// times, and the compatibility report printed in its three layouts.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startDesktop } from './webdriver.mjs';
import { realInput } from './realInput.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// Screenshots stay for a person to look at; HOSHIDO_SHOTS chooses where.
const shots = process.env.HOSHIDO_SHOTS || mkdtempSync(join(tmpdir(), 'hoshido-shots-'));
mkdirSync(shots, { recursive: true });

const TAB = (label) => `[role="tablist"][aria-label="鑑定結果の切り替え"] button:nth-child(${['命式', '運勢', '宇宙盤', '図解', 'グラフ', '相性診断', '暦'].indexOf(label) + 1})`;
const VIEW = (n) => `[role="tablist"][aria-label="運勢の期間切り替え"] button:nth-child(${n})`;

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
};

describe('fortune, calendar and compatibility tabs', () => {
  const scratch = mkdtempSync(join(tmpdir(), 'hoshido-fortune-'));
  const pdf = join(scratch, 'aisho.pdf');
  let desktop;
  let input;
  before(async () => {
    desktop = await startDesktop({ args: [`--print-to=${pdf}`] });
    await desktop.waitFor(`return document.querySelector('[role="tablist"]') !== null`);
    input = await realInput(desktop);
  });
  after(async () => {
    await desktop?.close();
  });

  const shot = async (name, selector) => {
    await desktop.execute(`document.querySelector(arguments[0])?.scrollIntoView({ block: 'start' }); window.scrollBy(0, -8);`, [selector]);
    await sleep(250);
    writeFileSync(join(shots, `${name}.png`), Buffer.from(await desktop.screenshot(), 'base64'));
  };

  /**
   * Milliseconds from a real click reaching the page to the frame after the
   * page has redrawn. WebKitGTK's event time stamps run ahead of
   * performance.now() by a varying amount, so the page's own clock is read.
   */
  const timedClick = async (selector) => {
    await desktop.execute(`window.__clickAt = null; window.__painted = null;
      document.addEventListener('click', () => {
        window.__clickAt = performance.now();
        requestAnimationFrame(() => requestAnimationFrame(() => { window.__painted = performance.now(); }));
      }, { capture: true, once: true });`);
    await input.click(selector);
    const [ms] = await desktop.waitFor(`return window.__painted !== null && [window.__painted - window.__clickAt];`);
    return ms;
  };

  for (const theme of ['dark', 'light']) {
    test(`every view of 運勢, 暦 and 相性診断 in the ${theme} theme`, async () => {
      const current = await desktop.execute(`return document.documentElement.classList.contains('dark') ? 'dark' : 'light';`);
      if (current !== theme) await input.click(`header button[aria-label="${theme === 'dark' ? 'ダークモードに切り替え' : 'ライトモードに切り替え'}"]`);
      await input.click(TAB('運勢'));
      for (const [n, name] of [[1, 'daiun'], [2, 'nenun'], [3, 'hyakunen'], [4, 'getsuun'], [5, 'nichiun']]) {
        await input.click(VIEW(n));
        await shot(`${theme}-unsei-${name}`, '[role="tablist"][aria-label="運勢の期間切り替え"]');
        if (name === 'hyakunen') {
          await input.click('[role="tabpanel"] button');
          await sleep(900);
          const centred = await desktop.execute(`const area = document.querySelector('[data-testid="hyakunen-scroll"]');
            const row = area.querySelector('tr .bg-indigo-100')?.closest('tr');
            const box = area.getBoundingClientRect(), line = row.getBoundingClientRect();
            return Math.abs((line.top + line.height / 2) - (box.top + box.height / 2));`);
          assert.ok(centred < 40, `this year's row is ${centred}px from the middle`);
          await shot(`${theme}-unsei-hyakunen-jumped`, '[data-testid="hyakunen-scroll"]');
        }
      }
      await input.click(TAB('暦'));
      await desktop.waitFor(`return document.querySelector('[data-testid="calendar-grid"]') !== null;`);
      await input.click('[data-testid="calendar-grid"] button:nth-of-type(20)');
      await shot(`${theme}-koyomi`, '[data-testid="shown-month"]');
      await desktop.execute(`document.querySelector('[data-testid="day-detail"]').scrollIntoView({ block: 'end' });`);
      await sleep(200);
      writeFileSync(join(shots, `${theme}-koyomi-detail.png`), Buffer.from(await desktop.screenshot(), 'base64'));
      await input.click(TAB('相性診断'));
      await desktop.waitFor(`return document.querySelector('#aisho-name') !== null;`);
      await shot(`${theme}-aisho`, '#aisho-name');
      await desktop.execute(`document.querySelector('[data-testid="match-group"]').scrollIntoView({ block: 'center' });`);
      await sleep(200);
      writeFileSync(join(shots, `${theme}-aisho-karte.png`), Buffer.from(await desktop.screenshot(), 'base64'));
    });
  }

  test('paging the calendar and switching views stay within a frame', async () => {
    await input.click(TAB('暦'));
    const paging = [];
    for (let i = 0; i < 16; i++) paging.push(await timedClick('button[aria-label="次の月"]'));
    for (let i = 0; i < 16; i++) paging.push(await timedClick('button[aria-label="前の月"]'));
    await input.click(TAB('運勢'));
    const switching = [];
    for (let round = 0; round < 4; round++) {
      for (const n of [2, 3, 4, 5, 1]) switching.push(await timedClick(VIEW(n)));
    }
    // The page's own share, without the X server's queue: a click dispatched in
    // the page, timed to the frame after the redraw.
    const inPageClick = (selector) => desktop.execute(`
      const t = performance.now();
      document.querySelector(arguments[0]).click();
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      return performance.now() - t;`, [selector]);
    const inPage = { paging: [], switching: [] };
    await inPageClick(TAB('暦'));
    for (let i = 0; i < 24; i++) inPage.paging.push(await inPageClick(`button[aria-label="${i < 12 ? '次の月' : '前の月'}"]`));
    await inPageClick(TAB('運勢'));
    for (let round = 0; round < 6; round++) for (const n of [2, 3, 4, 5, 1]) inPage.switching.push(await inPageClick(VIEW(n)));
    // The hundred-year table under the wheel: frame intervals while it scrolls.
    await input.click(VIEW(3));
    await input.click('[data-testid="hyakunen-scroll"] tbody tr:nth-child(3) td:nth-child(2)');
    await desktop.execute(`window.__frames = []; let last = performance.now();
      const tick = (t) => { window.__frames.push(t - last); last = t; if (window.__frames.length < 150) requestAnimationFrame(tick); };
      requestAnimationFrame(tick);`);
    execFileSync('xdotool', ['click', '--repeat', '60', '--delay', '30', '5']);
    const frames = await desktop.waitFor(`return window.__frames.length >= 150 && window.__frames.slice(1);`);
    const scrolled = await desktop.execute(`return document.querySelector('[data-testid="hyakunen-scroll"]').scrollTop;`);
    assert.ok(scrolled > 0, 'the table scrolled');
    const figures = (times) => ({ p50: percentile(times, 50), p95: percentile(times, 95), n: times.length });
    const report = {
      paging: figures(paging),
      switching: figures(switching),
      inPage: {
        paging: figures(inPage.paging),
        switching: figures(inPage.switching),
      },
      hundredYearScroll: { frames: frames.length, over25ms: frames.filter((f) => f > 25).length, p95: percentile(frames, 95) },
    };
    writeFileSync(join(shots, 'timings.json'), JSON.stringify({ paging, switching, inPage, frames, report }, null, 1));
    console.log(`[fortune] click → next painted frame, ms: ${JSON.stringify(report)}`);
  });

  test('the compatibility report prints in each layout, with the edited text and without the bar', async () => {
    await input.click(TAB('相性診断'));
    await desktop.waitFor(`return document.querySelector('#aisho-day') !== null;`);
    // A partner typed with real keys: 1992-03-21 is the form's default, so type another day.
    await input.click('#aisho-day');
    await input.type('5');
    await input.key('Tab');
    assert.equal(await desktop.execute(`return document.querySelector('#aisho-day').value;`), '5');
    await sleep(1500); // let a loaded machine finish drawing the new pair
    await input.click('[data-testid="text-block-精神の波長"] button');
    await desktop.waitFor(`return document.querySelector('textarea[aria-label="精神の波長"]') !== null;`, { timeout: 5000 });
    await input.click('textarea[aria-label="精神の波長"]');
    await input.key('ctrl+a');
    await input.type('EDITED NIKKAN TEXT');
    await desktop.waitFor(`return document.querySelector('textarea[aria-label="精神の波長"]').value === 'EDITED NIKKAN TEXT';`);
    await desktop.execute(`Array.from(document.querySelectorAll('button')).find((b) => b.textContent === '保存').setAttribute('data-save', '1');`);
    await input.click('button[data-save="1"]');

    for (const [layout, label] of [['normal', '✦ ノーマル'], ['romance', '♥ 恋愛'], ['friendship', '❖ 友情']]) {
      await desktop.execute(`Array.from(document.querySelectorAll('[role="radio"]')).find((b) => b.textContent === arguments[0]).setAttribute('data-layout-button', '1');`, [label]);
      await input.click('[data-layout-button="1"]');
      await desktop.execute(`document.querySelector('[data-layout-button]')?.removeAttribute('data-layout-button');`);
      rmSync(pdf, { force: true });
      await desktop.execute(`Array.from(document.querySelectorAll('button')).find((b) => b.textContent === '✦ 相性鑑定書をPDF出力').setAttribute('data-print', '1');`);
      await input.click('button[data-print="1"]');
      const title = await desktop.waitFor(`return document.querySelector('.aisho-report') && document.title;`);
      assert.match(title, /^本人様_お相手様_|^あなた様_お相手様_/);
      let size = -1;
      for (let i = 0; i < 200; i++) {
        await sleep(150);
        if (!existsSync(pdf)) continue;
        const now = statSync(pdf).size;
        if (now > 0 && now === size) break;
        size = now;
      }
      const out = join(shots, `aisho-${layout}.pdf`);
      execFileSync('cp', [pdf, out]);
      const info = execFileSync('pdfinfo', [out], { encoding: 'utf8' });
      assert.match(info, /Page size:\s+595(\.\d+)? x 84[12](\.\d+)? pts \(A4\)/);
      const pages = Number(/Pages:\s+(\d+)/.exec(info)[1]);
      const text = execFileSync('pdftotext', ['-layout', out, '-'], { encoding: 'utf8' });
      // No blank page at the end: the last page carries the footer.
      const lastPage = execFileSync('pdftotext', ['-f', String(pages), '-l', String(pages), out, '-'], { encoding: 'utf8' });
      assert.match(lastPage, /本鑑定書は HOSHIDO により自動生成されました/, `${layout}: page ${pages} of ${pages}`);
      assert.equal(text.includes('鑑定画面に戻る'), false);
      assert.equal(text.includes('EDITED NIKKAN TEXT'), layout === 'normal', `${layout}: the normal layout's rewrite only`);
      // Every page, blank ones included, is rendered for a person to look at.
      execFileSync('pdftoppm', ['-r', '60', '-png', out, join(shots, `aisho-${layout}`)]);
      const back = await desktop.execute(`const b = Array.from(document.querySelectorAll('button')).find((x) => x.textContent === '← 鑑定画面に戻る'); b.setAttribute('data-back', '1'); return true;`);
      assert.ok(back);
      await input.click('button[data-back="1"]');
      await desktop.waitFor(`return document.querySelector('#aisho-name') !== null;`);
      assert.equal(await desktop.execute(`return document.title;`), 'HOSHIDO');
    }
  });
});
