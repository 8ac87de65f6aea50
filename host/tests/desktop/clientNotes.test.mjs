// Client notes and imports in the real program, with a real mouse and
// keyboard: memos typed just before the window closes or the program is ended,
// multi-line memos edited in the table, a table edit scrolled away, a CSV
// saved by Japanese Excel and the rows an import skips.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startDesktop } from './webdriver.mjs';
import { realInput } from './realInput.mjs';

const dataRoot = mkdtempSync(join(tmpdir(), 'hoshido-notes-'));
let desktop;
after(async () => {
  await desktop?.close();
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const sqlite = (query) =>
  execFileSync('sqlite3', ['-cmd', '.timeout 10000', join(dataRoot, 'hoshido.db'), query], { encoding: 'utf8' }).trim();
const memoOf = (id) => sqlite(`SELECT memo FROM customers WHERE id = '${id}'`);

// The register as an earlier version of the program left it: 2,519 clients,
// c0000 the newest, c0001 with a two-line memo.
const CLIENTS = 2519;
sqlite(`CREATE TABLE customers (id TEXT PRIMARY KEY, name TEXT NOT NULL, birthday TEXT NOT NULL, birthtime TEXT,
  gender TEXT NOT NULL CHECK (gender IN ('male', 'female')), created_at INTEGER NOT NULL, nikkan TEXT NOT NULL,
  kakuryoku TEXT NOT NULL DEFAULT '[]', kantei_dates TEXT NOT NULL DEFAULT '[]', memo TEXT NOT NULL DEFAULT '',
  cached_tags TEXT NOT NULL DEFAULT '{}', interp_overrides TEXT NOT NULL DEFAULT '{}');
  CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
  INSERT INTO meta VALUES ('indexeddb_migrated_v1', 'skipped-no-indexeddb');
  WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ${CLIENTS - 1})
  INSERT INTO customers (id, name, birthday, gender, created_at, nikkan, kantei_dates, memo)
  SELECT printf('c%04d', i), printf('Client %04d', i), printf('19%02d-%02d-%02d', 50 + i % 50, 1 + i % 12, 1 + i % 28),
    CASE i % 2 WHEN 0 THEN 'female' ELSE 'male' END, 1700000000000 - i, '甲', '["2024-05-01"]',
    CASE i WHEN 1 THEN '一行目' || char(10) || '二行目' ELSE '' END FROM n;`);

async function start() {
  desktop = await startDesktop({ dataRoot });
  await desktop.waitFor(`return document.querySelector('li[data-customer-id]')`, { timeout: 60000 });
  return realInput(desktop);
}

/** Waits for the program the session started to end, then closes the session. */
async function ended(pid) {
  for (let i = 0; i < 100; i++) {
    try {
      process.kill(pid, 0);
    } catch {
      await desktop.close();
      desktop = undefined;
      return;
    }
    await sleep(100);
  }
  throw new Error(`the program ${pid} did not end`);
}

const cardMemo = (id) => `li[data-customer-id="${id}"] textarea[aria-label="メモ"]`;
const tableMemo = (id) => `tr[data-customer-id="${id}"] textarea`;

async function typeAtEnd(input, selector, text) {
  await input.click(selector);
  await desktop.waitFor('return document.activeElement === document.querySelector(arguments[0]);', {}, [selector]);
  await input.key('ctrl+End');
  await input.type(text);
  await desktop.waitFor('return document.querySelector(arguments[0]).value.endsWith(arguments[1]);', {}, [selector, text]);
}

async function openTable(input) {
  await desktop.execute(`const tab = Array.from(document.querySelectorAll('button')).find((b) => b.textContent.trim() === '名簿');
    tab.dataset.probe = 'tab-meibo';`);
  await input.click('[data-probe="tab-meibo"]');
  await desktop.waitFor(`return document.querySelector('tr[data-customer-id]')`);
}

test('a memo typed just before the window closes, or before SIGTERM, is there after a restart', async () => {
  for (const [end, id, text] of [
    ['close', 'c0000', 'closing note'],
    ['SIGTERM', 'c0002', 'sigterm note'],
  ]) {
    const input = await start();
    await typeAtEnd(input, cardMemo(id), text);
    const pid = desktop.programPid();
    if (end === 'close') await desktop.closeWindow().catch(() => undefined);
    else process.kill(pid, 'SIGTERM');
    await ended(pid);
    assert.equal(memoOf(id), text, `${end}: stored memo`);
  }
  await start();
  assert.equal(await desktop.execute(`return document.querySelector(arguments[0]).value;`, [cardMemo('c0000')]), 'closing note');
});

test('a two-line memo edited in the table keeps its break, and Enter starts a new line', async () => {
  const input = desktop ? await realInput(desktop) : await start();
  await openTable(input);
  await typeAtEnd(input, tableMemo('c0001'), ' added');
  await input.key('Return');
  await input.type('third');
  await input.click('input[aria-label="顧客を検索"]');
  await desktop.waitFor(`return document.activeElement?.getAttribute('aria-label') === '顧客を検索';`);
  for (let i = 0; i < 50 && memoOf('c0001') !== '一行目\n二行目 added\nthird'; i++) await sleep(100);
  assert.equal(memoOf('c0001'), '一行目\n二行目 added\nthird');
});

test('a table memo edit survives its row scrolling out of the table', async () => {
  const input = await realInput(desktop);
  const expected = `${memoOf('c0000')}, typed then scrolled`;
  await typeAtEnd(input, tableMemo('c0000'), ', typed then scrolled');
  await input.wheel('[data-testid="meibo-table-area"]', 40);
  await desktop.waitFor(`return !document.querySelector('tr[data-customer-id="c0000"]');`);
  await input.wheel('[data-testid="meibo-table-area"]', -40);
  await desktop.waitFor(`return document.querySelector('tr[data-customer-id="c0000"]');`);
  await input.click('input[aria-label="顧客を検索"]');
  for (let i = 0; i < 50 && memoOf('c0000') !== expected; i++) await sleep(100);
  assert.equal(memoOf('c0000'), expected);
  assert.equal(await desktop.execute(`return document.querySelector(arguments[0]).value;`, [tableMemo('c0000')]), expected);
});

// 氏名,生年月日,性別,メモ as Japanese Excel saves "CSV（コンマ区切り）": code page 932, CR LF.
const excelCsv = Buffer.from(
  execFileSync('iconv', ['-f', 'UTF-8', '-t', 'CP932'], {
    input: ['氏名,生年月日,性別,メモ', '鈴木一郎,1970/3/4,男,初回', '佐藤,70-03-04,女,', '高橋花子,1981年7月8日,女性,"二行の' + '\r\n' + 'メモ"', '田中,1990-01-01,子,'].join('\r\n'),
  }),
);

test('a Shift_JIS CSV from Excel imports, its skipped rows listed by line before and after', async () => {
  const input = await realInput(desktop);
  await desktop.execute(
    `const input = document.querySelector('[data-testid="meibo-import-file"]');
     const transfer = new DataTransfer();
     transfer.items.add(new File([new Uint8Array(arguments[0])], '名簿.csv'));
     input.files = transfer.files;
     input.dispatchEvent(new Event('change', { bubbles: true }));`,
    [[...excelCsv]],
  );
  const skipped = ['3行目: 生年月日または性別が不正のため読み飛ばしました（佐藤）', '5行目: 生年月日または性別が不正のため読み飛ばしました（田中）'];
  await desktop.waitFor(`return document.body.textContent.includes('2件を取り込みます（新規2・既存の上書き0・不正のため読み飛ばし2行）');`);
  assert.ok(await desktop.execute(`return document.body.textContent.includes('Shift_JIS');`));
  const listed = `return Array.from(document.querySelectorAll('ul[aria-label="読み飛ばした行"] li'), (li) => li.textContent);`;
  assert.deepEqual(await desktop.execute(listed), skipped);

  await desktop.execute(`Array.from(document.querySelectorAll('button')).find((b) => b.textContent === '取り込みを実行').dataset.probe = 'run';`);
  await input.click('[data-probe="run"]');
  await desktop.waitFor(`return document.querySelector('[data-testid="import-report"]')?.textContent.includes('2件を取り込みました（新規2・上書き0）');`);
  assert.equal(sqlite(`SELECT name || '|' || birthday || '|' || gender || '|' || memo FROM customers WHERE name IN ('鈴木一郎', '高橋花子') ORDER BY name`),
    '鈴木一郎|1970-03-04|male|初回\n高橋花子|1981-07-08|female|二行の\r\nメモ');
  // The list stays until dismissed.
  await sleep(4500);
  assert.deepEqual(await desktop.execute(listed), skipped);
  await desktop.execute(`document.querySelector('[data-testid="import-report"] button').dataset.probe = 'dismiss';`);
  await input.click('[data-probe="dismiss"]');
  await desktop.waitFor(`return !document.querySelector('[data-testid="import-report"]');`);
});

test('a deleted client stays in the trash and comes back from it', async () => {
  const input = await realInput(desktop);
  const probe = (selector, text, id) =>
    desktop.waitFor(
      `const el = Array.from(document.querySelectorAll(arguments[0])).find((b) => b.textContent.trim() === arguments[1]);
       if (el) el.dataset.probe = arguments[2]; return !!el;`,
      {},
      [selector, text, id],
    );
  await probe('tr[data-customer-id="c0003"] button', '削除', 'delete');
  await input.click('[data-probe="delete"]');
  await probe('tr[data-customer-id="c0003"] button', '本当に削除？', 'confirm');
  await input.click('[data-probe="confirm"]');
  await desktop.waitFor(`return !document.querySelector('tr[data-customer-id="c0003"]');`);
  assert.match(sqlite(`SELECT deleted_at FROM customers WHERE id = 'c0003'`), /^\d{13}$/);

  await probe('button', 'ゴミ箱（削除した顧客）', 'trash');
  await input.click('[data-probe="trash"]');
  await probe('[data-trashed-id="c0003"] button', '元に戻す', 'restore');
  assert.match(await desktop.execute(`return document.querySelector('[data-trashed-id="c0003"]').textContent;`), /Client 0003.*あと30日/);
  await input.click('[data-probe="restore"]');
  await desktop.waitFor(`return document.querySelector('tr[data-customer-id="c0003"]') && !document.querySelector('[data-trashed-id="c0003"]');`);
  assert.equal(sqlite(`SELECT deleted_at IS NULL FROM customers WHERE id = 'c0003'`), '1');
});

test('the host waits for the page to write before it ends, but not for a page that never answers', async () => {
  await desktop?.close();
  for (const [end, answers] of [
    ['close', true],
    ['SIGTERM', true],
    ['SIGTERM', false],
  ]) {
    await start();
    // A write that takes a while, started only when the host asks.
    await desktop.execute(
      `const h = window.__HOSHIDO__;
       const db = await h.invoke('sql.load', { db: 'sqlite:hoshido.db' });
       window.__hoshidoFlush = arguments[1]
         ? async () => {
             await new Promise((r) => setTimeout(r, 300));
             await h.invoke('sql.execute', { db, query: 'INSERT OR REPLACE INTO meta VALUES ($1, $2)', values: ['flushed', arguments[0]] });
           }
         : () => new Promise(() => undefined);`,
      [end, answers],
    );
    const pid = desktop.programPid();
    if (end === 'close') await desktop.closeWindow().catch(() => undefined);
    else process.kill(pid, 'SIGTERM');
    await ended(pid); // a page that never answers holds the program only for the host's bound
    assert.equal(sqlite(`SELECT count(*) FROM meta WHERE key = 'flushed'`), answers ? '1' : '0');
    if (answers) assert.equal(sqlite(`SELECT value FROM meta WHERE key = 'flushed'`), end);
    sqlite(`DELETE FROM meta WHERE key = 'flushed'`);
  }
});
