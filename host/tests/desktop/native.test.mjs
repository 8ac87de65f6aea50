// The real native parts: GTK's save dialog driven by xdotool, the native
// window title, and data that outlives the process.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { hoshidoBinary, startDesktop } from './webdriver.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const xdotool = (...args) => execFileSync('xdotool', args, { encoding: 'utf8' }).trim();

function windowIds(pattern) {
  try {
    return xdotool('search', '--name', pattern).split('\n');
  } catch {
    return []; // none: xdotool exits with 1
  }
}

/** Ids of the windows named by `pattern` that are not in `known`, waiting for one. */
async function windowsNamed(pattern, known = [], timeout = 15000) {
  const end = Date.now() + timeout;
  for (;;) {
    const ids = windowIds(pattern).filter((id) => !known.includes(id));
    if (ids.length) return ids;
    if (Date.now() > end) throw new Error(`no window named ${pattern}`);
    await sleep(200);
  }
}

const dialogName = '^名前を付けて保存$';

/**
 * Starts dialog.save in the page without waiting for it; answers the new
 * dialog window and `settled()`, which awaits the call's outcome.
 */
async function openSaveDialog(desktop, options) {
  const earlier = windowIds(dialogName);
  await desktop.execute(
    `window.__dialog = window.__HOSHIDO__.invoke('dialog.save', { options: arguments[0] })
       .then((ok) => ({ ok }), (err) => ({ err }));`,
    [options],
  );
  const [dialog] = await windowsNamed(dialogName, earlier);
  // Keys go through XTEST to the focused dialog: a key sent to a window id
  // fails on release once that key has closed the window.
  xdotool('windowfocus', '--sync', dialog);
  return { dialog, settled: () => desktop.execute('return await window.__dialog') };
}

describe('native dialog and window title', () => {
  let desktop;
  before(async () => {
    desktop = await startDesktop();
  });
  after(async () => {
    await desktop?.close();
  });

  const options = { defaultPath: '名簿_20240501.csv', filters: [{ name: 'CSVファイル', extensions: ['csv'] }] };

  test('the save dialog answers the path the user typed, as typed', async () => {
    const chosen = join(mkdtempSync(join(tmpdir(), 'hoshido-dialog-')), 'register');
    const { settled } = await openSaveDialog(desktop, options);
    xdotool('key', 'ctrl+a');
    xdotool('type', chosen);
    await sleep(300);
    xdotool('key', 'Return');
    assert.deepEqual(await settled(), { ok: chosen }); // no extension added
  });

  test('cancelling the save dialog answers null', async () => {
    const { settled } = await openSaveDialog(desktop, options);
    xdotool('key', 'Escape');
    assert.deepEqual(await settled(), { ok: null });
  });

  test('the window opens with an inner size of 1280 × 800, centred on the screen', async () => {
    assert.deepEqual(await desktop.execute('return [window.innerWidth, window.innerHeight]'), [1280, 800]);
    const screen = xdotool('getdisplaygeometry').split(' ').map(Number);
    const shown = xdotool('search', '--onlyvisible', '--name', '^HOSHIDO$').split('\n');
    assert.equal(shown.length, 1);
    const geometry = xdotool('getwindowgeometry', shown[0]);
    const [x, y] = geometry.match(/Position: (-?\d+),(-?\d+)/).slice(1).map(Number);
    const [width, height] = geometry.match(/Geometry: (\d+)x(\d+)/).slice(1).map(Number);
    assert.deepEqual([x, y], [(screen[0] - width) / 2, (screen[1] - height) / 2]);
  });

  test('window.setTitle changes the native title', async () => {
    await desktop.execute(`return window.__HOSHIDO__.invoke('window.setTitle', { label: 'main', value: 'HOSHIDO — 山田 太郎' })`);
    const [window] = await windowsNamed('^HOSHIDO — 山田 太郎$');
    assert.ok(window);
  });
});

