// The register's turning-point list and the group matrix in the real
// program, with a real mouse and keyboard: the list shows the CLI's rows for
// the same clients and opens a client bound; the matrix of three clients
// opens a pair in the compatibility screen.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { startDesktop } from './webdriver.mjs';
import { realInput } from './realInput.mjs';

const dataRoot = mkdtempSync(join(tmpdir(), 'hoshido-practice-'));
const shots = process.env.HOSHIDO_SCREENSHOTS; // a folder to keep screenshots in, when set
const cliBinary = resolve(import.meta.dirname, '../../../build/bin/hoshido-cli');
let desktop;
after(async () => {
  await desktop?.close();
});

const CLIENTS = [
  { id: 'c1', name: 'Aoki Ken', birthday: '1990-06-15', birthtime: '12:00', gender: 'female', kanteiDates: ['2024-01-10'] },
  { id: 'c2', name: 'Baba Yui', birthday: '1972-11-03', gender: 'male', kanteiDates: ['2025-03-01', '2026-02-14'] },
  { id: 'c3', name: 'Doi Mao', birthday: '1985-02-04', birthtime: '06:30', gender: 'female', kanteiDates: ['2026-11-30'] },
  { id: 'c4', name: 'Endo Jo', birthday: '2000-02-29', gender: 'male', kanteiDates: ['2023-07-07'] },
];

const sqlite = (query) =>
  execFileSync('sqlite3', ['-cmd', '.timeout 10000', join(dataRoot, 'hoshido.db'), query], { encoding: 'utf8' }).trim();
const quote = (s) => `'${String(s).replaceAll("'", "''")}'`;
const byText = (tag, wanted) =>
  `Array.from(document.querySelectorAll('${tag}')).find((el) => el.textContent.trim() === ${JSON.stringify(wanted)})`;
async function mark(tag, wanted, id) {
  await desktop.waitFor(`const el = ${byText(tag, wanted)}; if (el) el.dataset.probe = arguments[0]; return !!el;`, {}, [id]);
  return `[data-probe="${id}"]`;
}
async function screenshot(name) {
  if (!shots) return;
  try {
    writeFileSync(join(shots, `${name}.png`), Buffer.from(await desktop.screenshot(), 'base64'));
  } catch (err) {
    console.warn(`no screenshot ${name}: ${err.message}`);
  }
}
async function inBothThemes(input, name, selector) {
  for (const theme of ['dark', 'light']) {
    const current = await desktop.execute(`return document.documentElement.classList.contains('dark') ? 'dark' : 'light';`);
    if (current !== theme) {
      await input.click(`header button[aria-label="${theme === 'dark' ? 'ダークモードに切り替え' : 'ライトモードに切り替え'}"]`);
    }
    await desktop.waitFor(`return document.documentElement.classList.contains('dark') === ${theme === 'dark'};`);
    await desktop.execute(`document.querySelector(arguments[0]).scrollIntoView({ block: 'start' });`, [selector]);
    await screenshot(`${name}-${theme}`);
  }
}

