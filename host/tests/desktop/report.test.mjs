// The appraisal report printed through the program's real print path (WebKit's
// print operation writing a PDF through the --print-to seam), read back with
// poppler: page count, A4 on every page, the leaf lines and the paper colour.
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { waitForPdf } from './printedPdf.mjs';
import { reloadWithSettings, startDesktop } from './webdriver.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const poppler = (tool, ...args) => execFileSync(tool, args, { encoding: 'utf8', maxBuffer: 64 << 20 });
// Rendered PDFs and page images are kept here for a person to look at.
const outDir = process.env.HOSHIDO_REPORT_OUT || mkdtempSync(join(tmpdir(), 'hoshido-report-'));

const MODULES_OFF = Object.fromEntries(
  ['basicPersonality', 'innerEssence', 'insenGogyo', 'daiunStart', 'lifeBiorhythm', 'wealthFortune', 'keyPersons', 'majorTurningPoints'].map(
    (id) => [id, false],
  ),
);
const ALL_PAGES = { energy: true, zukai: true, unsei: true, hyakunen: true, koyomi: true };

/** Starts the program printing to `name`.pdf, prepares the page, presses the print button; resolves when the PDF is complete. */
async function printReport(name, { settings = {}, input = {}, prepare } = {}) {
  const pdf = join(outDir, `${name}.pdf`);
  rmSync(pdf, { force: true });
  const desktop = await startDesktop({ args: [`--print-to=${pdf}`] });
  try {
    await desktop.waitFor(`return document.querySelector('[data-testid="figure-節年"]')?.textContent`);
    if (Object.keys(settings).length > 0) await reloadWithSettings(desktop, settings);
    await desktop.execute(
      `const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
       for (const [id, text] of Object.entries(arguments[0])) {
         const field = document.getElementById(id);
         setValue.call(field, text);
         field.dispatchEvent(new Event('input', { bubbles: true }));
       }`,
      [input],
    );
    if (prepare) await prepare(desktop);
    const started = Date.now();
    const clickedAt = await desktop.execute(
      `[...document.querySelectorAll('button')].find((b) => b.textContent.includes('PDF鑑定書を出力')).click(); return performance.now();`,
    );
    const titleWhilePrinting = await desktop.execute('return document.title;');
    await waitForPdf(pdf);
    const ms = Date.now() - started;
    // The page's share: from the click to the print call (the 300 ms pause, fonts, line measuring).
    const [fontsAt, printCallAt] = await desktop.execute(
      `return ['report-fonts-ready', 'report-print-call'].map((name) => performance.getEntriesByName(name).at(-1)?.startTime ?? NaN);`,
    );
    const pageMs = `${Math.round(printCallAt - clickedAt)} ms, of which fonts ready at ${Math.round(fontsAt - clickedAt)} ms`;
    // The titles come back once the host says the print has ended.
    const titleAfter = await desktop
      .waitFor(`return document.title === 'HOSHIDO' && document.title;`, { timeout: 5000 })
      .catch(() => desktop.execute('return document.title;'));
    return { pdf, ms, pageMs, bytes: statSync(pdf).size, titleWhilePrinting, titleAfter };
  } finally {
    await desktop.close();
  }
}

function readPdf(pdf) {
  const info = poppler('pdfinfo', '-f', '1', '-l', '999', pdf);
  const pages = Number(/^Pages:\s+(\d+)/m.exec(info)[1]);
  const sizes = [...info.matchAll(/^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts/gm)].map((m) => [Number(m[1]), Number(m[2])]);
  const pageTexts = Array.from({ length: pages }, (_, i) => poppler('pdftotext', '-f', String(i + 1), '-l', String(i + 1), '-layout', pdf, '-'));
  // Every page is rendered for a person to look at.
  poppler('pdftoppm', '-r', '60', '-png', pdf, pdf.replace(/\.pdf$/, '-page'));
  return { pages, sizes, pageTexts, text: pageTexts.join('\n') };
}

/** The colour of one pixel at the left edge of a page (near its top, middle or bottom), as #rrggbb. */
function paperColour(pdf, page, { bottom = false, middle = false } = {}) {
  const y = bottom ? 230 : middle ? 117 : 2; // A4 at 20 dpi is 234 pixels high
  const ppm = execFileSync('pdftoppm', ['-r', '20', '-f', String(page), '-l', String(page), '-x', '2', '-y', String(y), '-W', '1', '-H', '1', pdf]);
  const pixel = ppm.subarray(ppm.length - 3);
  return `#${[...pixel].map((b) => b.toString(16).padStart(2, '0')).join('')}`;
}

