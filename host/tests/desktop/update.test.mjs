// Self-update against a local HTTPS server with a certificate authority made
// here: the manifest cases, the signature cases, and the good case end to end
// in the real window with a real pointer (corner card and settings card,
// download, install into the program's own installation folder, restart into
// the installed release).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, readlinkSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:https';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { makeRelease } from '../../../tools/release/pack.mjs';
import { realInput } from './realInput.mjs';
import { attachDesktop, hoshidoBinary, programTarget, startDesktop } from './webdriver.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const builtTexts = join(dirname(hoshidoBinary), 'resources', 'texts.enc');
const shots = process.env.HOSHIDO_SCREENSHOTS; // a folder to keep screenshots in, when set

// The next release is the program built beside this one with the next
// minor version: the same code, so only the version tells them apart.
const nextReleaseBinary = join(dirname(hoshidoBinary), 'hoshido-next-release');
const versionOf = (program) => execFileSync(program, ['--version'], { encoding: 'utf8' }).trim().replace(/^hoshido /, '');
const builtVersion = versionOf(hoshidoBinary);
if (!existsSync(nextReleaseBinary)) throw new Error(`${nextReleaseBinary} is missing: build the target hoshido-next-release`);
const nextVersion = versionOf(nextReleaseBinary);

function bridgeCall(desktop, name, args) {
  return desktop.execute(
    `try { return { ok: await window.__HOSHIDO__.invoke(arguments[0], arguments[1]) }; }
     catch (e) { return { err: typeof e === 'string' ? e : 'not a string: ' + e }; }`,
    [name, args],
  );
}

/** An installed tree of `program`: bin/hoshido and share/hoshido/, with a marker of its release. */
function installedTree(root, program, release) {
  mkdirSync(join(root, 'bin'), { recursive: true });
  mkdirSync(join(root, 'share', 'hoshido', 'resources'), { recursive: true });
  copyFileSync(program, join(root, 'bin', 'hoshido'));
  copyFileSync(builtTexts, join(root, 'share', 'hoshido', 'resources', 'texts.enc'));
  writeFileSync(join(root, 'share', 'hoshido', 'RELEASE'), release);
  return root;
}

/** Every file under `root` with the hash of its bytes. */
function treeDigest(root) {
  const out = {};
  const walk = (dir) => {
    for (const name of readdirSync(dir).sort()) {
      const path = join(dir, name);
      if (statSync(path).isDirectory()) walk(path);
      else out[path.slice(root.length)] = createHash('sha256').update(readFileSync(path)).digest('hex');
    }
  };
  walk(root);
  return out;
}

