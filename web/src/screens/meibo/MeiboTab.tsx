// The client table tab: shared filter, the exchange buttons, notices and the
// windowed table of every client.
import { useDeferredValue, useEffect, useMemo, useState } from 'react';
import { schools } from '../../core/core';
import { meiboStore, useMeibo } from '../../records/meiboStore';
import { Card } from '../shared/Card';
import { useAppraisal } from '../../state/appraisalStore';
import { byRegistration, filterInOrder, sortTable, type TableSort } from './customerFilter';
import { CustomerTable } from './CustomerTable';
import { inputClass, StemSelect } from './FilterControls';
import { CustomerExchange } from './CustomerExchange';
import { TrashPanel } from './TrashPanel';
import { FollowupView } from './followup/FollowupView';
import { MeiboViewSwitch, type MeiboView } from './MeiboViewSwitch';

export function MeiboTab() {
  const records = useMeibo((s) => s.records);
  const status = useMeibo((s) => s.status);
  const error = useMeibo((s) => s.error);
  const schoolId = useAppraisal((s) => s.schoolId);

  const [query, setQuery] = useState('');
  const [nikkan, setNikkan] = useState('');
  const [onlyKakuryoku, setOnlyKakuryoku] = useState(false);
  const [sort, setSort] = useState<TableSort>({ key: 'createdAt', dir: 'desc' });
  const [view, setView] = useState<MeiboView>('table');
  // The field shows each keystroke at once; the rows follow as soon as they are filtered.
  const shownQuery = useDeferredValue(query);

  useEffect(() => void meiboStore.getState().load(), []);

  // Sorted once per version of the register and order; a keystroke only filters.
  const ordered = useMemo(() => sortTable(byRegistration(records), sort, schoolId), [records, sort, schoolId]);
  const rows = useMemo(
    () => filterInOrder(ordered, { query: shownQuery, nikkan, onlyKakuryoku, schoolId }),
    [ordered, shownQuery, nikkan, onlyKakuryoku, schoolId],
  );
  const schoolLabel = schools().find((s) => s.id === schoolId)?.label ?? schoolId;

  const switcher = <MeiboViewSwitch view={view} onChange={setView} />;
  if (view === 'followup') return <>{switcher}<FollowupView /></>;

  return (
    <>
      {switcher}
      <Card heading="顧客名簿（一覧表）">
        <CustomerExchange>
          {(buttons, messages) => (
            <div className="flex flex-col gap-3">
              <div className="flex flex-wrap items-center gap-2">
                <input
                  type="search"
                  aria-label="顧客を検索"
                  placeholder="氏名・メモ・鑑定日で検索"
                  className={`${inputClass} min-w-48 flex-1`}
                  value={query}
                  onChange={(e) => setQuery(e.currentTarget.value)}
                />
                <StemSelect label="日干で絞り込み" value={nikkan} onChange={setNikkan} />
                <label className="flex items-center gap-1 text-sm">
                  <input
                    type="checkbox"
                    checked={onlyKakuryoku}
                    onChange={(e) => setOnlyKakuryoku(e.currentTarget.checked)}
                  />
                  格・局ありのみ
                </label>
                <span className="text-sm text-stone-500">{`${rows.length} / ${records.length} 件`}</span>
                {buttons}
              </div>
              {messages}
              {error !== null && (
                <p
                  role="alert"
                  className="rounded-lg bg-rose-50 px-3 py-2 text-sm text-rose-700 dark:bg-rose-950 dark:text-rose-300"
                >
                  {error}
                </p>
              )}
              <UpgradeLine />
              <CustomerTable
                rows={rows}
                updating={shownQuery !== query}
                loading={status === 'loading'}
                sort={sort}
                onSort={setSort}
                schoolId={schoolId}
              />
              <TrashPanel />
              <p className="text-xs leading-relaxed text-stone-500">
                {`列ヘッダのクリックで並べ替え、メモはセル内で直接編集できます（自動保存）。 日干・格局は選択中の流派（${schoolLabel}）の事前計算キャッシュを表示しています。 鑑定日の追加・削除などの詳細管理はクイック名簿（各タブ上部）のカードから行えます。`}
              </p>
            </div>
          )}
        </CustomerExchange>
      </Card>
    </>
  );
}

/** The tag upgrade's progress; its own component, so that progress redraws nothing else. */
function UpgradeLine() {
  const migrating = useMeibo((s) => s.migrating);
  if (migrating === null) return null;
  return (
    <p className="text-xs text-stone-500">
      {`流派タグを準備中… ${migrating.done} / ${migrating.total} 件（バックグラウンド処理のため操作は継続できます）`}
    </p>
  );
}
