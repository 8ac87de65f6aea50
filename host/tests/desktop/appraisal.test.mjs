// The appraisal screen in the real program: typing, the client database, and
// what survives a restart.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { hoshidoBinary, startDesktop } from './webdriver.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// The program may hold a write lock for a moment: wait for it rather than fail.
const sqlite = (file, query) =>
  execFileSync('sqlite3', ['-cmd', '.timeout 10000', file, query], { encoding: 'utf8' }).trim();

describe('appraisal screen', () => {
  let desktop;
  before(async () => {
    desktop = await startDesktop();
  });
  after(async () => {
    await desktop?.close();
  });

  test('the chart follows a birth date typed into the form', async () => {
    await desktop.waitFor(`return document.querySelector('[data-testid="figure-節年"]')?.textContent`);
    // Typed as keystrokes are delivered: each input event carries the field's text so far.
    const figures = await desktop.execute(`
      const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
      const type = (selector, text) => {
        const field = document.querySelector(selector);
        field.focus();
        for (let i = 1; i <= text.length; i++) {
          setValue.call(field, text.slice(0, i));
          field.dispatchEvent(new Event('input', { bubbles: true }));
        }
        field.blur();
      };
      const figure = () => document.querySelector('[data-testid="figure-節年"]')?.textContent;
      const seen = [];
      type('#kantei-year', '1984');
      await new Promise((r) => setTimeout(r, 50));
      seen.push(figure());
      type('#kantei-month', '2');
      type('#kantei-day', '29');
      await new Promise((r) => setTimeout(r, 50));
      seen.push(document.querySelector('[role="alert"]')?.textContent ?? null);
      type('#kantei-year', '1985');
      await new Promise((r) => setTimeout(r, 50));
      seen.push(document.querySelector('[role="alert"]')?.textContent ?? null);
      return seen;`);
    assert.deepEqual(figures, ['1984年・甲子年生まれ', null, '1985年2月は28日までです']);
  });

  test('the client database has its schema and the one-time copy flag', async () => {
    const db = join(desktop.dataRoot, 'hoshido.db');
    // The page prepares the database in the background once the screen is up;
    // the copy flag is its last step.
    const flag = () => {
      try {
        return sqlite(db, "SELECT value FROM meta WHERE key = 'indexeddb_migrated_v1'");
      } catch {
        return ''; // no meta table yet
      }
    };
    for (let i = 0; i < 150 && flag() === ''; i++) await sleep(100);
    const tables = sqlite(db, "SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master ORDER BY name)");
    assert.equal(tables, 'custom_texts,customers,idx_customers_created_at,idx_customers_nikkan,meta,sqlite_autoindex_custom_texts_1,sqlite_autoindex_customers_1,sqlite_autoindex_meta_1');
    const columns = sqlite(db, "SELECT group_concat(name, ',') FROM pragma_table_info('customers')");
    assert.equal(columns, 'id,name,birthday,birthtime,gender,created_at,nikkan,kakuryoku,kantei_dates,memo,cached_tags,interp_overrides,deleted_at');
    assert.match(flag(), /^done:\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z:customers=0:texts=0$/);
  });
});

// WebKit keeps an automated view's web storage ephemeral, so what outlives a
// restart is checked on the program as users run it, through the web view's
// own storage files: settings, tone and memo written by one run are read by
// the next (the settings store merges what it reads and writes it back at
// once, so a stored zoom of 1.25 comes back as 1.3 only if it was read).
test('settings, tone and memo are kept across a restart', async () => {
  const dataRoot = mkdtempSync(join(tmpdir(), 'hoshido-restart-'));
  const storageFile = () => {
    try {
      return execFileSync('find', [join(dataRoot, 'webview', 'storage'), '-name', 'localstorage.sqlite3'], {
        encoding: 'utf8',
      }).trim();
    } catch {
      return '';
    }
  };
  const utf16 = (text) => `X'${Buffer.from(text, 'utf16le').toString('hex')}'`;
  const stored = (file, key) => {
    const hex = sqlite(file, `SELECT hex(value) FROM ItemTable WHERE key = '${key}'`);
    return hex ? Buffer.from(hex, 'hex').toString('utf16le') : null;
  };

  async function runOnce(waitUntil) {
    const program = spawn(hoshidoBinary, [], {
      env: { ...process.env, GSK_RENDERER: 'cairo', HOSHIDO_DATA_HOME: dataRoot },
      stdio: 'ignore',
    });
    const exited = new Promise((resolve) => program.on('exit', (code, signal) => resolve({ code, signal })));
    const end = Date.now() + 30000;
    const reached = () => {
      try {
        return waitUntil();
      } catch {
        return false; // storage file not written yet
      }
    };
    while (!reached() && Date.now() < end) await sleep(250);
    await sleep(1500);
    program.kill('SIGTERM');
    assert.deepEqual(await exited, { code: 0, signal: null });
  }

  await runOnce(() => {
    const file = storageFile();
    return file !== '' && stored(file, 'hoshido-fortune-v1') !== null;
  });
  const file = storageFile();
  const settings = JSON.parse(stored(file, 'hoshido-fortune-v1'));
  settings.state.appTheme = 'light';
  settings.state.appZoom = 1.25;
  settings.state.labelOverrides = { nikkan: '日主' };
  const corner = { id: 'c1', target: 'kantei', title: '今月のお守り', content: '水晶のペンダント', isEnabled: true };
  settings.state.customSections = [corner];
  sqlite(file, `INSERT INTO ItemTable (key, value) VALUES ('hoshido-fortune-v1', ${utf16(JSON.stringify(settings))}),
    ('hoshido_interpretation_tone', ${utf16('assertive')}), ('kantei_private_memo', ${utf16('次回は転職の相談')})`);

  await runOnce(() => JSON.parse(stored(file, 'hoshido-fortune-v1')).state.appZoom === 1.3);
  const after = JSON.parse(stored(file, 'hoshido-fortune-v1')).state;
  assert.equal(after.appZoom, 1.3);
  assert.equal(after.appTheme, 'light');
  assert.deepEqual(after.labelOverrides, { nikkan: '日主' });
  assert.deepEqual(after.customSections, [corner]);
  assert.equal(stored(file, 'hoshido_interpretation_tone'), 'assertive');
  assert.equal(stored(file, 'kantei_private_memo'), '次回は転職の相談');
});
