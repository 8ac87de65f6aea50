// Loading the text vault from the host and installing it into the core's text
// tables, at most once per page load.
import { invoke, isDesktop } from '../app/bridge';
import { installTextBundle } from '../core/core';

export type LoadResult = { ok: true } | { ok: false; error: string };

export const BROWSER_MESSAGE =
  'ブラウザ実行では鑑定文データを読み込めません（デスクトップアプリでご利用ください）。';
export const loadFailure = (cause: string) => `鑑定文データの読み込みに失敗しました（${cause}）`;

export interface VaultDeps {
  isDesktop: () => boolean;
  fetchVault: () => Promise<string>;
  install: (bundleText: string) => LoadResult;
}

const pageDeps: VaultDeps = {
  isDesktop,
  fetchVault: () => invoke('load_text_vault', {}),
  install: installTextBundle,
};

let installed = false;

/** Never throws. Installation happens once; later calls answer ok at once. */
export async function loadTextVault(deps: VaultDeps = pageDeps): Promise<LoadResult> {
  if (installed) return { ok: true };
  if (!deps.isDesktop()) return { ok: false, error: BROWSER_MESSAGE };
  let text: string;
  try {
    text = await deps.fetchVault();
  } catch (err) {
    return { ok: false, error: loadFailure(typeof err === 'string' ? err : String(err)) };
  }
  try {
    const result = deps.install(text);
    if (!result.ok) return result;
  } catch (err) {
    return { ok: false, error: loadFailure(err instanceof Error ? err.message : String(err)) };
  }
  installed = true;
  return { ok: true };
}

export function textsInstalled(): boolean {
  return installed;
}

/** Tests only: forget the installation of this page load. */
export function resetTextVaultForTests(): void {
  installed = false;
}
