// The compatibility screen as a person uses it, with a real mouse and
// keyboard: a client registered from the quick register is sent to 相性 as the
// partner, lands in the partner form, a text block is rewritten and the
// report is printed through the program's real print path.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { waitForPdf } from './printedPdf.mjs';
import { realInput } from './realInput.mjs';
import { startDesktop } from './webdriver.mjs';

// The PDF and its page images stay for a person to look at.
const outDir = process.env.HOSHIDO_REPORT_OUT || mkdtempSync(join(tmpdir(), 'hoshido-aisho-'));
const pdf = join(outDir, 'aisho-from-register.pdf');
const PARTNER = 'Partner Client';
const REWRITE = 'EDITED RELATIONSHIP TEXT';

let desktop;
let input;
before(async () => {
  rmSync(pdf, { force: true });
  desktop = await startDesktop({ args: [`--print-to=${pdf}`] });
  await desktop.waitFor(`return document.querySelector('[data-testid="figure-節年"]')?.textContent`);
  input = await realInput(desktop);
});
after(async () => {
  await desktop?.close();
  console.log(`[aisho] output in ${outDir}`);
});

// Key events reach the page a little after xdotool returns (seconds on a loaded machine).
async function arrived(selector, text) {
  const seen = await desktop
    .waitFor(`return document.querySelector(arguments[0])?.value === arguments[1] && arguments[1];`, { timeout: 20000 }, [selector, text])
    .catch(() => desktop.execute(`return document.querySelector(arguments[0])?.value;`, [selector]));
  assert.equal(seen, text, `typed into ${selector}`);
}
/** Marks the first button whose text is `label` so that the pointer can find it. */
const buttonByText = async (label, scope = 'document') => {
  const found = await desktop.execute(
    `const b = [...${scope}.querySelectorAll('button')].find((x) => x.textContent.trim() === arguments[0]);
     document.querySelectorAll('[data-target-button]').forEach((x) => x.removeAttribute('data-target-button'));
     b?.setAttribute('data-target-button', '1');
     return b !== undefined;`,
    [label],
  );
  assert.ok(found, `a button "${label}"`);
  return 'button[data-target-button="1"]';
};
const typeInto = async (selector, text) => {
  await input.click(selector);
  await input.key('ctrl+a');
  await input.type(text);
  await arrived(selector, text);
};

test('a client sent from the quick register becomes the partner, a rewritten block prints', async () => {
  // Register a 1985 chart under a name, then go back to the appraised person's 1990 chart.
  await typeInto('#kantei-year', '1985');
  await input.key('Tab');
  await desktop.waitFor(`return document.querySelector('[data-testid="figure-節年"]')?.textContent.includes('1985');`);
  await typeInto('input[aria-label="登録名"]', PARTNER);
  await input.click(await buttonByText('＋ この命式を名簿に登録'));
  const card = `[data-customer-id]:has(input[aria-label="登録名"][value="${PARTNER}"])`;
  await desktop.waitFor(`return document.querySelector(arguments[0]) !== null;`, {}, [card]);
  await typeInto('#kantei-year', '1990');
  await input.key('Tab');
  await desktop.waitFor(`return document.querySelector('[data-testid="figure-節年"]')?.textContent.includes('1990');`);

  await input.click(await buttonByText('相性お相手', `document.querySelector('${card}')`));
  await desktop.waitFor(`return document.querySelector('#aisho-name') !== null;`);
  const form = await desktop.execute(
    `return ['name', 'year', 'month', 'day'].map((f) => document.querySelector('#aisho-' + f).value);`,
  );
  const registered = await desktop.execute(`return document.querySelector(arguments[0]).textContent.match(/生年月日: (\\d+)-(\\d+)-(\\d+)/).slice(1);`, [card]);
  assert.deepEqual(form, [PARTNER, ...registered.map((n) => String(Number(n)))]);
  // The board is that of the new pair, labelled with the partner's name.
  const board = await desktop.waitFor(`return document.querySelector('svg[aria-label^="相性宇宙盤"]')?.getAttribute('aria-label');`);
  assert.match(board, new RegExp(`本人と${PARTNER}の行動領域`));

  // Rewrite the relationship block with real keys.
  const block = '[data-testid="text-block-関係性タイプ"]';
  await input.click(`${block} p`);
  await input.click(await buttonByText('✏️ 編集', `document.querySelector('${block}')`));
  await typeInto('textarea[aria-label="関係性タイプ"]', REWRITE);
  await input.click(await buttonByText('保存', `document.querySelector('${block}')`));
  await desktop.waitFor(`return document.querySelector(arguments[0]).textContent.includes(arguments[1]);`, {}, [block, REWRITE]);

  await input.click(await buttonByText('✦ 相性鑑定書をPDF出力'));
  const title = await desktop.waitFor(`return document.querySelector('.aisho-report') && document.title;`);
  assert.equal(title, `本人様_${PARTNER}様_算命学 相性診断鑑定書`);
  await waitForPdf(pdf);

  const info = execFileSync('pdfinfo', [pdf], { encoding: 'utf8' });
  assert.match(info, /Page size:\s+595(\.\d+)? x 84[12](\.\d+)? pts \(A4\)/);
  const pages = Number(/Pages:\s+(\d+)/.exec(info)[1]);
  const text = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
  assert.match(text, new RegExp(`本人：― ｜ お相手：${PARTNER} 様`));
  assert.match(text, new RegExp(REWRITE));
  assert.equal(text.includes('鑑定画面に戻る'), false);
  const lastPage = execFileSync('pdftotext', ['-f', String(pages), '-l', String(pages), pdf, '-'], { encoding: 'utf8' });
  assert.match(lastPage, /本鑑定書は HOSHIDO により自動生成されました/);
  execFileSync('pdftoppm', ['-r', '60', '-png', pdf, pdf.replace(/\.pdf$/, '-page')]);

  await input.click(await buttonByText('← 鑑定画面に戻る'));
  await desktop.waitFor(`return document.querySelector('#aisho-name')?.value === arguments[0];`, {}, [PARTNER]);
  assert.equal(await desktop.execute('return document.title;'), 'HOSHIDO');
});
