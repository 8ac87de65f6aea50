// The compatibility screen as a person uses it, with a real mouse and
// keyboard: a client registered from the quick register is sent to 相性 as the
// partner, lands in the partner form, a text block is rewritten and the
// report is printed through the program's real print path; then every layout
// is printed with its default texts and with rewrites long enough to run
// over several sheets, and each sheet is read back.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { waitForPdf } from './printedPdf.mjs';
import { realInput } from './realInput.mjs';
import { reloadWithSettings, startDesktop } from './webdriver.mjs';

// The PDF and its page images stay for a person to look at.
const outDir = process.env.HOSHIDO_REPORT_OUT || mkdtempSync(join(tmpdir(), 'hoshido-aisho-'));
// Every print lands here first and is then kept under its own name.
const pdf = join(outDir, 'printing.pdf');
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

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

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
const poppler = (tool, ...args) => execFileSync(tool, args, { encoding: 'utf8', maxBuffer: 64 << 20 });
const FOOTER = '本鑑定書は HOSHIDO により自動生成されました';
/** What the report's footer prints, besides its closing lines. */
const FOOTER_ONLY = /^[\s✧✦♥❖]*$/;
const mm = (pt) => (pt * 25.4) / 72;

/** Per page: its text and the distance of its topmost and lowest text from the paper's edges, in mm. */
function sheets(pdf) {
  return poppler('pdftotext', '-bbox', pdf, '-')
    .split('<page ')
    .slice(1)
    .map((page) => {
      const [width, height] = ['width', 'height'].map((k) => Number(new RegExp(`${k}="([\\d.]+)"`).exec(page)[1]));
      const words = [...page.matchAll(/yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</g)];
      const tops = words.map((w) => Number(w[1]));
      const bottoms = words.map((w) => Number(w[2]));
      return {
        size: [width, height],
        words: words.map((w) => w[3]),
        top: mm(Math.min(...tops)),
        bottom: mm(height - Math.max(...bottoms)),
      };
    });
}

/** The colour of the pixel 2.5 mm from the left and 5 mm from the bottom of a page, as [r, g, b]. */
function bottomPixel(pdf, page) {
  const ppm = execFileSync('pdftoppm', ['-r', '20', '-f', String(page), '-l', String(page), '-x', '2', '-y', '230', '-W', '1', '-H', '1', pdf]);
  return [...ppm.subarray(ppm.length - 3)];
}

/**
 * The sheets of a printed compatibility report: A4, none blank or holding
 * only the footer, no text within 10 mm of the bottom edge or 5 mm of the
 * top, the footer on the last sheet and paper, not white, below its end.
 * Returns the report's text without white space.
 */
function checkSheets(pdf, closing) {
  const pages = sheets(pdf);
  assert.ok(pages.length >= 1);
  pages.forEach(({ size, words, top, bottom }, i) => {
    const what = `${pdf} page ${i + 1} of ${pages.length}`;
    assert.ok(Math.abs(size[0] - 595.28) < 1 && Math.abs(size[1] - 841.89) < 1, `${what}: A4, got ${size}`);
    let rest = words.join('');
    for (const line of [FOOTER, ...closing]) rest = rest.replace(line.replace(/\s/g, ''), '');
    assert.doesNotMatch(rest, FOOTER_ONLY, `${what}: more than the footer`);
    assert.ok(top >= 5, `${what}: text ${top.toFixed(1)} mm below the top edge`);
    assert.ok(bottom >= 10, `${what}: text ${bottom.toFixed(1)} mm above the bottom edge`);
  });
  assert.ok(pages.at(-1).words.join('').includes(FOOTER.replace(/\s/g, '')), `${pdf}: the footer on the last page`);
  const [r, g, b] = bottomPixel(pdf, pages.length);
  assert.ok(Math.max(255 - r, 255 - g, 255 - b) >= 8, `${pdf}: paper below the report's end, got rgb(${r}, ${g}, ${b})`);
  // Every page is rendered for a person to look at.
  execFileSync('pdftoppm', ['-r', '60', '-png', pdf, pdf.replace(/\.pdf$/, '-page')]);
  return pages.map((p) => p.words.join('')).join('');
}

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
  await desktop.waitFor(`return document.querySelector('textarea[aria-label="関係性タイプ"]') !== null;`);
  await typeInto('textarea[aria-label="関係性タイプ"]', REWRITE);
  await input.click(await buttonByText('保存', `document.querySelector('${block}')`));
  await desktop.waitFor(`return document.querySelector(arguments[0]).textContent.includes(arguments[1]);`, {}, [block, REWRITE]);

  await input.click(await buttonByText('✦ 相性鑑定書をPDF出力'));
  const title = await desktop.waitFor(`return document.querySelector('.aisho-report') && document.title;`);
  assert.equal(title, `本人様_${PARTNER}様_算命学 相性診断鑑定書`);
  await waitForPdf(pdf);
  const out = join(outDir, 'aisho-from-register.pdf');
  copyFileSync(pdf, out);

  const printed = checkSheets(out, []);
  assert.ok(printed.includes(`本人：―｜お相手：${PARTNER.replace(/\s/g, '')}様`), 'the people line');
  assert.ok(printed.includes(REWRITE.replace(/\s/g, '')), 'the rewrite');
  assert.equal(printed.includes('鑑定画面に戻る'), false);

  await input.click(await buttonByText('← 鑑定画面に戻る'));
  await desktop.waitFor(`return document.querySelector('#aisho-name')?.value === arguments[0];`, {}, [PARTNER]);
  assert.equal(await desktop.execute('return document.title;'), 'HOSHIDO');
});

