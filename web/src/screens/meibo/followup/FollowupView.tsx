// 節目リスト: every client's turning points in a window of months, from the
// core, computed a slice of the register at a time; filters by kind and day
// stem, a count per kind, CSV export, and "鑑定" to open the client.
import { memo, useEffect, useMemo, useRef, useState } from 'react';
import type { FollowupKind, FollowupRow } from '../../../core/practiceRecords';
import { fileDateStamp, saveCsvFile } from '../../../exchange/saveFile';
import { todayInJapan } from '../../../platform/clock';
import type { CustomerRecord } from '../../../records/customer';
import { schoolTagsOf } from '../../../records/customerRecords';
import { useMeibo } from '../../../records/meiboStore';
import { Card } from '../../shared/Card';
import { useAppraisal } from '../../../state/appraisalStore';
import { openCustomer } from '../customerActions';
import { inputClass, StemSelect } from '../FilterControls';
import { followupDateLabel, writeFollowupCsv } from './followupCsv';
import { followupInSlices, type FollowupList } from './followupSlices';
import { useAreaHeight } from '../../shared/useAreaHeight';

const ROW_HEIGHT = 40;
const OVERSCAN = 8;
const INITIAL_HEIGHT = 560;
const MONTH_CHOICES = Array.from({ length: 36 }, (_, i) => i + 1);
const QUIET_CHOICES = [1, 2, 3, 4, 6, 9, 12, 18, 24];

const rowButton =
  'rounded-lg px-2 py-1 text-xs font-bold ring-1 ring-stone-300 hover:bg-stone-100 dark:ring-stone-600 dark:hover:bg-stone-800';

