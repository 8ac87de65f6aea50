// What a page script can send the host, from inside the real window: each
// hostile call is refused with a message, leaves no file behind and the host
// answers the next call. Also: other frames cannot use the bridge, and a
// second start of the program leaves one window and one database writer.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, readlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { hoshidoBinary, startDesktop } from './webdriver.mjs';

const DB = 'sqlite:hoshido.db';

/** Calls a bridge command in the page; resolves { ok } or { err } (the rejection string). */
function bridgeCall(desktop, name, args) {
  return desktop.execute(
    `try { return { ok: await window.__HOSHIDO__.invoke(arguments[0], arguments[1]) }; }
     catch (e) { return { err: typeof e === 'string' ? e : 'not a string: ' + e }; }`,
    [name, args],
  );
}

const saveRefused = (why) => `ファイルの保存に失敗しました: ${why}`;

describe('hostile calls through window.__HOSHIDO__.invoke', () => {
  const scratch = mkdtempSync(join(tmpdir(), 'hoshido-hostile-'));
  const outside = join(scratch, 'outside');
  const answers = join(scratch, 'answers') + '/';
  let desktop;
  before(async () => {
    mkdirSync(outside);
    mkdirSync(answers);
    desktop = await startDesktop({ args: [`--save-dialog-answer=${answers}`] });
    await desktop.waitFor(`return document.querySelector('[data-testid="stem-day"]')`);
    assert.deepEqual(await bridgeCall(desktop, 'sql.load', { db: DB }), { ok: DB });
  });
  after(async () => {
    await desktop?.close();
  });

  const cases = [
    ['sql.select', { db: DB, query: 'SELECT 1;\u0000SELECT 2' }, 'query contains a NUL character'],
    ['sql.execute', { db: DB, query: `ATTACH '${join(outside, 'a.db')}' AS a` }, 'not authorized'],
    ['sql.execute', { db: DB, query: `VACUUM INTO '${join(outside, 'v.db')}'` }, 'authorization denied'],
    ['sql.execute', { db: DB, query: "SELECT fts3_tokenizer('simple', x'4141414141414141')" },
      'not authorized to use function: fts3_tokenizer'],
    ['sql.execute', { db: DB, query: 'PRAGMA synchronous=OFF' }, 'not authorized'],
    ['save_text_file', { path: join(outside, 'never-chosen.csv'), contents: 'x' },
      saveRefused('保存先が保存ダイアログで選ばれたものではありません')],
    ['save_text_file', { path: 'relative.csv', contents: 'x' }, saveRefused('保存先が絶対パスではありません')],
    ['save_text_file', { path: join(outside, 'a\u0000.csv'), contents: 'x' },
      saveRefused('保存先のパスに使えない文字（NUL）が含まれています')],
  ];
  for (const [name, args, message] of cases) {
    test(`${name} ${JSON.stringify(args).slice(0, 80)}`, async () => {
      assert.deepEqual(await bridgeCall(desktop, name, args), { err: message });
      assert.deepEqual(readdirSync(outside), []);
      assert.deepEqual(await bridgeCall(desktop, 'sql.select', { db: DB, query: 'PRAGMA synchronous' }), {
        ok: [{ synchronous: 2 }],
      });
      assert.deepEqual(await bridgeCall(desktop, 'app.version', {}), { ok: '0.1.0' });
    });
  }

  test('a message nested 1,000 levels deep is refused and the next call answered', async () => {
    const answer = await desktop.execute(
      `const values = JSON.parse('['.repeat(1000) + ']'.repeat(1000));
       try { return { ok: await window.__HOSHIDO__.invoke('sql.select', { db: arguments[0], query: 'SELECT 1', values }) }; }
       catch (e) { return { err: e }; }`,
      [DB],
    );
    assert.deepEqual(answer, { err: 'malformed bridge message: nested too deeply' });
    assert.deepEqual(await bridgeCall(desktop, 'sql.select', { db: DB, query: 'SELECT 1 AS one' }), { ok: [{ one: 1 }] });
  });

  test('save_text_file writes where the dialog answered, once, and refuses a FIFO it answered', async () => {
    const options = { defaultPath: '名簿_20240501.csv', filters: [{ name: 'CSVファイル', extensions: ['csv'] }] };
    const { ok: chosen } = await bridgeCall(desktop, 'dialog.save', { options });
    assert.equal(chosen, answers + '名簿_20240501.csv');
    assert.deepEqual(await bridgeCall(desktop, 'save_text_file', { path: chosen, contents: '\uFEFF名前\r\n' }), { ok: null });
    assert.deepEqual(await bridgeCall(desktop, 'save_text_file', { path: chosen, contents: 'again' }), {
      err: saveRefused('保存先が保存ダイアログで選ばれたものではありません'),
    });

    execFileSync('mkfifo', [join(answers, 'fifo.json')]);
    const { ok: fifo } = await bridgeCall(desktop, 'dialog.save', { options: { defaultPath: 'fifo.json' } });
    assert.deepEqual(await bridgeCall(desktop, 'save_text_file', { path: fifo, contents: '{}' }), {
      err: saveRefused('保存先が通常のファイルではありません'),
    });
    assert.deepEqual(readdirSync(answers).sort(), ['fifo.json', '名簿_20240501.csv']);
  });

  test('another frame cannot reach the host through the message handler', async () => {
    // Frames load only about:blank besides the app's own pages; the bridge
    // script lives in the top frame alone, so a frame posts without the run's token.
    const answer = await desktop.execute(`
      const frame = document.createElement('iframe');
      frame.src = 'about:blank';
      document.body.appendChild(frame);
      await new Promise((resolve) => (frame.contentDocument?.readyState === 'complete' ? resolve() : frame.addEventListener('load', resolve)));
      const handler = frame.contentWindow.webkit.messageHandlers.hoshido;
      try {
        return 'answered ' + (await handler.postMessage(JSON.stringify({ name: 'app.version', args: {} })));
      } catch (e) {
        return 'refused: ' + (typeof e === 'object' && e !== null && 'message' in e ? e.message : e); // an Error of the frame's realm
      } finally {
        frame.remove();
      }`);
    assert.equal(answer, 'refused: command app.version refused: foreign origin');
  });
});

