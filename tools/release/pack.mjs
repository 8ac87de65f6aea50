#!/usr/bin/env node
// Makes an update release from an installed tree (what `cmake --install`
// wrote: bin/hoshido and share/hoshido/): packs it as a .tar.gz, signs it
// with Debian's minisign and writes the release manifest latest.json.
//
//   node tools/release/pack.mjs --installed DIR --version 0.2.0 --secret-key KEY
//        --base-url https://HOST/storage/v1/object/public/releases --out DIR [--notes FILE]
//
// A key protected by a password asks for it on the terminal.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';

export const PLATFORM_KEY = 'linux-x86_64';

/** Packs, signs and describes one release; returns the manifest. */
export function makeRelease({ installed, version, secretKey, baseUrl, out, notes }) {
  if (!/^\d+\.\d+\.\d+(-[0-9A-Za-z.-]+)?$/.test(version)) throw new Error(`not a semantic version: ${version}`);
  mkdirSync(out, { recursive: true });
  const name = `hoshido_${version}_${PLATFORM_KEY}.tar.gz`;
  const packagePath = join(out, name);
  // Owner-independent, in a fixed order, so a release can be reproduced.
  execFileSync('tar', ['--sort=name', '--owner=0', '--group=0', '--numeric-owner', '-czf', packagePath, '-C', installed, 'bin', 'share']);
  execFileSync('minisign', ['-S', '-s', secretKey, '-m', packagePath, '-x', `${packagePath}.minisig`, '-t', `hoshido ${version} ${PLATFORM_KEY}`], {
    stdio: ['inherit', 'ignore', 'inherit'],
  });
  const manifest = {
    version,
    ...(notes ? { notes } : {}),
    pub_date: new Date().toISOString().replace(/\.\d+Z$/, 'Z'),
    platforms: {
      [PLATFORM_KEY]: {
        url: `${baseUrl.replace(/\/$/, '')}/${name}`,
        // The whole .minisig file, base64: one line in JSON.
        signature: readFileSync(`${packagePath}.minisig`).toString('base64'),
      },
    },
  };
  writeFileSync(join(out, 'latest.json'), JSON.stringify(manifest, null, 2) + '\n');
  return manifest;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const { values } = parseArgs({
    options: {
      installed: { type: 'string' },
      version: { type: 'string' },
      'secret-key': { type: 'string' },
      'base-url': { type: 'string' },
      out: { type: 'string' },
      notes: { type: 'string' },
    },
  });
  for (const required of ['installed', 'version', 'secret-key', 'base-url', 'out']) {
    if (!values[required]) {
      console.error(`pack.mjs: --${required} is required`);
      process.exit(2);
    }
  }
  const manifest = makeRelease({
    installed: resolve(values.installed),
    version: values.version,
    secretKey: values['secret-key'],
    baseUrl: values['base-url'],
    out: resolve(values.out),
    notes: values.notes ? readFileSync(values.notes, 'utf8') : undefined,
  });
  console.log(`release ${manifest.version} written to ${values.out}`);
}
