// The table's exchange buttons (CSV export, register backup, import) with
// their notices and the import confirmation bar.
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { meiboBackupText } from '../../exchange/backup';
import { writeCustomerCsv } from '../../exchange/csv';
import {
  confirmationText,
  doneNotice,
  executeImport,
  nothingNotice,
  readImportFile,
  type PendingImport,
} from '../../exchange/customerImport';
import { fileDateStamp, saveCsvFile, saveFileAs } from '../../exchange/saveFile';
import { now } from '../../platform/clock';
import { errorMessage } from '../../records/errors';
import { meiboStore, useMeibo } from '../../records/meiboStore';

export const TABLE_NOTICE_MS = 4000;

const toolButton =
  'rounded-lg px-3 py-1.5 text-sm font-bold ring-1 ring-stone-300 hover:bg-stone-100 disabled:opacity-40 dark:ring-stone-600 dark:hover:bg-stone-800';

interface Props {
  children(buttons: ReactNode, messages: ReactNode): ReactNode;
}

export function CustomerExchange({ children }: Props) {
  const count = useMeibo((s) => s.records.length);
  const [busy, setBusy] = useState(false);
  const [notice, setNotice] = useState('');
  const [pending, setPending] = useState<PendingImport | null>(null);
  const picker = useRef<HTMLInputElement>(null);
  const noticeTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(noticeTimer.current), []);

  const show = (text: string) => {
    setNotice(text);
    clearTimeout(noticeTimer.current);
    noticeTimer.current = setTimeout(() => setNotice(''), TABLE_NOTICE_MS);
  };

  const exportWith = async (save: () => Promise<boolean>, done: string) => {
    setBusy(true);
    try {
      if (await save()) show(done);
    } catch (err) {
      show(`書き出しに失敗しました: ${errorMessage(err, '処理中にエラーが発生しました')}`);
    } finally {
      setBusy(false);
    }
  };
  const exportCsv = () => {
    const { records } = meiboStore.getState();
    void exportWith(
      () => saveCsvFile(`名簿_${fileDateStamp()}.csv`, writeCustomerCsv(records)),
      `CSVに${records.length}件を書き出しました（Excelでそのまま開けます）`,
    );
  };
  const exportBackup = () => {
    const { records } = meiboStore.getState();
    void exportWith(
      () => saveFileAs(`名簿バックアップ_${fileDateStamp()}.json`, meiboBackupText(records, now()), 'JSONバックアップ', 'json'),
      `バックアップ（JSON）に${records.length}件を書き出しました`,
    );
  };

  const importFile = async (file: File) => {
    setBusy(true);
    try {
      const ids = new Set(meiboStore.getState().records.map((r) => r.id));
      const reading = readImportFile(file.name, await file.arrayBuffer(), ids, now);
      if (reading.kind === 'nothing') show(nothingNotice(reading.lines));
      else setPending(reading.pending);
    } catch (err) {
      show(`取り込みに失敗しました: ${errorMessage(err, String(err))}`);
    } finally {
      setBusy(false);
    }
  };
  const runImport = async () => {
    if (pending === null) return;
    setBusy(true);
    try {
      await executeImport(pending, { records: () => meiboStore.getState().records, save: meiboStore.getState().save });
      show(doneNotice(pending));
    } catch (err) {
      show(`取り込みに失敗しました: ${errorMessage(err, String(err))}`);
    } finally {
      setBusy(false);
      setPending(null);
    }
  };

  const buttons = (
    <div className="flex flex-wrap gap-2">
      <button type="button" className={toolButton} title="Excelで開けるCSVファイルに書き出します"
        disabled={busy || count === 0} onClick={exportCsv}>CSV書き出し</button>
      <button type="button" className={toolButton} title="全項目を無劣化で保存するJSONバックアップ（復元用の正本）"
        disabled={busy || count === 0} onClick={exportBackup}>バックアップ</button>
      <button type="button" className={toolButton} title="CSV / JSONバックアップを取り込みます（既存IDは上書き）"
        disabled={busy} onClick={() => picker.current?.click()}>{busy ? '取込中…' : '取り込み'}</button>
      <input ref={picker} type="file" accept=".csv,.json" className="hidden" data-testid="meibo-import-file"
        onChange={(e) => {
          const file = e.currentTarget.files?.[0];
          e.currentTarget.value = ''; // the same file can be picked again
          if (file) void importFile(file);
        }} />
    </div>
  );

  const messages = (
    <>
      {notice !== '' && (
        <p role="status" className="rounded-lg bg-emerald-50 px-3 py-2 text-sm whitespace-pre-line text-emerald-800 dark:bg-emerald-950 dark:text-emerald-200">
          {notice}
        </p>
      )}
      {pending !== null && (
        <div className="flex flex-wrap items-center gap-3 rounded-lg bg-amber-50 px-3 py-2 text-sm text-amber-900 dark:bg-amber-950 dark:text-amber-100">
          <span className="flex-1">{confirmationText(pending)}</span>
          <button type="button" disabled={busy} onClick={() => void runImport()}
            className="rounded-lg bg-indigo-600 px-3 py-1.5 text-xs font-bold text-white disabled:opacity-40">取り込みを実行</button>
          <button type="button" disabled={busy} onClick={() => setPending(null)} className={toolButton}>キャンセル</button>
        </div>
      )}
    </>
  );

  return <>{children(buttons, messages)}</>;
}
