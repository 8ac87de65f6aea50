// The client register in the real program, used with a real mouse and
// keyboard: registering the chart, finding the client again after a restart,
// opening it bound to the form, and the CSV export and import through the
// real save dialog seam.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startDesktop } from './webdriver.mjs';
import { realInput } from './realInput.mjs';

const dataRoot = mkdtempSync(join(tmpdir(), 'hoshido-register-'));
const saveDir = mkdtempSync(join(tmpdir(), 'hoshido-saved-'));
const shots = process.env.HOSHIDO_SCREENSHOTS; // a folder to keep screenshots in, when set
let desktop;
after(async () => {
  await desktop?.close();
});

const sqlite = (query) =>
  execFileSync('sqlite3', ['-cmd', '.timeout 10000', join(dataRoot, 'hoshido.db'), query], { encoding: 'utf8' }).trim();
const text = (selector) =>
  desktop.execute('return document.querySelector(arguments[0])?.textContent ?? null;', [selector]);
const byText = (tag, wanted) =>
  `Array.from(document.querySelectorAll('${tag}')).find((el) => el.textContent.trim() === ${JSON.stringify(wanted)})`;
/** Marks the first element of `tag` with the text so that a selector reaches it. */
async function mark(tag, wanted, id) {
  await desktop.waitFor(`const el = ${byText(tag, wanted)}; if (el) el.dataset.probe = arguments[0]; return !!el;`, {}, [id]);
  return `[data-probe="${id}"]`;
}
/** Clicks into a field until it has the keyboard (the page may still be settling its layout). */
async function clickInto(input, selector) {
  for (let attempt = 0; attempt < 3; attempt++) {
    await input.click(selector);
    const focused = await desktop
      .waitFor('return document.activeElement === document.querySelector(arguments[0]);', { timeout: 2000 }, [selector])
      .catch(() => false);
    if (focused) return;
  }
  throw new Error(`${selector} never took the keyboard`);
}
/**
 * Types text key by key into a field, letting each key through before the
 * next: every keystroke in the form recomputes the whole chart.
 */
async function typeInto(input, selector, text) {
  const value = () => desktop.execute('return document.querySelector(arguments[0]).value;', [selector]);
  for (let attempt = 0; attempt < 5 && (await value()) !== text; attempt++) {
    await clickInto(input, selector);
    await input.key('End');
    for (const key of text.slice((await value()).length)) {
      const before = await value();
      await input.type(key);
      const grew = await desktop
        .waitFor('return document.querySelector(arguments[0]).value.length > arguments[1];', { timeout: 3000 }, [selector, before.length])
        .catch(() => false);
      if (!grew) break; // the field lost the keyboard: click into it again
    }
  }
  assert.equal(await value(), text);
}
async function screenshot(name) {
  if (!shots) return;
  try {
    writeFileSync(join(shots, `${name}.png`), Buffer.from(await desktop.screenshot(), 'base64'));
  } catch (err) {
    console.warn(`no screenshot ${name}: ${err.message}`);
  }
}

