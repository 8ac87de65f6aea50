import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { beforeAll, describe, expect, it } from 'vitest';
import { dayPillar, loadCore } from './core';

const wasm = fileURLToPath(new URL('../../../build/wasm/bin/hoshido-core.wasm', import.meta.url));

describe('wasm core', () => {
  beforeAll(async () => {
    await loadCore({ wasmBinary: readFileSync(wasm) });
  });

  it.each([
    [2000, 1, 1, '戊午', 54],
    [1900, 1, 1, '甲戌', 10],
    [1990, 6, 15, '辛亥', 47],
  ])('day pillar of %i-%i-%i is %s', (y, m, d, label, index) => {
    expect(dayPillar(y, m, d)).toMatchObject({ label, index });
  });
});
