import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createDecipheriv, randomBytes } from 'node:crypto';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseKey, seal } from '../seal.mjs';

const sealer = fileURLToPath(new URL('../seal.mjs', import.meta.url));

function open(file, key) {
  const nonce = file.subarray(0, 12);
  const tag = file.subarray(file.length - 16);
  const decipher = createDecipheriv('aes-256-gcm', key, nonce);
  decipher.setAuthTag(tag);
  return Buffer.concat([decipher.update(file.subarray(12, file.length - 16)), decipher.final()]).toString('utf8');
}

test('lays out nonce, ciphertext and tag, with a fresh nonce each time', () => {
  const key = randomBytes(32);
  const text = '{"interpretation":{"a":"鑑定文"}}';
  const first = seal(text, key);
  const second = seal(text, key);
  assert.equal(first.length, Buffer.byteLength(text) + 28);
  assert.notDeepEqual(first.subarray(0, 12), second.subarray(0, 12));
  assert.equal(open(first, key), text);
  assert.equal(seal('', key).length, 28);
});

test('key texts: either case, surrounding newline allowed, anything else refused', () => {
  const lower = 'a'.repeat(63) + 'f';
  assert.deepEqual(parseKey(lower + '\n'), parseKey(lower.toUpperCase()));
  for (const bad of ['', 'a'.repeat(63), 'a'.repeat(65), 'g'.repeat(64), 'a'.repeat(62) + ' a']) {
    assert.throws(() => parseKey(bad), /64 hexadecimal digits/, JSON.stringify(bad));
  }
});

test('the command seals a content folder with the key from its file', () => {
  const dir = mkdtempSync(join(tmpdir(), 'hoshido-seal-'));
  const key = randomBytes(32).toString('hex');
  writeFileSync(join(dir, 'key'), key + '\n');
  const content = join(dir, 'content');
  execFileSync('mkdir', ['-p', join(content, 'interpretation')]);
  writeFileSync(join(content, 'interpretation', '10-a.json'), '{"x":{"y":"星"}}');
  const out = join(dir, 'resources', 'texts.enc');
  execFileSync('node', [sealer, '--key-file', join(dir, 'key'), '--content', content, '--out', out], { stdio: 'pipe' });
  assert.deepEqual(JSON.parse(open(readFileSync(out), Buffer.from(key, 'hex'))), {
    interpretation: { x: { y: '星' } },
    fortune: {},
    aisho: {},
  });
});
