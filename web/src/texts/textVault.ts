// Loading the text vault from the host and installing it into the core's text
// tables, at most once per page load.
import { invoke, isDesktop } from '../platform/bridge';
import { installTextBundle, loadCore } from '../core/core';

export type LoadResult = { ok: true } | { ok: false; error: string };

export const BROWSER_MESSAGE =
  'ブラウザ実行では鑑定文データを読み込めません（デスクトップアプリでご利用ください）。';
export const loadFailure = (cause: string) => `鑑定文データの読み込みに失敗しました（${cause}）`;
export const coreFailure = (cause: string) => `計算エンジンを読み込めませんでした（${cause}）`;

export interface VaultDeps {
  /** Compiles and starts the WebAssembly core (once; a failure may be retried). */
  loadCore: () => Promise<unknown>;
  isDesktop: () => boolean;
  fetchVault: () => Promise<string>;
  install: (bundleText: string) => LoadResult;
}

const pageDeps: VaultDeps = {
  loadCore: () => loadCore(),
  isDesktop,
  fetchVault: () => invoke('load_text_vault', {}),
  install: installTextBundle,
};

let installed = false;

const describe = (err: unknown) => (typeof err === 'string' ? err : err instanceof Error ? err.message : String(err));

let attempt: Promise<LoadResult> | null = null;

/**
 * Never throws. The host reads the text data while the core compiles; the
 * texts are installed once both are there. Calls share one attempt: the
 * page's own call at start-up and the gate's get one answer, a failure
 * included, until `retryTextVault` starts the next attempt. Once installed,
 * calls answer ok at once.
 */
export function loadTextVault(deps: VaultDeps = pageDeps): Promise<LoadResult> {
  attempt ??= loadOnce(deps);
  return attempt;
}

/** Tries again after a failed attempt (the gate's retry button); else as loadTextVault. */
export function retryTextVault(deps: VaultDeps = pageDeps): Promise<LoadResult> {
  const last = attempt;
  if (last) {
    attempt = last.then((result) => (result.ok ? result : loadOnce(deps)));
  }
  return loadTextVault(deps);
}

async function loadOnce(deps: VaultDeps): Promise<LoadResult> {
  if (installed) return { ok: true };
  startupMark('vault-requested');
  const vault = deps.isDesktop() ? settle(deps.fetchVault().finally(() => startupMark('vault-received'))) : undefined;
  try {
    await deps.loadCore();
    startupMark('core-ready');
  } catch (err) {
    return { ok: false, error: coreFailure(describe(err)) };
  }
  if (!vault) return { ok: false, error: BROWSER_MESSAGE };
  const fetched = await vault;
  if (!fetched.ok) return { ok: false, error: loadFailure(describe(fetched.error)) };
  try {
    const result = deps.install(fetched.value);
    if (!result.ok) return result;
  } catch (err) {
    return { ok: false, error: loadFailure(describe(err)) };
  }
  startupMark('texts-installed');
  installed = true;
  return { ok: true };
}

/** Marks a start-up step on the page's timeline (read by the start-up benchmark). */
export function startupMark(step: string): void {
  performance.mark(`startup:${step}`);
}

type Settled<T> = { ok: true; value: T } | { ok: false; error: unknown };
const settle = <T,>(promise: Promise<T>): Promise<Settled<T>> =>
  promise.then(
    (value) => ({ ok: true as const, value }),
    (error: unknown) => ({ ok: false as const, error }),
  );

/** Tests only: forget the installation of this page load. */
export function resetTextVaultForTests(): void {
  installed = false;
  attempt = null;
}
