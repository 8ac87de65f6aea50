// The table's exchange buttons (CSV export, register backup, import) with
// their notices and the import confirmation bar.
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { meiboBackupText } from '../../exchange/backup';
import { writeCustomerCsv } from '../../exchange/csv';
import {
  chosenRecords,
  confirmationText,
  doneNotice,
  executeImport,
  importCounts,
  IMPORT_MESSAGES,
  interruptedNotice,
  nothingNotice,
  readImportFile,
  repeatedIdsLine,
  type PendingImport,
} from '../../exchange/customerImport';
import { fileDateStamp, saveCsvFile, saveFileAs } from '../../exchange/saveFile';
import { now } from '../../platform/clock';
import { errorMessage } from '../../records/errors';
import type { CustomerRecord } from '../../records/customer';
import { meiboStore, useMeibo } from '../../records/meiboStore';

export const TABLE_NOTICE_MS = 4000;

const toolButton =
  'rounded-lg px-3 py-1.5 text-sm font-bold ring-1 ring-stone-300 hover:bg-stone-100 disabled:opacity-40 dark:ring-stone-600 dark:hover:bg-stone-800';

interface Props {
  children(buttons: ReactNode, messages: ReactNode): ReactNode;
}

/** A result that stays until the user dismisses it: skipped rows, an interrupted import. */
interface Report {
  text: string;
  failed: boolean;
  lines: string[];
}

export function CustomerExchange({ children }: Props) {
  const count = useMeibo((s) => s.records.length);
  const records = useMeibo((s) => s.records);
  const [busy, setBusy] = useState<'export' | 'import' | null>(null);
  const [notice, setNotice] = useState('');
  const [report, setReport] = useState<Report | null>(null);
  const [pending, setPending] = useState<PendingImport | null>(null);
  const [skipLookalikes, setSkipLookalikes] = useState(true);
  const [progress, setProgress] = useState<{ done: number; total: number } | null>(null);
  const picker = useRef<HTMLInputElement>(null);
  const noticeTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(noticeTimer.current), []);

  const show = (text: string) => {
    setNotice(text);
    clearTimeout(noticeTimer.current);
    noticeTimer.current = setTimeout(() => setNotice(''), TABLE_NOTICE_MS);
  };

  const exportWith = async (save: () => Promise<boolean>, done: string) => {
    setBusy('export');
    try {
      if (await save()) show(done);
    } catch (err) {
      show(`書き出しに失敗しました: ${errorMessage(err, '処理中にエラーが発生しました')}`);
    } finally {
      setBusy(null);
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
    setBusy('import');
    setReport(null);
    try {
      const reading = readImportFile(file.name, await file.arrayBuffer(), meiboStore.getState().records, now);
      if (reading.kind === 'nothing') setReport({ text: nothingNotice(reading.lines), failed: true, lines: [] });
      else {
        setSkipLookalikes(true);
        setPending(reading.pending);
      }
    } catch (err) {
      show(`取り込みに失敗しました: ${errorMessage(err, String(err))}`);
    } finally {
      setBusy(null);
    }
  };
  const runImport = async (chosen: PendingImport) => {
    setBusy('import');
    const toSave = chosenRecords(chosen, skipLookalikes);
    const counts = importCounts(toSave, new Set(meiboStore.getState().records.map((r) => r.id)));
    setProgress({ done: 0, total: toSave.length });
    try {
      const result = await executeImport(toSave, chosen.fromCsv, meiboStore.getState(), (done, total) =>
        setProgress({ done, total }),
      );
      const skipped = chosen.skippedRows;
      if (result.error !== null) setReport({ text: interruptedNotice(result, toSave.length), failed: true, lines: skipped });
      else if (skipped.length > 0) setReport({ text: `${doneNotice(counts)}。読み飛ばした行:`, failed: false, lines: skipped });
      else show(doneNotice(counts));
    } finally {
      setBusy(null);
      setProgress(null);
      setPending(null);
    }
  };

  const buttons = (
    <div className="flex flex-wrap gap-2">
      <button type="button" className={toolButton} title="Excelで開けるCSVファイルに書き出します"
        disabled={busy !== null || count === 0} onClick={exportCsv}>CSV書き出し</button>
      <button type="button" className={toolButton} title="全項目を無劣化で保存するJSONバックアップ（復元用の正本）"
        disabled={busy !== null || count === 0} onClick={exportBackup}>バックアップ</button>
      <button type="button" className={toolButton} title="CSV / JSONバックアップを取り込みます（既存IDは上書き）"
        disabled={busy !== null} onClick={() => picker.current?.click()}>{busy === 'import' ? '取込中…' : '取り込み'}</button>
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
      {report !== null && (
        <div role="status" data-testid="import-report" className={`rounded-lg px-3 py-2 text-sm ${report.failed
          ? 'bg-rose-50 text-rose-700 dark:bg-rose-950 dark:text-rose-300'
          : 'bg-emerald-50 text-emerald-800 dark:bg-emerald-950 dark:text-emerald-200'}`}>
          <div className="flex items-start gap-3">
            <p className="flex-1 whitespace-pre-line">{report.text}</p>
            <button type="button" className={toolButton} onClick={() => setReport(null)}>閉じる</button>
          </div>
          <RowList lines={report.lines} />
        </div>
      )}
      {pending !== null && (
        <ImportConfirmation pending={pending} records={records} busy={busy !== null} progress={progress}
          skipLookalikes={skipLookalikes} onSkipLookalikes={setSkipLookalikes}
          onRun={() => void runImport(pending)} onCancel={() => setPending(null)} />
      )}
    </>
  );

  return <>{children(buttons, messages)}</>;
}