describe('a second start of the program', () => {
  let desktop;
  before(async () => {
    desktop = await startDesktop();
    await desktop.waitFor(`return document.querySelector('[data-testid="stem-day"]')`);
  });
  after(async () => {
    await desktop?.close();
  });

  /** The processes that hold the data folder's database open. */
  function databaseWriters(dataRoot) {
    const db = join(dataRoot, 'hoshido.db');
    const writers = new Set();
    for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
      let fds = [];
      try {
        fds = readdirSync(`/proc/${pid}/fd`);
      } catch {
        continue;
      }
      for (const fd of fds) {
        try {
          if (readlinkSync(`/proc/${pid}/fd/${fd}`) === db) writers.add(pid);
        } catch {
          // closed meanwhile
        }
      }
    }
    return [...writers];
  }
  const windows = () => {
    try {
      return execFileSync('xdotool', ['search', '--onlyvisible', '--name', '^HOSHIDO'], { encoding: 'utf8' })
        .trim().split('\n').filter(Boolean);
    } catch {
      return [];
    }
  };

  test('hands over to the running program: one window, one process writing the database', async () => {
    // The register opens the database from the page once it has mounted, a moment after the chart shows.
    for (let waited = 0; !existsSync(join(desktop.dataRoot, 'hoshido.db')) && waited < 20000; waited += 100) {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.ok(existsSync(join(desktop.dataRoot, 'hoshido.db')));
    assert.equal(databaseWriters(desktop.dataRoot).length, 1);
    const before = windows();
    assert.equal(before.length, 1);

    const second = spawn(hoshidoBinary, [], {
      env: { ...process.env, GSK_RENDERER: 'cairo', HOSHIDO_DATA_HOME: desktop.dataRoot },
      stdio: 'ignore',
    });
    const status = await new Promise((resolve) => {
      const timer = setTimeout(() => resolve('still running'), 15000);
      second.on('exit', (code) => {
        clearTimeout(timer);
        resolve(code);
      });
    });
    if (status === 'still running') second.kill();
    assert.equal(status, 0);
    assert.deepEqual(windows(), before);
    assert.equal(databaseWriters(desktop.dataRoot).length, 1);
    assert.equal(await desktop.execute(`return window.__HOSHIDO__.invoke('app.version', {})`), '0.1.0');
  });
});

