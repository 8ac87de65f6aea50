// Printing through the host's print operation as a person does: the press,
// the operation with what it proposes (the dialog answered by the
// --save-dialog-answer seam, which accepts the proposed file name in the given
// folder), the PDF read back with poppler. The proposed name and the PDF's
// Title are the document's file title, for both reports and right after the
// name changed; the page keeps the title until the host says the print ended.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { waitForPdf } from './printedPdf.mjs';
import { realInput } from './realInput.mjs';
import { startDesktop } from './webdriver.mjs';

const outDir = process.env.HOSHIDO_REPORT_OUT || mkdtempSync(join(tmpdir(), 'hoshido-print-'));
const answerDir = join(outDir, 'chosen');
const pdfTitle = (pdf) => /^Title:\s+(.*)$/m.exec(execFileSync('pdfinfo', [pdf], { encoding: 'utf8' }))?.[1];
const pdfsIn = (dir) => (existsSync(dir) ? readdirSync(dir).filter((f) => f.endsWith('.pdf')).sort() : []);

let desktop;
let input;
before(async () => {
  rmSync(answerDir, { recursive: true, force: true });
  mkdirSync(answerDir, { recursive: true });
  desktop = await startDesktop({ args: [`--save-dialog-answer=${answerDir}/`] });
  await desktop.waitFor(`return document.querySelector('[data-testid="figure-節年"]')?.textContent`);
  input = await realInput(desktop);
});
after(async () => {
  await desktop?.close();
  console.log(`[print] output in ${outDir}`);
});

/** Types a name into a field as the page's own input event would carry it. */
const setField = (id, text) =>
  desktop.execute(
    `const field = document.getElementById(arguments[0]);
     Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, arguments[1]);
     field.dispatchEvent(new Event('input', { bubbles: true }));`,
    [id, text],
  );
const press = (label) =>
  desktop.execute(`[...document.querySelectorAll('button')].find((b) => b.textContent.includes(arguments[0])).click();`, [label]);

/** Waits for `name`.pdf in the chosen folder and for the page to get its title back. */
async function printed(name, restoredTitle = 'HOSHIDO') {
  const pdf = join(answerDir, `${name}.pdf`);
  await waitForPdf(pdf);
  assert.ok(existsSync(pdf), `${name}.pdf written; the folder holds ${pdfsIn(answerDir).join(', ')}`);
  assert.equal(pdfTitle(pdf), name, 'the PDF Title');
  await desktop.waitFor(`return document.title === arguments[0];`, { timeout: 20000 }, [restoredTitle]);
  return pdf;
}

describe('the print operation names the PDF after the document', () => {
  test('appraisal report: proposed name and Title are the file title, also right after a new name', async () => {
    await setField('kantei-name', '山田花子');
    await press('PDF鑑定書を出力');
    await printed('山田花子様_算命学鑑定書');
    // A new name and the print at once: the print takes the new name.
    await setField('kantei-name', '佐藤🌸一郎');
    await press('PDF鑑定書を出力');
    const pdf = await printed('佐藤🌸一郎様_算命学鑑定書');
    // The name in the PDF's text is valid UTF-8 too.
    assert.match(execFileSync('pdftotext', ['-f', '1', '-l', '1', pdf, '-'], { encoding: 'utf8' }).replace(/\s/g, ''), /佐藤🌸一郎様/);
  });

  test('Ctrl+P prints the document on screen', async () => {
    await setField('kantei-name', '鈴木');
    await input.key('ctrl+p');
    await printed('鈴木様_算命学鑑定書');
  });

  test('compatibility report: named after both people, Ctrl+P prints it again, the title stays until going back', async () => {
    await press('相性診断');
    await desktop.waitFor(`return document.querySelector('#aisho-year') !== null;`);
    await setField('aisho-name', '田中');
    for (const [id, value] of [['aisho-year', '1985'], ['aisho-month', '6'], ['aisho-day', '15']]) await setField(id, value);
    await desktop.waitFor(`return [...document.querySelectorAll('button')].some((b) => b.textContent.includes('相性鑑定書をPDF出力'));`);
    await desktop.execute(`window.scrollTo(0, document.documentElement.scrollHeight);`);
    await press('相性鑑定書をPDF出力');
    const title = '鈴木様_田中様_算命学 相性診断鑑定書';
    const pdf = await printed(title, title);
    assert.equal(await desktop.execute('return window.scrollY;'), 0, 'the report is shown from its top');
    rmSync(pdf);
    await input.key('ctrl+p');
    await printed(title, title);
    await press('鑑定画面に戻る');
    await desktop.waitFor(`return document.title === 'HOSHIDO';`);
  });

  test('prints piling up run one at a time and never end the page', async () => {
    rmSync(join(answerDir, 'HOSHIDO.pdf'), { force: true });
    await setField('kantei-name', '連打');
    await desktop.execute('window.__sameDocument = true;');
    // The page's print() three times in a row, then the host command twenty times.
    const outcomes = await desktop.execute(
      `window.print(); window.print(); window.print();
       return Promise.all(Array.from({ length: 20 }, () => window.__HOSHIDO__.invoke('webview.print', {})));`,
    );
    assert.ok(outcomes.every((o) => ['finished', 'busy'].includes(o)), `outcomes ${outcomes}`);
    assert.ok(outcomes.filter((o) => o === 'busy').length >= 19, `outcomes ${outcomes}`);
    await waitForPdf(join(answerDir, 'HOSHIDO.pdf'));
    assert.equal(await desktop.execute('return window.__sameDocument === true;'), true, 'the page was not loaded again');
    // The report's button still prints afterwards.
    await press('PDF鑑定書を出力');
    await printed('連打様_算命学鑑定書');
  });

  test('a window title of six million characters is capped, the program carries on', async () => {
    const answer = await desktop.execute(
      `await window.__HOSHIDO__.invoke('window.setTitle', { label: 'main', value: '名'.repeat(6e6) });
       return window.__HOSHIDO__.invoke('app.name', {});`,
    );
    assert.equal(typeof answer, 'string');
    await desktop.execute(`return window.__HOSHIDO__.invoke('window.setTitle', { label: 'main', value: 'HOSHIDO' });`);
  });
});