/** Rows named with their line numbers and reasons, scrolling when there are many. */
function RowList({ lines, label }: { lines: readonly string[]; label?: string }) {
  if (lines.length === 0) return null;
  return (
    <ul aria-label={label ?? '読み飛ばした行'} className="mt-1 max-h-40 list-inside list-disc overflow-auto text-xs">
      {lines.map((line, i) => <li key={i}>{line}</li>)}
    </ul>
  );
}

interface ConfirmationProps {
  pending: PendingImport;
  records: readonly CustomerRecord[];
  busy: boolean;
  progress: { done: number; total: number } | null;
  skipLookalikes: boolean;
  onSkipLookalikes(skip: boolean): void;
  onRun(): void;
  onCancel(): void;
}

function ImportConfirmation({ pending, records, busy, progress, skipLookalikes, onSkipLookalikes, onRun, onCancel }: ConfirmationProps) {
  const registeredIds = new Set(records.map((r) => r.id));
  const counts = importCounts(chosenRecords(pending, skipLookalikes), registeredIds);
  const repeated = repeatedIdsLine(counts);
  const lookalikes = pending.lookalikes.map((i) => {
    const r = pending.records[i]!;
    return `${r.name}（${r.birthday}${r.birthtime === undefined ? '' : ` ${r.birthtime}`}）`;
  });
  return (
    <div className="flex flex-col gap-2 rounded-lg bg-amber-50 px-3 py-2 text-sm text-amber-900 dark:bg-amber-950 dark:text-amber-100">
      <div className="flex flex-wrap items-center gap-3">
        <span className="flex-1">{confirmationText(counts, pending.skippedRows.length)}</span>
        <button type="button" disabled={busy} onClick={onRun}
          className="rounded-lg bg-indigo-600 px-3 py-1.5 text-xs font-bold text-white disabled:opacity-40">取り込みを実行</button>
        <button type="button" disabled={busy} onClick={onCancel} className={toolButton}>キャンセル</button>
      </div>
      {pending.encoding === 'shift_jis' && <p className="text-xs">{IMPORT_MESSAGES.shiftJis}</p>}
      {repeated !== null && <p className="text-xs">{repeated}</p>}
      {lookalikes.length > 0 && (
        <div className="text-xs">
          <label className="flex items-center gap-1 font-bold">
            <input type="checkbox" checked={skipLookalikes} disabled={busy} onChange={(e) => onSkipLookalikes(e.currentTarget.checked)} />
            {`登録済み（またはファイル内の前の行）と氏名・生年月日・出生時刻・性別が同じ${lookalikes.length}件を取り込まない`}
          </label>
          <RowList lines={lookalikes} label="重複の疑いがある行" />
        </div>
      )}
      {pending.skippedRows.length > 0 && (
        <div className="text-xs">
          <p className="font-bold">読み飛ばす行:</p>
          <RowList lines={pending.skippedRows} />
        </div>
      )}
      {progress !== null && (
        <div className="flex items-center gap-2 text-xs" data-testid="import-progress">
          <progress className="h-2 flex-1" value={progress.done} max={progress.total} />
          <span>{`${progress.done} / ${progress.total} 件（残り ${progress.total - progress.done} 件）`}</span>
        </div>
      )}
    </div>
  );
}