/** Clicks a layout of the switch, as a person does. */
async function chooseLayout(label) {
  await input.click(await buttonByText(label));
  await desktop.waitFor(`return [...document.querySelectorAll('[role="radio"]')].find((b) => b.textContent === arguments[0])?.getAttribute('aria-checked') === 'true';`, {}, [label]);
}

/** Prints the report through the program's print path into `name`.pdf and goes back to the screen. */
async function printAs(name) {
  rmSync(pdf, { force: true });
  await input.click(await buttonByText('✦ 相性鑑定書をPDF出力'));
  await desktop.waitFor(`return document.querySelector('.aisho-report') !== null;`);
  await waitForPdf(pdf);
  const out = join(outDir, `${name}.pdf`);
  copyFileSync(pdf, out);
  // The report's end as shown on screen, for a person to look at.
  await desktop.execute(`window.scrollTo(0, document.documentElement.scrollHeight);`);
  await sleep(300);
  writeFileSync(join(outDir, `${name}-screen-end.png`), Buffer.from(await desktop.screenshot(), 'base64'));
  await input.click(await buttonByText('← 鑑定画面に戻る'));
  await desktop.waitFor(`return document.querySelector('#aisho-name') !== null;`);
  return out;
}

/**
 * Numbered paragraphs of about `chars` characters in all, each unlike the
 * others; every fourth runs over a dozen lines, so that sheets also break
 * inside paragraphs.
 */
function longText(tag, chars) {
  const sentence = 'ふたりの行動領域が重なる場面では、互いの持ち味を認め合うことで関係がより深まり、違いは学びの種になります。';
  const paragraphs = [];
  for (let n = 1; paragraphs.join('').length < chars; n++) paragraphs.push(`${tag}${n}: ${sentence.repeat(n % 4 === 2 ? 12 : 2 + (n % 3))}`);
  return paragraphs.join('\n');
}

/** Rewrites a text block: the long text is put into its field, the buttons are pressed with the pointer. */
async function rewrite(title, text) {
  const block = `[data-testid="text-block-${title}"]`;
  await input.click(`${block} p`);
  await input.click(await buttonByText('✏️ 編集', `document.querySelector('${block}')`));
  await desktop.waitFor(`return document.querySelector(arguments[0]) !== null;`, {}, [`textarea[aria-label="${title}"]`]);
  await desktop.execute(
    `const field = document.querySelector(arguments[0]);
     Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(field, arguments[1]);
     field.dispatchEvent(new Event('input', { bubbles: true }));`,
    [`textarea[aria-label="${title}"]`, text],
  );
  await input.click(await buttonByText('保存', `document.querySelector('${block}')`));
  await desktop.waitFor(`return document.querySelector(arguments[0])?.textContent.includes(arguments[1]);`, {}, [block, text.split('\n').at(-1).slice(0, 20)]);
}

