import { beforeEach, describe, expect, it } from 'vitest';
import { installTextBundle } from '../core/core';
import { BROWSER_MESSAGE, loadTextVault, resetTextVaultForTests, retryTextVault, type VaultDeps } from './textVault';

const deps = (overrides: Partial<VaultDeps>): VaultDeps & { calls: number } => {
  const d = {
    calls: 0,
    loadCore: async () => undefined,
    isDesktop: () => true,
    fetchVault: async () => {
      d.calls += 1;
      return '{"interpretation":{},"fortune":{},"aisho":{}}';
    },
    install: installTextBundle,
    ...overrides,
  };
  return d;
};

describe('loading the text vault', () => {
  beforeEach(resetTextVaultForTests);

  it('outside the desktop shell never calls the host', async () => {
    const d = deps({ isDesktop: () => false });
    expect(await loadTextVault(d)).toEqual({ ok: false, error: BROWSER_MESSAGE });
    expect(d.calls).toBe(0);
  });

  it.each([
    ['{"interpretation":{}}', /^鑑定文データの読み込みに失敗しました（.+）$/],
    ['', /^鑑定文データの読み込みに失敗しました（.+）$/],
    ['null', /^鑑定文データの形式が不正です。再インストールをお試しください。$/],
    ['{"fortune":{}}', /^鑑定文データの形式が不正です。再インストールをお試しください。$/],
  ])('bundle %j fails with its message', async (text, message) => {
    const result = await loadTextVault(deps({ fetchVault: async () => text }));
    expect(result.ok).toBe(false);
    expect(!result.ok && result.error).toMatch(message);
  });

  it('a rejected host call stands inside the brackets', async () => {
    const result = await loadTextVault(
      deps({ fetchVault: () => Promise.reject('鑑定文データが破損しています（サイズ不正）') }),
    );
    expect(result).toEqual({ ok: false, error: '鑑定文データの読み込みに失敗しました（鑑定文データが破損しています（サイズ不正））' });
  });

  it('a core that fails to load gives its message to every caller until a retry, which can succeed', async () => {
    let attempts = 0;
    const d = deps({
      loadCore: async () => {
        attempts += 1;
        if (attempts === 1) throw new Error('CompileError: wasm validation error');
      },
    });
    expect(await loadTextVault(d)).toEqual({
      ok: false,
      error: '計算エンジンを読み込めませんでした（CompileError: wasm validation error）',
    });
    expect((await loadTextVault(d)).ok).toBe(false);
    expect(attempts).toBe(1);
    expect(await retryTextVault(d)).toEqual({ ok: true });
    expect(await retryTextVault(d)).toEqual({ ok: true });
    expect(attempts).toBe(2);
  });

  it('installs once per page load', async () => {
    const d = deps({});
    expect(await loadTextVault(d)).toEqual({ ok: true });
    expect(await loadTextVault(d)).toEqual({ ok: true });
    expect(d.calls).toBe(1);
  });
});
