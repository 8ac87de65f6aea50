// The backup card: the full backup and the restore with its confirmation.
import { useState } from 'react';
import { readRestoreFile, restoreSummary, type RestoreData } from '../../exchange/backup';
import { applyRestore, exportFullBackup, type Status } from '../../exchange/fullBackup';
import { pageBackupStores } from '../../exchange/pageStores';
import { decodeUtf8 } from '../../exchange/saveFile';
import { now } from '../../platform/clock';
import { errorMessage } from '../../records/errors';

const button =
  'rounded-lg px-3 py-1.5 text-sm font-bold ring-1 ring-stone-300 hover:bg-stone-100 disabled:opacity-40 dark:ring-stone-600 dark:hover:bg-stone-800';

export function BackupCard() {
  const [busy, setBusy] = useState(false);
  const [status, setStatus] = useState<Status | null>(null);
  const [restore, setRestore] = useState<RestoreData | null>(null);
  const [progress, setProgress] = useState<{ done: number; total: number } | null>(null);

  const run = async (work: () => Promise<void>) => {
    setBusy(true);
    try {
      await work();
    } finally {
      setBusy(false);
    }
  };
  const exportAll = () =>
    run(async () => {
      setStatus(null);
      setRestore(null);
      setStatus(await exportFullBackup(pageBackupStores()));
    });
  const readFile = (file: File) =>
    run(async () => {
      setStatus(null); // one status line: the earlier result goes with a new operation
      try {
        const text = decodeUtf8(await file.arrayBuffer());
        const reading = readRestoreFile(text ?? '', now);
        if (reading.ok) setRestore(reading.data);
        else setStatus({ ok: false, text: `復元に失敗しました: ${reading.errors.join(' / ')}` });
      } catch (err) {
        setStatus({ ok: false, text: `復元に失敗しました: ${errorMessage(err, '処理中にエラーが発生しました')}` });
      }
    });
  const apply = (data: RestoreData) =>
    run(async () => {
      setStatus(null);
      setProgress({ done: 0, total: data.customers.length });
      setStatus(await applyRestore(data, pageBackupStores(), (done, total) => setProgress({ done, total })));
      setProgress(null);
      setRestore(null);
    });

  return (
    <div className="flex flex-col gap-3 text-sm">
      <p className="leading-relaxed text-stone-600 dark:text-stone-300">
        顧客名簿とカルテ（顧客専用の書き換え文）・鑑定文の用語辞書・設定一式 （表示テーマ・文体・用語カスタマイズ・カスタムセクションなど）を 1つのファイルに書き出します。PCの故障・買い替えに備えて、 定期的なバックアップをおすすめします。
      </p>
      <div className="flex flex-wrap gap-2">
        <button type="button" className={button} disabled={busy} onClick={() => void exportAll()}>バックアップを書き出す</button>
        <label className={`${button} cursor-pointer ${busy ? 'pointer-events-none opacity-40' : ''}`}>
          バックアップから復元…
          <input type="file" accept=".json,application/json" className="hidden" disabled={busy} data-testid="backup-restore-file"
            onChange={(e) => {
              const file = e.currentTarget.files?.[0];
              e.currentTarget.value = '';
              if (file) void readFile(file);
            }} />
        </label>
      </div>
      {restore !== null && (
        <div role="alertdialog" className="rounded-lg bg-amber-50 px-3 py-2 text-amber-900 dark:bg-amber-950 dark:text-amber-100">
          <p className="font-bold">{`バックアップを復元しますか？（${restoreSummary(restore)}）`}</p>
          <p>・同じIDの顧客とカルテは、バックアップの内容で上書きされます</p>
          <p>・用語辞書は項目単位で上書きされます</p>
          <p>・設定はバックアップの内容に置き換わります</p>
          <p>この操作は元に戻せません。</p>
          {progress !== null && (
            <div className="mt-2 flex items-center gap-2 text-xs" data-testid="restore-progress">
              <progress className="h-2 flex-1" value={progress.done} max={progress.total} />
              <span>{`顧客 ${progress.done} / ${progress.total} 件（残り ${progress.total - progress.done} 件）`}</span>
            </div>
          )}
          <div className="mt-2 flex gap-2">
            <button type="button" disabled={busy} onClick={() => void apply(restore)}
              className="rounded-lg bg-indigo-600 px-3 py-1.5 text-xs font-bold text-white disabled:opacity-40">復元を実行</button>
            <button type="button" disabled={busy} className={button} onClick={() => setRestore(null)}>キャンセル</button>
          </div>
        </div>
      )}
      {status !== null && (
        <p role="status" className={`rounded-lg px-3 py-2 whitespace-pre-line ${status.ok
          ? 'bg-emerald-50 text-emerald-800 dark:bg-emerald-950 dark:text-emerald-200'
          : 'bg-rose-50 text-rose-700 dark:bg-rose-950 dark:text-rose-300'}`}>
          {status.text}
        </p>
      )}
      {status?.skipped !== undefined && status.skipped.length > 3 && (
        <details className="text-xs text-stone-600 dark:text-stone-300">
          <summary className="cursor-pointer">{`読み飛ばした項目をすべて表示（${status.skipped.length}件）`}</summary>
          <ul className="mt-1 max-h-40 list-inside list-disc overflow-auto">
            {status.skipped.map((line, i) => <li key={i}>{line}</li>)}
          </ul>
        </details>
      )}
    </div>
  );
}