export function FollowupView() {
  const records = useMeibo((s) => s.records);
  const status = useMeibo((s) => s.status);
  const schoolId = useAppraisal((s) => s.schoolId);
  const [today] = useState(todayInJapan);
  const [startYear, setStartYear] = useState(today.year);
  const [startMonth, setStartMonth] = useState(today.month);
  const [months, setMonths] = useState(12);
  const [quietMonths, setQuietMonths] = useState(6);
  const [list, setList] = useState<FollowupList | null>(null);
  const [progress, setProgress] = useState<{ done: number; total: number } | null>(null);
  const [hiddenKinds, setHiddenKinds] = useState<ReadonlySet<FollowupKind>>(new Set());
  const [nikkan, setNikkan] = useState('');
  const [notice, setNotice] = useState('');

  useEffect(() => {
    if (status !== 'ready') return undefined;
    let cancelled = false;
    void followupInSlices(
      records,
      {
        from: { year: startYear, month: startMonth },
        months,
        today: { year: today.year, month: today.month, day: today.day },
        quietMonths,
        schoolId,
      },
      { cancelled: () => cancelled, onProgress: (done, total) => !cancelled && setProgress({ done, total }) },
    ).then((next) => {
      if (cancelled || next === null) return;
      setList(next);
      setProgress(null);
    });
    return () => {
      cancelled = true;
    };
  }, [records, status, startYear, startMonth, months, quietMonths, schoolId, today]);

  const byId = useMemo(() => new Map(records.map((r) => [r.id, r])), [records]);
  const stemRows = useMemo(() => {
    if (list === null) return [];
    if (nikkan === '') return list.rows;
    return list.rows.filter((row) => {
      const record = byId.get(row.clientId);
      return record !== undefined && schoolTagsOf(record, schoolId).nikkan === nikkan;
    });
  }, [list, nikkan, byId, schoolId]);
  const counts = useMemo(() => {
    const c = new Map<FollowupKind, number>();
    for (const row of stemRows) c.set(row.kind, (c.get(row.kind) ?? 0) + 1);
    return c;
  }, [stemRows]);
  const rows = useMemo(
    () => (hiddenKinds.size === 0 ? stemRows : stemRows.filter((r) => !hiddenKinds.has(r.kind))),
    [stemRows, hiddenKinds],
  );
  const kindLabel = (kind: string) => list?.kinds.find((k) => k.id === kind)?.label ?? kind;

  const toggleKind = (kind: FollowupKind) =>
    setHiddenKinds((hidden) => {
      const next = new Set(hidden);
      if (next.has(kind)) next.delete(kind);
      else next.add(kind);
      return next;
    });

  const exportCsv = async () => {
    const saved = await saveCsvFile(`節目リスト_${fileDateStamp()}.csv`, writeFollowupCsv(rows, kindLabel));
    if (saved) setNotice(`CSVに${rows.length}件を書き出しました（Excelでそのまま開けます）`);
  };

  const years = Array.from({ length: 16 }, (_, i) => today.year - 5 + i);

  return (
    <Card heading="節目リスト（これからの節目）">
      <div className="flex flex-col gap-3" data-testid="followup-view">
        <div className="flex flex-wrap items-center gap-2 text-sm">
          <label className="flex items-center gap-1">
            開始
            <select aria-label="開始年" className={`${inputClass} themed-select`} value={startYear}
              onChange={(e) => setStartYear(Number(e.currentTarget.value))}>
              {years.map((y) => <option key={y} value={y}>{`${y}年`}</option>)}
            </select>
            <select aria-label="開始月" className={`${inputClass} themed-select`} value={startMonth}
              onChange={(e) => setStartMonth(Number(e.currentTarget.value))}>
              {Array.from({ length: 12 }, (_, i) => i + 1).map((m) => <option key={m} value={m}>{`${m}月`}</option>)}
            </select>
          </label>
          <label className="flex items-center gap-1">
            期間
            <select aria-label="期間（か月）" className={`${inputClass} themed-select`} value={months}
              onChange={(e) => setMonths(Number(e.currentTarget.value))}>
              {MONTH_CHOICES.map((n) => <option key={n} value={n}>{`${n}か月`}</option>)}
            </select>
          </label>
          <label className="flex items-center gap-1">
            鑑定間隔
            <select aria-label="鑑定間隔（か月）" className={`${inputClass} themed-select`} value={quietMonths}
              onChange={(e) => setQuietMonths(Number(e.currentTarget.value))}>
              {QUIET_CHOICES.map((n) => <option key={n} value={n}>{`${n}か月以上`}</option>)}
            </select>
          </label>
          <StemSelect label="日干で絞り込み" value={nikkan} onChange={setNikkan} />
          <span className="text-stone-500" data-testid="followup-count">{`${rows.length} 件`}</span>
          <button type="button" className={rowButton} disabled={rows.length === 0} onClick={() => void exportCsv()}
            title="表示中の節目をExcelで開けるCSVファイルに書き出します">
            CSV書き出し
          </button>
        </div>
        <div className="flex flex-wrap gap-2 text-xs" role="group" aria-label="種類で絞り込み">
          {(list?.kinds ?? []).map((k) => (
            <label key={k.id} className="flex items-center gap-1 rounded-full px-2 py-1 ring-1 ring-stone-300 dark:ring-stone-600">
              <input type="checkbox" checked={!hiddenKinds.has(k.id)} onChange={() => toggleKind(k.id)} />
              {`${k.label} ${counts.get(k.id) ?? 0}`}
            </label>
          ))}
        </div>
        {notice !== '' && (
          <p className="rounded-lg bg-emerald-50 px-3 py-2 text-sm text-emerald-800 dark:bg-emerald-950 dark:text-emerald-300">{notice}</p>
        )}
        {progress !== null && (
          <p className="text-xs text-stone-500" aria-live="polite">{`計算中… ${progress.done} / ${progress.total} 人`}</p>
        )}
        {list?.error && (
          <p role="alert" className="rounded-lg bg-rose-50 px-3 py-2 text-sm text-rose-700 dark:bg-rose-950 dark:text-rose-300">
            {list.error}
          </p>
        )}
        {list !== null && list.skipped.length > 0 && (
          <p className="text-xs text-amber-700 dark:text-amber-400">
            {`命式を計算できない顧客 ${list.skipped.length} 人は除きました（${list.skipped.slice(0, 3).map((s) => `${s.name}: ${s.error}`).join('、')}${list.skipped.length > 3 ? ' …' : ''}）`}
          </p>
        )}
        <FollowupTable rows={rows} byId={byId} kindLabel={kindLabel} loading={list === null} />
      </div>
    </Card>
  );
}