describe('failing closed', () => {
  test('when remote loads cannot be blocked the page is not loaded and the start failure is shown', async () => {
    const dataRoot = mkdtempSync(join(tmpdir(), 'hoshido-closed-'));
    writeFileSync(join(dataRoot, 'cache'), 'a file where the cache folder belongs');
    const desktop = await startDesktop({ dataRoot });
    try {
      const text = await desktop.waitFor(`return document.body && document.body.innerText.includes('HOSHIDO の起動に失敗しました') && document.body.innerText`);
      assert.match(text, /外部読み込みの遮断を準備できませんでした/);
      assert.notEqual(await desktop.url(), 'hoshido://app/index.html');
      assert.equal(await desktop.execute(`return typeof window.__HOSHIDO__`), 'undefined');
    } finally {
      await desktop.close();
    }
  });

  test('a crashed web process gets the page loaded again', async () => {
    // Run normally (an automation session does not outlive its web process);
    // the page's console echo shows each load of the page.
    const dataRoot = mkdtempSync(join(tmpdir(), 'hoshido-crash-'));
    const program = spawn(hoshidoBinary, [], {
      env: { ...process.env, GSK_RENDERER: 'cairo', HOSHIDO_DATA_HOME: dataRoot, HOSHIDO_CONSOLE: '1' },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let output = '';
    program.stdout.on('data', (d) => (output += d));
    program.stderr.on('data', (d) => (output += d));
    const pageLoads = () => output.split('\n').filter((line) => line.includes('[PWA]')).length;
    const until = async (ok, what) => {
      for (const end = Date.now() + 60000; !ok(); ) {
        if (Date.now() > end) throw new Error(`${what}; output:\n${output}`);
        await new Promise((r) => setTimeout(r, 200));
      }
    };
    try {
      await until(() => pageLoads() === 1, 'the page did not load');
      const ps = execFileSync('ps', ['-eo', 'pid=,ppid=,comm='], { encoding: 'utf8' });
      const rows = ps.split('\n').map((l) => l.trim().split(/\s+/)).filter((f) => f.length >= 3);
      const below = new Set([String(program.pid)]);
      for (let grew = true; grew; ) {
        grew = false;
        for (const [pid, ppid] of rows) if (below.has(ppid) && !below.has(pid)) below.add(pid), (grew = true);
      }
      const webProcesses = rows.filter(([pid, , comm]) => below.has(pid) && comm.startsWith('WebKitWebProces'));
      assert.ok(webProcesses.length > 0, 'web process');
      for (const [pid] of webProcesses) process.kill(Number(pid), 'SIGKILL');
      await until(() => pageLoads() === 2, 'the page was not loaded again');
      assert.match(output, /the web process ended; loading the page again/);
      assert.equal(program.exitCode, null);
    } finally {
      program.kill('SIGTERM');
    }
  });
});

describe('stuck work, stray connections, damaged and shared data folders', () => {
  const endless = 'WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c';
  const gone = (pid) => {
    try {
      return readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1]?.startsWith('Z') ?? true;
    } catch {
      return true;
    }
  };

  test('a query that never ends does not keep SIGTERM from ending the program', async () => {
    const desktop = await startDesktop();
    try {
      await desktop.waitFor(`return document.querySelector('[data-testid="stem-day"]')`);
      await desktop.execute(
        `window.__HOSHIDO__.invoke('sql.select', { db: arguments[0], query: arguments[1], values: [] }).catch(() => {});`,
        [DB, endless],
      );
      await new Promise((resolve) => setTimeout(resolve, 500));
      const pid = desktop.programPid();
      const start = Date.now();
      process.kill(pid, 'SIGTERM');
      while (!gone(pid) && Date.now() - start < 8000) await new Promise((resolve) => setTimeout(resolve, 50));
      const took = Date.now() - start;
      console.log(`[hardening] SIGTERM with a stuck query: ended after ${took} ms`);
      // The call's own time budget is 10 s: ending well before it means the stop interrupted the query.
      assert.ok(gone(pid) && took < 5000, `still running after ${took} ms`);
    } finally {
      await desktop.close();
    }
  });

  // Still open: clicking a link to another host makes WebKit connect to it
  // (without sending a byte) before the navigation is refused.
  test('links, hovers and fetches to another host open no connection at all', { todo: 'navigation preconnect' }, async () => {
    const { createServer } = await import('node:net');
    let connections = 0;
    const seen = [];
    const listener = createServer((socket) => {
      connections += 1;
      socket.once('data', (d) => seen.push(d.toString('latin1').slice(0, 40)));
      setTimeout(() => socket.destroy(), 200);
    });
    await new Promise((resolve) => listener.listen(0, '127.0.0.1', resolve));
    const { port } = listener.address();
    const desktop = await startDesktop();
    try {
      await desktop.waitFor(`return document.querySelector('[data-testid="stem-day"]')`);
      await desktop.execute(
        `const port = arguments[0];
         for (const [href, target] of [[\`http://127.0.0.1:\${port}/a\`, ''], [\`https://127.0.0.1:\${port}/b\`, '_blank'],
                                       [\`http://localhost:\${port}/c\`, '']]) {
           const a = document.createElement('a');
           a.href = href;
           if (target) a.target = target;
           a.textContent = 'x';
           document.body.append(a);
           a.dispatchEvent(new MouseEvent('mouseover', { bubbles: true }));
           a.click();
         }
         fetch(\`http://127.0.0.1:\${port}/d\`).catch(() => {});
         new Image().src = \`http://127.0.0.1:\${port}/e.png\`;`,
        [port],
      );
      await new Promise((resolve) => setTimeout(resolve, 2000));
      assert.equal(connections, 0, JSON.stringify(seen));
      assert.equal(await desktop.url(), 'hoshido://app/index.html');
    } finally {
      await desktop.close();
      listener.close();
    }
  });

  test('a second program on the same data folder from another desktop session ends at once and writes nothing', async () => {
    const desktop = await startDesktop();
    try {
      await desktop.waitFor(`return document.querySelector('[data-testid="stem-day"]')`);
      const second = spawn('dbus-run-session', ['--', hoshidoBinary], {
        env: { ...process.env, GSK_RENDERER: 'cairo', HOSHIDO_DATA_HOME: desktop.dataRoot },
        stdio: ['ignore', 'ignore', 'pipe'],
      });
      let errors = '';
      second.stderr.on('data', (d) => (errors += d));
      const status = await new Promise((resolve) => {
        const timer = setTimeout(() => resolve('still running'), 20000);
        second.on('exit', (code) => {
          clearTimeout(timer);
          resolve(code);
        });
      });
      if (status === 'still running') second.kill();
      assert.equal(status, 1, errors);
      assert.match(errors, /HOSHIDO は既に起動しています（データフォルダ .* を使用中です）/);
      assert.equal(await desktop.execute(`return window.__HOSHIDO__.invoke('app.version', {})`), '0.1.0');
    } finally {
      await desktop.close();
    }
  });

  // The register's own display of the message is covered by the storage unit tests.
  test('a damaged database is kept aside whole and later writes reach the new one', async () => {
    const dataRoot = mkdtempSync(join(tmpdir(), 'hoshido-damaged-'));
    const damaged = Buffer.alloc(8192, 0x41);
    writeFileSync(join(dataRoot, 'hoshido.db'), damaged);
    const desktop = await startDesktop({ dataRoot });
    try {
      await desktop.waitFor(`return document.querySelector('[data-testid="stem-day"]')`);
      for (let waited = 0; waited < 20000; waited += 100) {
        if (readdirSync(dataRoot).some((name) => name.startsWith('hoshido.db.damaged-'))) break;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      const aside = readdirSync(dataRoot).filter((name) => name.startsWith('hoshido.db.damaged-'));
      assert.equal(aside.length, 1);
      assert.deepEqual(readFileSync(join(dataRoot, aside[0])), damaged);
      // Later writes reach the new database the program reads from now on.
      const stored = await desktop.execute(
        `const run = (command, query) => window.__HOSHIDO__.invoke(command, { db: arguments[0], query, values: [] });
         await run('sql.execute', 'CREATE TABLE IF NOT EXISTS probe (value TEXT)');
         await run('sql.execute', "INSERT INTO probe VALUES ('x')");
         return run('sql.select', 'SELECT value FROM probe');`,
        [DB],
      ).catch((err) => String(err));
      assert.deepEqual(stored, [{ value: 'x' }]);
    } finally {
      await desktop.close();
    }
  });
});
