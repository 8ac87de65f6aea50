// The shell facilities and host commands of the real program, called from
// its own page over the bridge.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, renameSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startDesktop } from './webdriver.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** Calls a bridge command in the page; resolves { ok } or { err } (the rejection string). */
function bridgeCall(desktop, name, args) {
  return desktop.execute(
    `try { return { ok: await window.__HOSHIDO__.invoke(arguments[0], arguments[1]) }; }
     catch (e) { return { err: typeof e === 'string' ? e : 'not a string: ' + e }; }`,
    [name, args],
  );
}

async function waitForFile(path, ready, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    if (existsSync(path) && statSync(path).size > 0 && ready(path)) return;
    if (Date.now() > end) throw new Error(`${path} did not appear`);
    await sleep(200);
  }
}

describe('host commands and facilities (test seams for printing and the save dialog)', () => {
  const scratch = mkdtempSync(join(tmpdir(), 'hoshido-files-'));
  const pdf = join(scratch, 'report.pdf');
  const answers = join(scratch, 'answers') + '/';
  let desktop;
  before(async () => {
    mkdirSync(answers);
    desktop = await startDesktop({ args: [`--print-to=${pdf}`, `--save-dialog-answer=${answers}`] });
  });
  after(async () => {
    await desktop?.close();
  });

  test('load_text_vault hands over the sealed text bundle', async () => {
    const { ok } = await bridgeCall(desktop, 'load_text_vault', {});
    const bundle = JSON.parse(ok);
    assert.deepEqual(Object.keys(bundle), ['interpretation', 'fortune', 'aisho']);
  });

  test('save_text_file writes the bytes given where the dialog answered and reports the system reason', async () => {
    const options = { defaultPath: '名簿_20240501.csv', filters: [{ name: 'CSVファイル', extensions: ['csv'] }] };
    const csv = join(answers, '名簿_20240501.csv');
    writeFileSync(csv, 'x'.repeat(500));
    assert.deepEqual(await bridgeCall(desktop, 'dialog.save', { options }), { ok: csv });
    assert.deepEqual(await bridgeCall(desktop, 'save_text_file', { path: csv, contents: '\uFEFF名前\r\n' }), { ok: null });
    assert.deepEqual(readFileSync(csv), Buffer.from('\uFEFF名前\r\n', 'utf8'));

    // The chosen folder disappears before the write.
    const chosen = join(answers, 'x.json');
    assert.deepEqual(await bridgeCall(desktop, 'dialog.save', { options: { defaultPath: 'x.json' } }), { ok: chosen });
    renameSync(answers, answers.slice(0, -1) + '-moved');
    try {
      assert.deepEqual(await bridgeCall(desktop, 'save_text_file', { path: chosen, contents: '' }), {
        err: 'ファイルの保存に失敗しました: No such file or directory (os error 2)',
      });
    } finally {
      renameSync(answers.slice(0, -1) + '-moved', answers);
    }
    assert.match((await bridgeCall(desktop, 'save_text_file', { path: csv })).err, /^invalid args for command save_text_file: /);
  });

  test('the save dialog seam answers a path with the suggested name', async () => {
    const options = { defaultPath: 'HOSHIDO_バックアップ_20240501.json', filters: [{ name: 'HOSHIDOバックアップ', extensions: ['json'] }] };
    assert.deepEqual(await bridgeCall(desktop, 'dialog.save', { options }), {
      ok: answers + 'HOSHIDO_バックアップ_20240501.json',
    });
  });

  test('window.print() returns at once and prints an A4 PDF', async () => {
    const returned = await desktop.execute(`const t = performance.now(); const r = window.print(); return [r === undefined, performance.now() - t];`);
    assert.equal(returned[0], true);
    assert.ok(returned[1] < 50, `print() took ${returned[1]} ms`);
    const info = () => execFileSync('pdfinfo', [pdf], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    await waitForFile(pdf, () => {
      try {
        return /Pages:\s+[1-9]/.test(info());
      } catch {
        return false; // still being written
      }
    });
    assert.match(info(), /Page size:\s+595(\.\d+)? x 84[12](\.\d+)? pts \(A4\)/);
  });

  test('the page loads nothing from elsewhere and cannot navigate away', async () => {
    const requests = [];
    const server = createServer((req, res) => {
      requests.push(req.url);
      res.setHeader('Access-Control-Allow-Origin', '*');
      res.end('remote');
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const remote = `http://127.0.0.1:${server.address().port}`;
    try {
      const outcome = await desktop.execute(
        `const base = arguments[0];
         const fetched = await fetch(base + '/fetch').then((r) => 'loaded', () => 'blocked');
         const image = await new Promise((resolve) => {
           const img = new Image();
           img.onload = () => resolve('loaded');
           img.onerror = () => resolve('blocked');
           img.src = base + '/image.png';
         });
         const own = await fetch('/manifest.webmanifest').then((r) => r.ok);
         return { fetched, image, own };`,
        [remote],
      );
      assert.deepEqual(outcome, { fetched: 'blocked', image: 'blocked', own: true });
      await desktop.execute(`location.href = arguments[0] + '/page'; await new Promise((r) => setTimeout(r, 500));`, [remote]);
      assert.equal(await desktop.url(), 'hoshido://app/index.html');
      assert.deepEqual(requests, []);
    } finally {
      server.close();
    }
  });
});