interface TableProps {
  rows: FollowupRow[];
  byId: Map<string, CustomerRecord>;
  kindLabel(kind: string): string;
  loading: boolean;
}

const FollowupTable = memo(function FollowupTable({ rows, byId, kindLabel, loading }: TableProps) {
  const area = useRef<HTMLDivElement>(null);
  const [scrollTop, setScrollTop] = useState(0);
  const height = useAreaHeight(area, INITIAL_HEIGHT);
  const from = Math.max(0, Math.floor(scrollTop / ROW_HEIGHT) - OVERSCAN);
  const to = Math.max(from, Math.min(rows.length, Math.ceil((scrollTop + height) / ROW_HEIGHT) + OVERSCAN));

  return (
    <div ref={area} className="max-h-[70vh] overflow-auto rounded-xl ring-1 ring-stone-200 dark:ring-stone-700"
      onScroll={(e) => setScrollTop(e.currentTarget.scrollTop)} data-testid="followup-table-area">
      <table className="w-full border-collapse text-sm">
        <thead className="sticky top-0 z-10 bg-stone-100 text-xs text-stone-600 dark:bg-stone-800 dark:text-stone-300">
          <tr>
            <th className="px-2 py-2 text-left">日付</th>
            <th className="px-2 py-2 text-left">氏名</th>
            <th className="px-2 py-2 text-left">種類</th>
            <th className="px-2 py-2 text-left">内容</th>
            <th className="px-2 py-2 text-left">操作</th>
          </tr>
        </thead>
        <tbody>
          {loading ? (
            <tr><td colSpan={5} className="py-8 text-center text-stone-500">計算中…</td></tr>
          ) : rows.length === 0 ? (
            <tr><td colSpan={5} className="py-8 text-center text-stone-500">この期間に節目のある顧客はいません</td></tr>
          ) : (
            <>
              {from > 0 && <tr aria-hidden="true" style={{ height: from * ROW_HEIGHT }} />}
              {rows.slice(from, to).map((row, i) => {
                const record = byId.get(row.clientId);
                return (
                  <tr key={from + i} style={{ height: ROW_HEIGHT }} data-followup-client={row.clientId}
                    className={(from + i) % 2 === 1 ? 'bg-stone-50 dark:bg-stone-900' : ''}>
                    <td className="px-2 whitespace-nowrap">{followupDateLabel(row.date)}</td>
                    <td className="px-2 whitespace-nowrap font-bold">{row.name}</td>
                    <td className="px-2 whitespace-nowrap text-xs text-stone-500">{kindLabel(row.kind)}</td>
                    <td className="px-2">
                      {row.text}
                      {row.overdue && <span className="ml-1 text-xs font-bold text-rose-600 dark:text-rose-400">期限超過</span>}
                    </td>
                    <td className="px-2 whitespace-nowrap">
                      {record !== undefined && (
                        <button type="button" className={rowButton} onClick={() => openCustomer(record)}
                          aria-label={`${row.name} を鑑定`}>
                          鑑定
                        </button>
                      )}
                    </td>
                  </tr>
                );
              })}
              {to < rows.length && <tr aria-hidden="true" style={{ height: (rows.length - to) * ROW_HEIGHT }} />}
            </>
          )}
        </tbody>
      </table>
    </div>
  );
});