test('without a display the program ends with its start-up failure message', () => {
  const env = { ...process.env, HOSHIDO_DATA_HOME: mkdtempSync(join(tmpdir(), 'hoshido-nodisplay-')) };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  let failure;
  try {
    execFileSync(hoshidoBinary, [], { env, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (err) {
    failure = err;
  }
  assert.equal(failure?.status, 1);
  assert.match(failure.stderr, /^HOSHIDO の起動に失敗しました: /);
});

describe('data that outlives the process', () => {
  test('database rows persist across restarts, in HOSHIDO_DATA_HOME', async () => {
    const dataRoot = mkdtempSync(join(tmpdir(), 'hoshido-data-'));
    const first = await startDesktop({ dataRoot });
    try {
      await first.execute(`
        const h = window.__HOSHIDO__;
        const db = await h.invoke('sql.load', { db: 'sqlite:hoshido.db' });
        await h.invoke('sql.execute', { db, query: 'CREATE TABLE IF NOT EXISTS probe (key TEXT PRIMARY KEY, value TEXT NOT NULL)', values: [] });
        await h.invoke('sql.execute', { db, query: 'INSERT INTO probe VALUES ($1, $2)', values: ['k', '星'] });`);
    } finally {
      await first.close();
    }
    assert.ok(existsSync(join(dataRoot, 'hoshido.db')));

    const second = await startDesktop({ dataRoot });
    try {
      const rows = await second.execute(`
        const h = window.__HOSHIDO__;
        const db = await h.invoke('sql.load', { db: 'sqlite:hoshido.db' });
        return h.invoke('sql.select', { db, query: 'SELECT value FROM probe WHERE key = $1', values: ['k'] });`);
      assert.deepEqual(rows, [{ value: '星' }]);
    } finally {
      await second.close();
    }
  });

  // WebKit gives automated views an ephemeral session, so the web view's own
  // storage is checked on the program as users run it: the page's start-up
  // writes its settings (key-value storage) and opens its object store.
  test('the web view keeps key-value storage and the object store on disk', async () => {
    const dataRoot = mkdtempSync(join(tmpdir(), 'hoshido-webdata-'));
    const storedFiles = () => {
      try {
        return execFileSync('find', [join(dataRoot, 'webview', 'storage'), '-name', '*.sqlite3'], { encoding: 'utf8' });
      } catch {
        return '';
      }
    };
    const sqlite = (file, query) => execFileSync('sqlite3', [file, query], { encoding: 'utf8' }).trim();
    for (const run of [1, 2]) {
      const program = spawn(hoshidoBinary, [], {
        env: { ...process.env, GSK_RENDERER: 'cairo', HOSHIDO_DATA_HOME: dataRoot },
        stdio: 'ignore',
      });
      const exited = new Promise((resolve) => program.on('exit', (code, signal) => resolve({ code, signal })));
      const end = Date.now() + 30000;
      while (!(storedFiles().includes('localstorage.sqlite3') && storedFiles().includes('IndexedDB.sqlite3'))) {
        if (Date.now() > end) break;
        await sleep(250);
      }
      await sleep(1000);
      program.kill('SIGTERM');
      assert.deepEqual(await exited, { code: 0, signal: null }, `run ${run} ends cleanly on SIGTERM`);
    }
    const files = storedFiles().trim().split('\n');
    const local = files.find((f) => f.endsWith('LocalStorage/localstorage.sqlite3'));
    const objects = files.find((f) => f.endsWith('IndexedDB.sqlite3'));
    assert.ok(local && objects, files.join('\n'));
    assert.equal(sqlite(local, "SELECT count(*) FROM ItemTable WHERE key = 'hoshido-fortune-v1'"), '1');
    assert.equal(sqlite(objects, "SELECT value FROM IDBDatabaseInfo WHERE key = 'DatabaseName'"), 'hoshido');
  });
});