test('the turning-point list shows the CLI rows and opens a client; the group matrix opens a pair', async () => {
  desktop = await startDesktop({ dataRoot });
  await desktop.waitFor(`return document.querySelector('[data-testid="figure-節年"]')`);
  await desktop.close();
  for (const [i, c] of CLIENTS.entries()) {
    sqlite(`INSERT INTO customers (id, name, birthday, birthtime, gender, created_at, nikkan, kantei_dates)
      VALUES (${quote(c.id)}, ${quote(c.name)}, ${quote(c.birthday)}, ${c.birthtime ? quote(c.birthtime) : 'NULL'},
      ${quote(c.gender)}, ${1700000000000 + i}, '', ${quote(JSON.stringify(c.kanteiDates))})`);
  }
  desktop = await startDesktop({ dataRoot });
  await desktop.waitFor(`return document.querySelector('[data-testid="figure-節年"]')`);
  const input = await realInput(desktop);

  await input.click(await mark('button', '名簿', 'tab-meibo'));
  await input.click(await mark('button', '節目リスト', 'view-followup'));
  await desktop.waitFor(`return document.querySelector('tr[data-followup-client]')`);

  // The same rows as the CLI's for these clients, from this month for 12 months.
  const today = new Intl.DateTimeFormat('en-CA', { timeZone: 'Asia/Tokyo' }).format(new Date()); // YYYY-MM-DD
  const records = join(dataRoot, 'clients.jsonl');
  writeFileSync(records, CLIENTS.map((c) => JSON.stringify(c)).join('\n'));
  const cli = JSON.parse(
    execFileSync(cliBinary, ['followup', '--json', '--file', records, '--today', today, '--from', today.slice(0, 7)], {
      encoding: 'utf8',
    }),
  );
  assert.ok(cli.rows.length > 4, 'the clients have turning points in a year');
  await desktop.waitFor(
    `return document.querySelector('[data-testid="followup-count"]')?.textContent === arguments[0];`,
    {},
    [`${cli.rows.length} 件`],
  );
  const shown = await desktop.execute(
    `return [...document.querySelectorAll('tr[data-followup-client]')].slice(0, 8)
       .map((tr) => tr.dataset.followupClient + '|' + tr.children[3].firstChild.textContent);`,
  );
  assert.deepEqual(shown, cli.rows.slice(0, 8).map((r) => `${r.clientId}|${r.text}`));
  await inBothThemes(input, 'followup', '[data-testid="followup-view"]');

  // A kind filter hides its rows.
  const birthdays = cli.rows.filter((r) => r.kind === 'birthday').length;
  await input.click(await mark('label', `誕生日 ${birthdays}`, 'kind-birthday'));
  await desktop.waitFor(
    `return document.querySelector('[data-testid="followup-count"]')?.textContent === arguments[0];`,
    {},
    [`${cli.rows.length - birthdays} 件`],
  );

  await input.click('tr[data-followup-client="c2"] button');
  await desktop.waitFor(`return document.body.textContent.includes('様を表示中です');`);
  assert.equal(await desktop.execute(`return document.querySelector('strong')?.textContent;`), 'Baba Yui');

  // Group: three clients found by search and ticked, in that order.
  await input.click(await mark('button', '相性診断', 'tab-aisho'));
  await desktop.waitFor(`return document.querySelector('[data-testid="group-aisho"]')`);
  for (const [query, name] of [['aoki', 'Aoki Ken'], ['doi', 'Doi Mao'], ['endo', 'Endo Jo']]) {
    await desktop.execute(`document.querySelector('[data-testid="group-aisho"]').scrollIntoView({ block: 'center' });`);
    await input.click('input[aria-label="グループに加える顧客を検索"]');
    await input.key('ctrl+a');
    await input.type(query);
    await desktop.waitFor(`return ${byText('label span', name)};`);
    await desktop.execute(
      `const span = ${byText('label span', name)}; span.closest('label').querySelector('input').dataset.probe = 'tick';`,
    );
    await input.click('[data-probe="tick"]');
    await desktop.execute(`document.querySelector('[data-probe="tick"]')?.removeAttribute('data-probe');`);
  }
  await desktop.waitFor(`return document.querySelector('[data-testid="group-matrix"]')`);
  assert.equal(await desktop.execute(`return document.querySelectorAll('[data-testid="group-matrix"] td button').length;`), 6);
  await desktop.execute(`document.querySelector('[data-testid="group-matrix"]').scrollIntoView({ block: 'center' });`);
  await inBothThemes(input, 'group', '[data-testid="group-aisho"]');

  await input.click('button[aria-label="Aoki Ken × Doi Mao"]');
  await desktop.waitFor(`return document.querySelector('#aisho-year')?.value === '1985';`);
  assert.equal(await desktop.execute(`return document.querySelector('#aisho-month').value;`), '2');
  assert.equal(await desktop.execute(`return document.querySelector('#aisho-day').value;`), '4');
  assert.equal(await desktop.execute(`return document.querySelector('strong')?.textContent;`), 'Aoki Ken');
  await screenshot('group-pair');
});