/** Gradients are rendered with a little dithering: a channel may differ by a few steps. */
function assertColourNear(actual, expected, what) {
  const channels = (hex) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
  const off = Math.max(...channels(actual).map((c, i) => Math.abs(c - channels(expected)[i])));
  assert.ok(off <= 3, `${what}: paper ${actual}, expected ${expected}`);
}

const pdfTitle = (pdf) => /^Title:\s+(.*)$/m.exec(poppler('pdfinfo', pdf))?.[1];

function assertA4(doc) {
  assert.equal(doc.sizes.length, doc.pages);
  for (const [w, h] of doc.sizes) {
    assert.ok(Math.abs(w - 595.28) < 1 && Math.abs(h - 841.89) < 1, `A4 page, got ${w} x ${h}`);
  }
  assert.ok(doc.pageTexts.at(-1).trim().length > 0, 'the last page is not blank');
}

/** Per page, the distance of the topmost and of the lowest text from the paper's edges, in mm. */
function textMargins(pdf) {
  const xml = poppler('pdftotext', '-bbox', pdf, '-');
  const mm = (pt) => (pt * 25.4) / 72;
  return xml
    .split('<page ')
    .slice(1)
    .map((page) => {
      const height = Number(/height="([\d.]+)"/.exec(page)[1]);
      const boxes = [...page.matchAll(/yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)"/g)].map((m) => [Number(m[1]), Number(m[2])]);
      return { top: mm(Math.min(...boxes.map((b) => b[0]))), bottom: mm(height - Math.max(...boxes.map((b) => b[1]))) };
    });
}

/**
 * No text on the paper's edge: text continuing on a new sheet starts below the
 * top (8 mm, less the font box above the glyphs) and text before a break ends
 * well above the bottom.
 */
function assertTextInsideMargins(pdf) {
  textMargins(pdf).forEach(({ top, bottom }, i) => {
    assert.ok(top >= 5, `page ${i + 1}: text ${top.toFixed(1)} mm below the top edge`);
    assert.ok(bottom >= 10, `page ${i + 1}: text ${bottom.toFixed(1)} mm above the bottom edge`);
  });
}

const leafLines = (doc) => [...doc.text.matchAll(/第([一二三四五六七八九])葉｜(\S+)/g)].map((m) => `${m[1]} ${m[2]}`);
const marks = (doc) => [...doc.text.matchAll(/✦\s*([一二三四五六七八九了])\s*✦/g)].map((m) => m[1]);

describe('appraisal report on paper', () => {
  const timings = [];
  after(() => {
    console.log(`[report] output in ${outDir}`);
    for (const t of timings) console.log(`[report] ${t}`);
  });

  test('(a) default switches: six leaves, the last one marked 了', async () => {
    const run = await printReport('a-default', { input: { 'kantei-name': '山田花子' } });
    timings.push(`default: ${run.ms} ms (click to print call ${run.pageMs}), ${run.bytes} bytes`);
    const doc = readPdf(run.pdf);
    assertA4(doc);
    assert.deepEqual(leafLines(doc), [
      '一 宿命の基本カルテ',
      '二 エネルギー・行動領域の解析',
      '三 鑑定文・宿命の章',
      '四 鑑定文・開運の章',
      '五 総合診断',
      '六 図解・家系',
    ]);
    assert.deepEqual(marks(doc), ['一', '二', '三', '四', '五', '了']);
    assertTextInsideMargins(run.pdf);
    assert.match(doc.text, /氏名：山田花子 様/);
    assert.equal(paperColour(run.pdf, 1), '#fdfbf7');
    assert.equal(run.titleWhilePrinting, '山田花子様_算命学鑑定書');
    assert.equal(pdfTitle(run.pdf), '山田花子様_算命学鑑定書');
    assert.equal(run.titleAfter, 'HOSHIDO');
  });

  test('(c) only the base leaf: 了 in its footer, its header still 第一葉', async () => {
    const off = Object.fromEntries(['honshitsu', 'yosen', 'jusei-period', 'tekishoku', 'shugoshin', 'tenchusatsu'].map((id) => [id, false]));
    const run = await printReport('c-base-only', {
      settings: { printPages: { energy: false, zukai: false }, printSections: off, outputSettings: MODULES_OFF },
    });
    const doc = readPdf(run.pdf);
    assertA4(doc);
    assert.equal(doc.pages, 1);
    assert.deepEqual(leafLines(doc), ['一 宿命の基本カルテ']);
    assert.deepEqual(marks(doc), ['了']);
    assert.match(doc.text, /氏名：―/);
  });

  test('(d) each colour theme paints the whole sheet', async () => {
    // Every sheet, those of a flow leaf running over several too, has the
    // whole gradient of its own: edge colour at top and bottom, the lightest
    // (or darkest) in the middle; below the end of a flow leaf as well.
    for (const [theme, edge, middle] of [
      ['mystic-purple', '#0a102d', '#39417c'],
      ['romantic-pink', '#f9dfe8', '#fefbfc'],
    ]) {
      const run = await printReport(`d-${theme}`, { settings: { pdfTheme: theme } });
      const doc = readPdf(run.pdf);
      assertA4(doc);
      assert.equal(pdfTitle(run.pdf), 'お客様_算命学鑑定書');
      for (let page = 1; page <= doc.pages; page++) {
        assertColourNear(paperColour(run.pdf, page), edge, `${theme}, page ${page} top`);
        assertColourNear(paperColour(run.pdf, page, { middle: true }), middle, `${theme}, page ${page} middle`);
        assertColourNear(paperColour(run.pdf, page, { bottom: true }), edge, `${theme}, page ${page} bottom`);
      }
    }
  });

  // A name's character outside the program's texts (髙) prints from the
  // report's own static face as well: every face but the marks' is drawn as
  // Type 3 glyphs, none embedded whole.
  test('(e) a chapter of 4,000 characters flows over sheets in the smallest type', async () => {
    const long = Array.from({ length: 20 }, (_, i) => `第${i + 1}段落。` + 'あいうえおかきくけこ'.repeat(20)).join('\n');
    const run = await printReport('e-long', {
      settings: { customSections: [{ id: 'long', target: 'kantei', title: '長いコーナー', content: long, isEnabled: true }] },
      input: { 'kantei-name': '<b>' + '長'.repeat(95) + '髙' },
    });
    const doc = readPdf(run.pdf);
    assertA4(doc);
    assert.match(doc.text, /長いコーナー/);
    assert.match(doc.text, /第20段落。/);
    assertTextInsideMargins(run.pdf);
    assert.match(doc.text.replace(/\s+/g, ''), /氏名：<b>長+髙様/);
    const fonts = poppler('pdffonts', run.pdf).split('\n').slice(2).filter((l) => l.trim() !== '');
    assert.deepEqual(fonts.filter((l) => !/Type 3/.test(l) && !/DejaVuSans/.test(l)), []);
  });

  // The calendar leaf shows the current month, which the calendar reaches
  // whatever the birth year: a birth in 1897 keeps all nine leaves.
  test('(f) all pages on for a birth in 1897', async () => {
    const run = await printReport('f-1897', {
      settings: { printPages: ALL_PAGES },
      input: { 'kantei-year': '1897', 'kantei-month': '3', 'kantei-day': '1' },
    });
    timings.push(`all pages (1897): ${run.ms} ms (click to print call ${run.pageMs}), ${run.bytes} bytes`);
    const doc = readPdf(run.pdf);
    assertA4(doc);
    assert.deepEqual(leafLines(doc).at(0), '一 宿命の基本カルテ');
    assert.equal(leafLines(doc).at(-1), '九 暦カレンダー');
    assert.equal(marks(doc).at(-1), '了');
  });

  test('(g) all nine leaves', async () => {
    const run = await printReport('g-all', { settings: { printPages: ALL_PAGES } });
    timings.push(`all nine leaves: ${run.ms} ms (click to print call ${run.pageMs}), ${run.bytes} bytes`);
    const doc = readPdf(run.pdf);
    assertA4(doc);
    assert.deepEqual(leafLines(doc).map((l) => l.split(' ')[0]), ['一', '二', '三', '四', '五', '六', '七', '八', '九']);
    assert.deepEqual(marks(doc).at(-1), '了');
    assertTextInsideMargins(run.pdf);
    // The report's faces print as the glyphs used; a face embedded whole (a
    // TrueType face is, several megabytes each) or a variable one makes it far larger.
    assert.ok(run.bytes < 3e6, `all nine leaves make ${run.bytes} bytes`);
  });
});
