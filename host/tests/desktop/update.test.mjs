// Self-update against a local HTTPS server with a certificate authority made
// here: the manifest cases, the signature cases, and the good case end to end
// in the real window (corner card, download, install into the program's own
// installation folder).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:https';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { makeRelease } from '../../../tools/release/pack.mjs';
import { hoshidoBinary, startDesktop } from './webdriver.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const builtTexts = join(dirname(hoshidoBinary), 'resources', 'texts.enc');

function bridgeCall(desktop, name, args) {
  return desktop.execute(
    `try { return { ok: await window.__HOSHIDO__.invoke(arguments[0], arguments[1]) }; }
     catch (e) { return { err: typeof e === 'string' ? e : 'not a string: ' + e }; }`,
    [name, args],
  );
}

/** An installed tree: bin/hoshido and share/hoshido/, with a marker of its release. */
function installedTree(root, release) {
  mkdirSync(join(root, 'bin'), { recursive: true });
  mkdirSync(join(root, 'share', 'hoshido', 'resources'), { recursive: true });
  copyFileSync(hoshidoBinary, join(root, 'bin', 'hoshido'));
  execFileSync('chmod', ['755', join(root, 'bin', 'hoshido')]);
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
      if (route.truncate) {
        res.writeHead(200, { 'Content-Length': route.body.length });
        res.write(route.body.subarray(0, route.truncate));
        return res.socket.destroy();
      }
      res.writeHead(route.status ?? 200).end(route.body);
    });
    await new Promise((r) => server.listen(0, '127.0.0.1', r));
    origin = `https://127.0.0.1:${server.address().port}`;

    installedTree(installation, '0.1.0');
    const release = (version, key, out) =>
      makeRelease({ installed: installedTree(join(scratch, `tree-${version}`), version), version, secretKey: join(scratch, key), baseUrl: origin, out: join(scratch, out) });
    const good = release('0.2.0', 'release.key', 'good');
    const byOther = release('0.2.1', 'other.key', 'other');
    const fileOf = (m) => m.platforms['linux-x86_64'].url.split('/').pop();
    const goodBytes = readFileSync(join(scratch, 'good', fileOf(good)));
    const otherBytes = readFileSync(join(scratch, 'other', fileOf(byOther)));
    routes['/' + fileOf(good)] = { body: goodBytes };
    routes['/' + fileOf(byOther)] = { body: otherBytes };
    routes['/swapped.tar.gz'] = { body: otherBytes };
    routes['/truncated.tar.gz'] = { body: goodBytes, truncate: 1000 };
    routes['/latest.json'] = { body: JSON.stringify({ ...good, notes: '一行目\n二行目\n三行目\n四行目' }) };
    routes.manifests = { good, byOther };

    desktop = await startDesktop({
      binary: join(installation, 'bin', 'hoshido'),
      env: {
        HOSHIDO_UPDATE_ENDPOINT: `${origin}/latest.json`,
        HOSHIDO_UPDATE_PUBLIC_KEY: readFileSync(join(scratch, 'release.pub')).toString('base64'),
        HOSHIDO_UPDATE_CA_FILE: join(scratch, 'ca.pem'),
      },
    });
  });
  after(async () => {
    await desktop?.close();
    server?.close();
  });

  test('the corner card offers the newer release five seconds after start and installs it', async () => {
    const before = treeDigest(installation);
    await desktop.waitFor(`return document.querySelector('[data-testid="update-corner-card"]')`, { timeout: 30000 });
    const card = await desktop.execute(`return document.querySelector('[data-testid="update-corner-card"]').innerText`);
    assert.match(card, /新しいバージョン v0\.2\.0 があります/);
    assert.match(card, /今すぐ更新/);
    await desktop.execute(`[...document.querySelectorAll('[data-testid="update-corner-card"] button')].find((b) => b.textContent === '今すぐ更新').click();`);
    await desktop.waitFor(`return document.querySelector('[data-testid="update-corner-card"]')?.innerText.includes('更新の準備ができました')`, { timeout: 60000 });
    assert.equal(readFileSync(join(installation, 'share', 'hoshido', 'RELEASE'), 'utf8'), '0.2.0');
    assert.notDeepEqual(treeDigest(installation), before);
    assert.deepEqual(readdirSync(dirname(installation)), ['hoshido']);  // nothing left beside it
  });

  const manifest = (m) => ({ body: typeof m === 'string' ? m : JSON.stringify(m) });
  for (const [name, route, expected] of [
    ['a newer version is offered', () => manifest(routes.manifests.good), 'offer'],
    ['the same version is the latest', () => manifest({ ...routes.manifests.good, version: '0.1.0' }), 'latest'],
    ['an older version is the latest', () => manifest({ ...routes.manifests.good, version: '0.0.9' }), 'latest'],
    ['no entry for this platform', () => manifest({ ...routes.manifests.good, platforms: { 'darwin-x86_64': routes.manifests.good.platforms['linux-x86_64'] } }), 'failed'],
    ['malformed JSON', () => manifest('{"version": "0.2.0", '), 'failed'],
    ['a server error', () => ({ status: 500, body: 'oops' }), 'failed'],
  ]) {
    test(`check: ${name}`, async () => {
      routes['/latest.json'] = route();
      const answer = await bridgeCall(desktop, 'updater.check', {});
      if (expected === 'offer') assert.equal(answer.ok.version, '0.2.0');
      else if (expected === 'latest') assert.deepEqual(answer, { ok: null });
      else assert.match(answer.err, /^アップデートのダウンロードに失敗しました: /);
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
    ['a truncated download', (m) => ({ ...m.good.platforms['linux-x86_64'], url: `${origin}/truncated.tar.gz` }), /^アップデートのダウンロードに失敗しました: /],
  ]) {
    test(`install: ${name} fails and leaves the installation byte for byte`, async () => {
      const before = treeDigest(installation);
      routes['/latest.json'] = manifest({ ...routes.manifests.good, version: '0.3.0', platforms: { 'linux-x86_64': entry(routes.manifests) } });
      const { ok: offer } = await bridgeCall(desktop, 'updater.check', {});
      const answer = await bridgeCall(desktop, 'updater.downloadAndInstall', { handle: offer.handle });
      assert.match(answer.err, message);
      assert.deepEqual(treeDigest(installation), before);
      assert.deepEqual(readdirSync(dirname(installation)), ['hoshido']);
    });
  }
});