describe('self-update over loopback HTTPS', () => {
  const scratch = mkdtempSync(join(tmpdir(), 'hoshido-update-'));
  const sh = (cmd, args) => execFileSync(cmd, args, { cwd: scratch, stdio: ['ignore', 'ignore', 'pipe'] });
  const installation = join(scratch, 'opt', 'hoshido');
  let routes = {};
  let server;
  let origin;
  let desktop;
  let input;
  let restarted;
  let programPid;

  before(async () => {
    // A certificate authority of this test and a certificate for 127.0.0.1.
    sh('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', 'ca.key', '-out', 'ca.pem', '-days', '1', '-subj', '/CN=HOSHIDO test CA']);
    sh('openssl', ['req', '-newkey', 'rsa:2048', '-nodes', '-keyout', 'server.key', '-out', 'server.csr', '-subj', '/CN=127.0.0.1']);
    writeFileSync(join(scratch, 'san.ext'), 'subjectAltName=IP:127.0.0.1\n');
    sh('openssl', ['x509', '-req', '-in', 'server.csr', '-CA', 'ca.pem', '-CAkey', 'ca.key', '-CAcreateserial', '-out', 'server.pem', '-days', '1', '-extfile', 'san.ext']);
    for (const name of ['release', 'other']) sh('minisign', ['-G', '-W', '-p', `${name}.pub`, '-s', `${name}.key`]);

    server = createServer({ key: readFileSync(join(scratch, 'server.key')), cert: readFileSync(join(scratch, 'server.pem')) }, (req, res) => {
      const route = routes[req.url];
      if (!route) return res.writeHead(404).end();
      if (route.silent) return;  // accepts and never answers
      if (route.trickle) {  // two bytes a second, forever
        res.writeHead(200);
        const timer = setInterval(() => res.write('  '), 1000);
        return res.on('close', () => clearInterval(timer));
      }
      if (route.truncate) {
        res.writeHead(200, { 'Content-Length': route.body.length });
        res.write(route.body.subarray(0, route.truncate));
        return res.socket.destroy();
      }
      res.writeHead(route.status ?? 200).end(route.body);
    });
    await new Promise((r) => server.listen(0, '127.0.0.1', r));
    origin = `https://127.0.0.1:${server.address().port}`;

    assert.notEqual(nextVersion, builtVersion);
    installedTree(installation, hoshidoBinary, builtVersion);
    const release = (version, key, out) => {
      const installed = installedTree(join(scratch, `tree-${out}`), nextReleaseBinary, version);
      return makeRelease({ installed, version, secretKey: join(scratch, key), baseUrl: origin, out: join(scratch, out) });
    };
    const good = release(nextVersion, 'release.key', 'good');
    const byOther = release(`${nextVersion}-other`, 'other.key', 'other');
    const older = release(builtVersion, 'release.key', 'older');
    const fileOf = (m) => m.platforms['linux-x86_64'].url.split('/').pop();
    const goodBytes = readFileSync(join(scratch, 'good', fileOf(good)));
    const otherBytes = readFileSync(join(scratch, 'other', fileOf(byOther)));
    routes['/' + fileOf(good)] = { body: goodBytes };
    routes['/' + fileOf(byOther)] = { body: otherBytes };
    routes['/' + fileOf(older)] = { body: readFileSync(join(scratch, 'older', fileOf(older))) };
    routes['/swapped.tar.gz'] = { body: otherBytes };
    routes['/truncated.tar.gz'] = { body: goodBytes, truncate: 1000 };
    routes['/latest.json'] = { body: JSON.stringify({ ...good, notes: '一行目\n二行目\n三行目\n四行目' }) };
    routes.manifests = { good, byOther, older };

    desktop = await startDesktop({
      binary: join(installation, 'bin', 'hoshido'),
      env: {
        HOSHIDO_UPDATE_ENDPOINT: `${origin}/latest.json`,
        HOSHIDO_UPDATE_PUBLIC_KEY: readFileSync(join(scratch, 'release.pub')).toString('base64'),
        HOSHIDO_UPDATE_CA_FILE: join(scratch, 'ca.pem'),
        HOSHIDO_UPDATE_DEADLINE_SECONDS: '5',
      },
    });
  });
  after(async () => {
    await desktop?.close();
    await restarted?.close();
    try {
      if (programPid) process.kill(programPid);  // the restarted program, when its session left it running
    } catch {
      // already ended with its window
    }
    server?.close();
  });

  const corner = '[data-testid="update-corner-card"]';
  const settingsCard = '[data-update-card]';

  /** Clicks, with the real pointer, the button under `scope` that reads `text`. */
  async function pressButton(scope, text) {
    const found = await desktop.execute(
      `document.querySelectorAll('[data-click-target]').forEach((e) => e.removeAttribute('data-click-target'));
       const button = [...document.querySelectorAll(arguments[0] + ' button')].find((b) => b.textContent.trim() === arguments[1]);
       button?.setAttribute('data-click-target', '');
       return Boolean(button);`,
      [scope, text],
    );
    assert.ok(found, `a button ${text} in ${scope}`);
    await input.click('[data-click-target]');
  }

  /** How many lines of the element under `scope` holding `text` are shown, and whether any are cut off. */
  const shownLines = (scope, text) =>
    desktop.execute(
      `const el = [...document.querySelectorAll(arguments[0] + ' p')].find((p) => p.textContent.includes(arguments[1]));
       return { lines: Math.round(el.clientHeight / parseFloat(getComputedStyle(el).lineHeight)), cut: el.scrollHeight > el.clientHeight + 1 };`,
      [scope, text],
    );

  /** Screenshots of `subject` in the current theme and the other one, when HOSHIDO_SCREENSHOTS is set. */
  async function screenshotsInBothThemes(name, subject) {
    if (!shots) return;
    mkdirSync(shots, { recursive: true });
    const theme = () => desktop.execute(`return document.documentElement.classList.contains('dark') ? 'dark' : 'light';`);
    const toggle = async () => {
      const other = (await theme()) === 'dark' ? 'ライトモードに切り替え' : 'ダークモードに切り替え';
      await input.click(`header button[aria-label="${other}"]`);
      await sleep(400);
    };
    for (let i = 0; i < 2; i++) {
      await desktop.execute(`document.querySelector(arguments[0]).scrollIntoView({ block: 'center' });`, [subject]);
      await sleep(300);
      const file = join(shots, `update-${name}-${await theme()}.png`);
      try {
        writeFileSync(file, Buffer.from(await desktop.screenshot(), 'base64'));
      } catch (err) {
        console.warn(`no screenshot ${file}: ${err.message}`);
      }
      await toggle();
    }
  }

  test('the corner card offers the newer release five seconds after start and installs it', async () => {
    const before = treeDigest(installation);
    await desktop.waitFor(`return document.querySelector(arguments[0])`, { timeout: 30000 }, [corner]);
    input = await realInput(desktop);
    const card = await desktop.execute(`return document.querySelector(arguments[0]).innerText`, [corner]);
    assert.ok(card.includes(`新しいバージョン v${nextVersion} があります`), card);
    assert.deepEqual(await shownLines(corner, '一行目'), { lines: 3, cut: true });  // four lines of notes, three shown
    await screenshotsInBothThemes('corner-offer', corner);

    await pressButton(corner, '今すぐ更新');
    await desktop.waitFor(`return document.querySelector(arguments[0])?.innerText.includes('更新の準備ができました')`, { timeout: 60000 }, [corner]);
    assert.equal(readFileSync(join(installation, 'share', 'hoshido', 'RELEASE'), 'utf8'), nextVersion);
    assert.notDeepEqual(treeDigest(installation), before);
    assert.deepEqual(readdirSync(dirname(installation)), ['hoshido']);  // nothing left beside it
    // The running program keeps its own code until it restarts.
    assert.equal(await desktop.execute(`return window.__HOSHIDO__.invoke('app.version', {})`), builtVersion);
    await screenshotsInBothThemes('corner-ready', corner);
  });

  const manifest = (m) => ({ body: typeof m === 'string' ? m : JSON.stringify(m) });
  for (const [name, route, expected] of [
    ['a newer version is offered', () => manifest(routes.manifests.good), 'offer'],
    ['the same version is the latest', () => manifest({ ...routes.manifests.good, version: builtVersion }), 'latest'],
    ['an older version (a pre-release of the running one) is the latest', () => manifest({ ...routes.manifests.good, version: `${builtVersion}-rc.1` }), 'latest'],
    ['no entry for this platform', () => manifest({ ...routes.manifests.good, platforms: { 'darwin-x86_64': routes.manifests.good.platforms['linux-x86_64'] } }), 'failed'],
    ['malformed JSON', () => manifest('{"version": "0.2.0", '), 'failed'],
    ['a server error', () => ({ status: 500, body: 'oops' }), 'failed'],
  ]) {
    test(`check: ${name}`, async () => {
      routes['/latest.json'] = route();
      const answer = await bridgeCall(desktop, 'updater.check', {});
      if (expected === 'offer') assert.equal(answer.ok.version, nextVersion);
      else if (expected === 'latest') assert.deepEqual(answer, { ok: null });
      else assert.match(answer.err, /^アップデートのダウンロードに失敗しました: /);
    });
  }

  for (const [name, route] of [['trickles two bytes a second', { trickle: true }], ['accepts and never answers', { silent: true }]]) {
    test(`check: a server that ${name} ends within the deadline`, async () => {
      routes['/latest.json'] = route;
      const start = Date.now();
      const answer = await bridgeCall(desktop, 'updater.check', {});
      console.log(`[update] a server that ${name}: the check ended after ${Date.now() - start} ms (deadline 5 s)`);
      assert.match(answer.err, /^アップデートのダウンロードに失敗しました: /);
      assert.ok(Date.now() - start < 20000);
    });
  }

  test('check: a server that is down', async () => {
    const down = await startDesktop({
      env: { HOSHIDO_UPDATE_ENDPOINT: 'https://127.0.0.1:9/latest.json', HOSHIDO_UPDATE_CA_FILE: join(scratch, 'ca.pem') },
    });
    try {
      assert.match((await bridgeCall(down, 'updater.check', {})).err, /^アップデートのダウンロードに失敗しました: /);
    } finally {
      await down.close();
    }
  });

  for (const [name, entry, message] of [
    ['a signature by another key', (m) => m.byOther.platforms['linux-x86_64'], /another key/],
    ['a bad signature', (m) => ({ ...m.good.platforms['linux-x86_64'], signature: m.byOther.platforms['linux-x86_64'].signature.replace(/^./, 'x') }), /署名|malformed|another key/],
    ['a package swapped after signing', (m) => ({ ...m.good.platforms['linux-x86_64'], url: `${origin}/swapped.tar.gz` }), /does not match the package/],
    ['a genuinely signed older package under a newer version', (m) => m.older.platforms['linux-x86_64'],
      /^このアップデートは適用できません（署名された版が新しくありません）: the package is version .*, not the offered /],
    ['a truncated download', (m) => ({ ...m.good.platforms['linux-x86_64'], url: `${origin}/truncated.tar.gz` }), /^アップデートのダウンロードに失敗しました: /],
  ]) {
    test(`install: ${name} fails and leaves the installation byte for byte`, async () => {
      const before = treeDigest(installation);
      routes['/latest.json'] = manifest({ ...routes.manifests.good, version: nextVersion, platforms: { 'linux-x86_64': entry(routes.manifests) } });
      const { ok: offer } = await bridgeCall(desktop, 'updater.check', {});
      const answer = await bridgeCall(desktop, 'updater.downloadAndInstall', { handle: offer.handle });
      assert.match(answer.err, message);
      assert.deepEqual(treeDigest(installation), before);
      assert.deepEqual(readdirSync(dirname(installation)), ['hoshido']);
    });
  }

  test('the settings card offers the release with all its notes, installs it and asks for a restart', async () => {
    routes['/latest.json'] = { body: JSON.stringify({ ...routes.manifests.good, notes: '一行目\n二行目\n三行目\n四行目' }) };
    await desktop.execute(
      `[...document.querySelectorAll('[role="tab"]')].find((t) => t.textContent === '設定').setAttribute('data-settings-tab', '');`,
    );
    await input.click('[data-settings-tab]');
    await desktop.waitFor(
      `const card = [...document.querySelectorAll('section')].find((s) => s.querySelector('h2')?.textContent === 'アプリのアップデート');
       card?.setAttribute('data-update-card', '');
       return card?.querySelector('[data-testid="app-version"]')?.textContent === arguments[0];`,
      {},
      [builtVersion],
    );
    await pressButton(settingsCard, 'アップデートを確認');
    await desktop.waitFor(`return document.querySelector(arguments[0]).innerText.includes(arguments[1])`, {}, [settingsCard, `新しいバージョン v${nextVersion} があります`]);
    assert.deepEqual(await shownLines(settingsCard, '一行目'), { lines: 4, cut: false });
    await screenshotsInBothThemes('settings-offer', settingsCard);

    await pressButton(settingsCard, 'ダウンロードして更新');
    await desktop.waitFor(
      `return document.querySelector(arguments[0]).innerText.includes('更新の準備ができました。再起動すると新しいバージョンになります。')`,
      { timeout: 60000 },
      [settingsCard],
    );
    assert.equal(readFileSync(join(installation, 'share', 'hoshido', 'RELEASE'), 'utf8'), nextVersion);
    await screenshotsInBothThemes('settings-ready', settingsCard);
  });

  test('"今すぐ再起動" ends the running program and starts the installed release, which reports its version', async () => {
    programPid = desktop.programPid();
    const runningImage = () => readlinkSync(`/proc/${programPid}/exe`);
    const installed = join(installation, 'bin', 'hoshido');
    assert.match(runningImage(), / \(deleted\)$/, 'the old program runs from its removed tree until it restarts');
    const target = programTarget(programPid);

    await pressButton(corner, '今すぐ再起動').catch((err) => {
      if (err instanceof assert.AssertionError) throw err;  // else the page left before the click was confirmed
    });
    for (const end = Date.now() + 30000; runningImage() !== installed; await sleep(100)) {
      assert.ok(Date.now() < end, `the program did not restart: it runs ${runningImage()}`);
    }
    assert.equal(statSync(`/proc/${programPid}/exe`).ino, statSync(installed).ino);
    await assert.rejects(desktop.execute('return 1'));  // the old program's page is gone with it

    for (const end = Date.now() + 30000; !restarted; ) {
      try {
        restarted = await attachDesktop(target);
      } catch (err) {
        if (Date.now() > end) throw err;
        await sleep(250);  // not listening yet
      }
    }
    await restarted.waitFor(`return document.querySelector('[role="tab"]')`, { timeout: 30000 });
    assert.equal(await restarted.execute(`return window.__HOSHIDO__.invoke('app.version', {})`), nextVersion);
    await restarted.execute(`[...document.querySelectorAll('[role="tab"]')].find((t) => t.textContent === '設定').click();`);
    await restarted.waitFor(`return document.querySelector('[data-testid="app-version"]')?.textContent === arguments[0]`, {}, [nextVersion]);
  });
});
