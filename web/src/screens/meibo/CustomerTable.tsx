// The client table: sortable headers, windowed rows of 44 px and inline memos.
import { memo, useLayoutEffect, useRef, useState } from 'react';
import type { CustomerRecord } from '../../records/customer';
import { schoolTagsOf } from '../../records/customerRecords';
import { meiboStore } from '../../records/meiboStore';
import { useTerms } from '../../records/terms';
import { ConfirmButton } from '../shared/ConfirmButton';
import { openCustomer, saveMemo, sendPartner, shortDate } from './customerActions';
import { nextSort, ROW_HEIGHT, rowWindow, type TableSort, type TableSortKey } from './customerFilter';

const INITIAL_HEIGHT = 560;

const COLUMNS: { key: TableSortKey; label: string | null }[] = [
  { key: 'name', label: '氏名' },
  { key: 'birthday', label: '生年月日' },
  { key: 'gender', label: '性別' },
  { key: 'nikkan', label: null }, // the user's term for the day stem
  { key: 'kakuryoku', label: '格・局' },
  { key: 'kanteiCount', label: '鑑定回数' },
  { key: 'lastKantei', label: '最終鑑定日' },
  { key: 'createdAt', label: '登録日' },
];

const cell = 'px-2 whitespace-nowrap';
const rowButton =
  'rounded-lg px-2 py-1 text-xs font-bold ring-1 ring-stone-300 hover:bg-stone-100 dark:ring-stone-600 dark:hover:bg-stone-800';

interface Props {
  rows: CustomerRecord[];
  /** True while the rows still show an earlier search. */
  updating: boolean;
  loading: boolean;
  sort: TableSort;
  onSort(sort: TableSort): void;
  schoolId: string;
}

// Drawn again only when its own props change (not on every keystroke of the search field).
export const CustomerTable = memo(function CustomerTable({ rows, updating, loading, sort, onSort, schoolId }: Props) {
  const { term } = useTerms();
  const area = useRef<HTMLDivElement>(null);
  const [scrollTop, setScrollTop] = useState(0);
  const [height, setHeight] = useState(INITIAL_HEIGHT);

  useLayoutEffect(() => {
    const element = area.current;
    if (!element) return undefined;
    const observer = new ResizeObserver(() => setHeight(element.clientHeight || INITIAL_HEIGHT));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  const { from, to, above, below } = rowWindow(rows.length, scrollTop, height);
  const colSpan = COLUMNS.length + 2;

  return (
    <div ref={area} className="max-h-[70vh] overflow-auto rounded-xl ring-1 ring-stone-200 dark:ring-stone-700"
      onScroll={(e) => setScrollTop(e.currentTarget.scrollTop)} data-testid="meibo-table-area" aria-busy={updating}>
      <table className="w-full border-collapse text-sm">
        <thead className="sticky top-0 z-10 bg-stone-100 text-xs text-stone-600 dark:bg-stone-800 dark:text-stone-300">
          <tr>
            {COLUMNS.map(({ key, label }) => {
              const mark = sort.key === key ? (sort.dir === 'asc' ? ' ▲' : ' ▼') : '';
              return (
                <th key={key} className="px-2 py-2 text-left"
                  aria-sort={sort.key === key ? (sort.dir === 'asc' ? 'ascending' : 'descending') : 'none'}>
                  <button type="button" title="クリックで並べ替え" className="font-bold whitespace-nowrap"
                    onClick={() => onSort(nextSort(sort, key))}>
                    {(label ?? term('nikkan')) + mark}
                  </button>
                </th>
              );
            })}
            <th className="px-2 py-2 text-left">メモ</th>
            <th className="px-2 py-2 text-left">操作</th>
          </tr>
        </thead>
        <tbody>
          {loading ? (
            <tr><td colSpan={colSpan} className="py-8 text-center text-stone-500">読み込み中…</td></tr>
          ) : rows.length === 0 ? (
            <tr><td colSpan={colSpan} className="py-8 text-center text-stone-500">該当する顧客がいません</td></tr>
          ) : (
            <>
              {above > 0 && <tr aria-hidden="true" style={{ height: above }} />}
              {/* Keyed by position: a new search or scroll fills the same rows with
                  other clients instead of building them again. */}
              {rows.slice(from, to).map((record, i) => (
                <Row key={from + i} record={record} shaded={(from + i) % 2 === 1} schoolId={schoolId} />
              ))}
              {below > 0 && <tr aria-hidden="true" style={{ height: below }} />}
            </>
          )}
        </tbody>
      </table>
    </div>
  );
});

// Rows are drawn again only when their record, shading or school changes.
const Row = memo(function Row({ record, shaded, schoolId }: { record: CustomerRecord; shaded: boolean; schoolId: string }) {
  const tags = schoolTagsOf(record, schoolId);
  return (
    <tr style={{ height: ROW_HEIGHT }} data-customer-id={record.id}
      className={shaded ? 'bg-stone-50 dark:bg-stone-900' : ''}>
      <td className={`${cell} font-bold`}>{record.name}</td>
      <td className={cell}>
        {record.birthday}
        {record.birthtime !== undefined && <small className="ml-1 text-stone-500">{record.birthtime}</small>}
      </td>
      <td className={cell}>{record.gender === 'female' ? '女性' : '男性'}</td>
      <td className={cell}>{tags.nikkan}</td>
      <td className={cell}>{tags.kakuryoku.length > 0 ? tags.kakuryoku.join('・') : '—'}</td>
      <td className={cell}>{record.kanteiDates.length}</td>
      <td className={cell}>{record.kanteiDates.at(-1) ?? '—'}</td>
      <td className={cell}>{shortDate(record.createdAt)}</td>
      <td className="px-2"><MemoCell key={`${record.id}\n${record.memo}`} record={record} /></td>
      <td className={cell}>
        <div className="flex gap-1">
          <button type="button" className={rowButton} onClick={() => openCustomer(record)}>鑑定</button>
          <button type="button" className={rowButton} onClick={() => sendPartner(record)}>相性</button>
          {/* Keyed by client: an armed delete never passes to the next client in this row. */}
          <ConfirmButton key={record.id} label="削除" confirmLabel="本当に削除？"
            onConfirm={() => void meiboStore.getState().remove(record.id)} />
        </div>
      </td>
    </tr>
  );
});

function MemoCell({ record }: { record: CustomerRecord }) {
  // Keyed by client and stored memo: another client in the row, or a save
  // from elsewhere, starts the field afresh.
  const [text, setText] = useState(record.memo);
  return (
    <input aria-label={`${record.name} のメモ`} placeholder="—" value={text}
      className="w-full min-w-32 rounded border border-transparent bg-transparent px-1 py-0.5 hover:border-stone-300 focus:border-indigo-400 dark:hover:border-stone-600"
      onChange={(e) => setText(e.currentTarget.value)}
      onBlur={() => text !== record.memo && void saveMemo(record.id, text)} />
  );
}