test('register the chart, restart, find the client in both views and open it bound', async () => {
  desktop = await startDesktop({ dataRoot });
  await desktop.waitFor(`return document.querySelector('[data-testid="figure-節年"]')`);
  let input = await realInput(desktop);

  await typeInto(input, '#kantei-name', 'Yamada Hanako');
  await clickInto(input, '#kantei-year');
  await input.type('1985');
  await desktop.waitFor(`return document.querySelector('#kantei-year').value === '1985';`);
  await input.click('footer');
  assert.equal(await desktop.execute(`return document.querySelector('#kantei-name').value;`), 'Yamada Hanako');
  await input.click(await mark('button', '＋ この命式を名簿に登録', 'register'));
  await desktop.waitFor(`return [...document.querySelectorAll('[role="status"]')].some((s) => s.textContent === '名簿に登録しました。');`);
  await screenshot('quick-register');
  assert.equal(sqlite('SELECT name || "|" || birthday FROM customers'), 'Yamada Hanako|1985-06-15');
  assert.equal(sqlite(`SELECT json_array_length(kantei_dates) FROM customers`), '1');
  assert.match(sqlite(`SELECT cached_tags FROM customers`), /^\{"takao-standard":\{"nikkan":"."/);

  await desktop.close();
  desktop = await startDesktop({ dataRoot });
  await desktop.waitFor(`return document.querySelector('[data-customer-id]')`);
  input = await realInput(desktop);

  // The quick register finds the client by a search typed with the keyboard.
  await clickInto(input, 'input[aria-label="名簿を検索"]');
  await input.type('yamada');
  await desktop.waitFor(`return document.body.textContent.includes('表示 1件');`);
  // The table finds it too.
  await input.click(await mark('button', '名簿', 'tab-meibo'));
  await desktop.waitFor(`return document.querySelector('tr[data-customer-id]')`);
  await clickInto(input, 'input[aria-label="顧客を検索"]');
  await input.type('Hanako');
  await desktop.waitFor(`return document.body.textContent.includes('1 / 1 件');`);
  await screenshot('table');

  await input.click(await mark('button', '鑑定', 'open'));
  await desktop.waitFor(`return document.body.textContent.includes('様を表示中です');`);
  assert.equal(
    await desktop.execute(`return document.querySelector('strong')?.textContent;`),
    'Yamada Hanako',
  );
  const locked = `return ['#kantei-name', '#kantei-year', '#kantei-month', '#kantei-day', '#kantei-gender']
    .map((s) => document.querySelector(s).disabled);`;
  assert.deepEqual(await desktop.execute(locked), [true, true, true, true, true]);
  await screenshot('bound');

  // Another school keeps the binding.
  await desktop.execute(`const s = document.querySelector('#kantei-school'); s.focus();`);
  await input.key('Down');
  await desktop.waitFor(`return document.querySelector('#kantei-school').value === 'shugakuin';`, { timeout: 3000 }).catch(async () => {
    // A native drop-down list may have opened: choose with the keyboard there.
    await input.key('Down', 'Return');
  });
  await desktop.waitFor(`return document.querySelector('#kantei-school').value === 'shugakuin';`);
  assert.ok((await text('#root')).includes('様を表示中です'));

  await input.click(await mark('button', '紐付けを解除して自由入力', 'unbind'));
  await desktop.waitFor(`return !document.body.textContent.includes('様を表示中です');`);
  assert.equal(await desktop.execute(`return document.querySelector('#kantei-name').disabled;`), false);
});

test('CSV export through the save dialog, import back, rewrites kept', async () => {
  await desktop.close();
  // A rewrite in the client's chart file, as the chart screens store it.
  const id = sqlite('SELECT id FROM customers');
  sqlite(`UPDATE customers SET interp_overrides = '{"honshitsu":"この方だけの本文"}' WHERE id = '${id}'`);
  desktop = await startDesktop({ dataRoot, args: [`--save-dialog-answer=${saveDir}/`] });
  await desktop.waitFor(`return document.querySelector('[data-customer-id]')`);
  const input = await realInput(desktop);

  await input.click(await mark('button', '名簿', 'tab-meibo'));
  await input.click(await mark('button', 'CSV書き出し', 'csv'));
  await desktop.waitFor(`return document.body.textContent.includes('CSVに1件を書き出しました（Excelでそのまま開けます）');`);
  const [file] = readdirSync(saveDir);
  assert.match(file, /^名簿_\d{8}\.csv$/);
  const bytes = readFileSync(join(saveDir, file));
  assert.deepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
  const csv = bytes.toString('utf8').slice(1);
  assert.equal(csv.split('\r\n').length, 2);
  assert.ok(!csv.endsWith('\r\n'));
  assert.match(csv, /^id,氏名,生年月日,出生時刻,性別,日干,格局,鑑定日,メモ,登録日時\r\n/);

  // Picking the file: the file picker is the platform's; the page gets the same bytes.
  await desktop.execute(
    `const input = document.querySelector('[data-testid="meibo-import-file"]');
     const transfer = new DataTransfer();
     transfer.items.add(new File([new Uint8Array(arguments[0])], arguments[1]));
     input.files = transfer.files;
     input.dispatchEvent(new Event('change', { bubbles: true }));`,
    [[...bytes], file],
  );
  await desktop.waitFor(`return document.body.textContent.includes('1件を取り込みます（新規0・既存の上書き1）。');`);
  await screenshot('import-confirmation');
  await input.click(await mark('button', '取り込みを実行', 'run'));
  await desktop.waitFor(`return document.body.textContent.includes('1件を取り込みました（新規0・上書き1）');`);
  assert.equal(sqlite(`SELECT interp_overrides FROM customers WHERE id = '${id}'`), '{"honshitsu":"この方だけの本文"}');
});