const LAYOUTS = [
  { label: '✦ ノーマル', id: 'normal', closing: [] },
  {
    label: '♥ 恋愛',
    id: 'romance',
    closing: ['相性は「合う・合わない」の判定ではなく、ふたりの縁の活かし方の設計図です。', 'この鑑定書が、おふたりの関係を育てる小さな道しるべになりますように。'],
  },
  {
    label: '❖ 友情',
    id: 'friendship',
    closing: ['友情は宿命の違いを面白がれる関係です。重なりは共感に、違いは学びに——この鑑定書がふたりの付き合い方のヒントになりますように。'],
  },
];

const CORNER = { id: 'corner-aisho', target: 'aisho', title: 'CORNER TITLE', content: longText('C', 1500), isEnabled: true };

test('a partner sharing pillars, every layout printed with default and with long texts: no sheet ends at the paper edge or holds only the footer', async () => {
  // A shared corner of the compatibility report, stored as the settings screen stores it.
  await reloadWithSettings(desktop, { customSections: [CORNER] }, `return document.querySelector('[role="tablist"]') !== null;`);
  input = await realInput(desktop);
  await input.click(await buttonByText('相性診断'));
  await desktop.waitFor(`return document.querySelector('#aisho-year') !== null;`);
  // The partner born on the appraised person's day: both boards share every pillar.
  const [year, month, day] = await desktop.execute(`return ['year', 'month', 'day'].map((f) => document.querySelector('#kantei-' + f).value);`);
  await typeInto('#aisho-year', year);
  await typeInto('#aisho-month', month);
  await typeInto('#aisho-day', day);
  await input.key('Tab');
  await desktop.waitFor(`const legend = [...document.querySelectorAll('span')].map((x) => x.textContent);
    const pillar = (who) => legend.find((t) => t.startsWith(who + '（日柱'))?.slice(who.length);
    return pillar('本人') !== undefined && pillar('本人') === pillar('お相手');`);
  await desktop.execute(`document.querySelector('svg[aria-label^="相性宇宙盤"]').scrollIntoView({ block: 'center' });`);
  await sleep(300);
  writeFileSync(join(outDir, 'aisho-board-shared-pillars.png'), Buffer.from(await desktop.screenshot(), 'base64'));

  const printedPages = {};
  for (const layout of LAYOUTS) {
    await chooseLayout(layout.label);
    if (layout.id !== 'normal') {
      const pdfOut = await printAs(`aisho-${layout.id}-default`);
      checkSheets(pdfOut, layout.closing);
    }
    const texts = { 関係性タイプ: longText(`U-${layout.id}`, 2600), 精神の波長: longText(`N-${layout.id}`, 2200) };
    const groups = await desktop.execute(`return [...document.querySelectorAll('[data-testid="match-group"] [data-testid^="text-block-"]')].map((b) => b.dataset.testid.slice('text-block-'.length));`);
    groups.forEach((g, i) => (texts[g] = longText(`G${i}-${layout.id}`, 700)));
    for (const [title, text] of Object.entries(texts)) await rewrite(title, text);
    const pdfOut = await printAs(`aisho-${layout.id}-long`);
    const printed = checkSheets(pdfOut, layout.closing);
    // Beyond 3,600 characters of text the corner starts a sheet of its own.
    const cornerPage = sheets(pdfOut).findIndex((p) => p.words.join('').includes(CORNER.title.replace(/\s/g, '')));
    assert.ok(cornerPage > 0 && sheets(pdfOut)[cornerPage].words.join('').startsWith(`${'✦♥❖'[LAYOUTS.indexOf(layout)]}CORNERTITLE`), `${layout.id}: the corner opens page ${cornerPage + 1}`);
    // Not a line lost or cut where the sheets break.
    for (const paragraph of [...Object.values(texts), CORNER.content].flatMap((t) => t.split('\n'))) {
      assert.ok(printed.includes(paragraph.replace(/\s/g, '')), `${layout.id}: printed whole: ${paragraph.slice(0, 12)}…`);
    }
    printedPages[layout.id] = execFileSync('pdfinfo', [pdfOut], { encoding: 'utf8' }).match(/Pages:\s+(\d+)/)[1];
  }
  console.log(`[aisho] sheets with long texts: ${JSON.stringify(printedPages)}`);
});
