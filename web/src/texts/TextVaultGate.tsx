import { useEffect, useState, type ReactNode } from 'react';
import { loadTextVault, retryTextVault, type LoadResult } from './textVault';

type GateState = { status: 'loading' } | { status: 'ready' } | { status: 'error'; message: string };

const settled = (result: LoadResult): GateState =>
  result.ok ? { status: 'ready' } : { status: 'error', message: result.error || '原因不明のエラー' };

/** Shows its children only once the appraisal texts are installed. */
export function TextVaultGate({ children }: { children: ReactNode }) {
  const [state, setState] = useState<GateState>({ status: 'loading' });

  useEffect(() => {
    let live = true;
    void loadTextVault().then((result) => {
      if (live) setState(settled(result));
    });
    return () => {
      live = false;
    };
  }, []);

  const retry = () => {
    setState({ status: 'loading' });
    void retryTextVault().then((result) => setState(settled(result)));
  };

  if (state.status === 'ready') return <>{children}</>;
  if (state.status === 'loading') {
    return <div className="gate-loading">鑑定データを準備しています…</div>;
  }
  return (
    <div className="flex min-h-screen items-center justify-center bg-stone-900 p-6 text-stone-100">
      <div role="alert" className="max-w-lg rounded-2xl bg-stone-800 p-8 shadow-xl ring-1 ring-white/10">
        <h1 className="mb-4 font-serif text-lg font-bold text-rose-300">鑑定文データを読み込めませんでした</h1>
        <p className="mb-4 text-sm leading-relaxed break-words">{state.message}</p>
        <p className="mb-6 text-xs leading-relaxed text-stone-400">
          再試行しても解決しない場合は、アプリの再インストールをお試しいただくか、 設定タブのサポート窓口までご連絡ください。
        </p>
        <button
          type="button"
          onClick={retry}
          className="rounded-lg bg-amber-500 px-5 py-2 text-sm font-bold text-stone-900 hover:bg-amber-400"
        >
          再試行
        </button>
      </div>
    </div>
  );
}
