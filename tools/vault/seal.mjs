#!/usr/bin/env node
// Seals the text bundle into the text vault the host opens:
//   nonce (12 random bytes) ‖ AES-256-GCM ciphertext ‖ tag (16 bytes),
// no associated data. The key is 64 hexadecimal digits read from a file, so
// it never appears on a command line.
//
// Usage: node tools/vault/seal.mjs --key-file <file> (--content <content-dir> | --in <bundle.json>) --out <texts.enc>
import { createCipheriv, randomBytes } from 'node:crypto';
import { mkdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { dirname } from 'node:path';
import { pathToFileURL } from 'node:url';

const NONCE_BYTES = 12;

/** The 32 key bytes of a 64-digit hexadecimal text (either case); throws otherwise. */
export function parseKey(text) {
  const hex = text.trim();
  if (!/^[0-9a-fA-F]{64}$/.test(hex)) throw new Error('the text-data key must be 64 hexadecimal digits');
  return Buffer.from(hex, 'hex');
}

/** Seals UTF-8 `text` under `key` (32 bytes) with a fresh random nonce. */
export function seal(text, key, nonce = randomBytes(NONCE_BYTES)) {
  const cipher = createCipheriv('aes-256-gcm', key, nonce);
  const body = Buffer.concat([cipher.update(Buffer.from(text, 'utf8')), cipher.final()]);
  return Buffer.concat([nonce, body, cipher.getAuthTag()]);
}

function parseArgs(argv) {
  const args = {};
  for (let i = 0; i < argv.length; i += 2) {
    const flag = argv[i];
    if (!['--key-file', '--content', '--in', '--out'].includes(flag) || argv[i + 1] === undefined) {
      throw new Error(`unexpected argument ${flag}`);
    }
    args[flag.slice(2)] = argv[i + 1];
  }
  if (!args['key-file'] || !args.out || !!args.content === !!args.in) {
    throw new Error('usage: seal.mjs --key-file <file> (--content <dir> | --in <bundle.json>) --out <texts.enc>');
  }
  return args;
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const key = parseKey(readFileSync(args['key-file'], 'utf8'));
  let text;
  if (args.content) {
    const { loadBundle } = await import('../content/bundle.mjs');
    text = JSON.stringify(loadBundle(args.content));
  } else {
    text = readFileSync(args.in, 'utf8');
  }
  mkdirSync(dirname(args.out), { recursive: true });
  // Never leave a half-written vault where the host looks for it.
  const partial = `${args.out}.partial`;
  writeFileSync(partial, seal(text, key));
  renameSync(partial, args.out);
  console.log(`sealed ${Buffer.byteLength(text)} bytes into ${args.out}`);
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  main().catch((err) => {
    console.error(`seal.mjs: ${err.message}`);
    process.exit(1);
  });
}
