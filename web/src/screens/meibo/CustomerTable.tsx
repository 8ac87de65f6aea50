// The client table: sortable headers, windowed rows of 44 px and inline memos.
import { memo, useLayoutEffect, useRef, useState } from 'react';
import { useMemoDraft } from './memoDraft';
import type { CustomerRecord } from '../../records/customer';
import { schoolTagsOf } from '../../records/customerRecords';
import { meiboStore } from '../../records/meiboStore';
import { useTerms } from '../../records/terms';
import { ConfirmButton } from '../shared/ConfirmButton';
import { openCustomer, sendPartner, shortDate } from './customerActions';
import { nextSort, ROW_HEIGHT, rowWindow, type TableSort, type TableSortKey } from './customerFilter';
import { useAreaHeight } from '../shared/useAreaHeight';

const INITIAL_HEIGHT = 560;

// Fixed widths: the columns stay put whatever the rows in view hold.
const COLUMNS: { key: TableSortKey; label: string | null; width: string }[] = [
  { key: 'name', label: '氏名', width: '12rem' },
  { key: 'birthday', label: '生年月日', width: '8.5rem' },
  { key: 'gender', label: '性別', width: '3.5rem' },
  { key: 'nikkan', label: null, width: '3.5rem' }, // the user's term for the day stem
  { key: 'kakuryoku', label: '格・局', width: '9rem' },
  { key: 'kanteiCount', label: '鑑定回数', width: '5.5rem' },
  { key: 'lastKantei', label: '最終鑑定日', width: '7rem' },
  { key: 'createdAt', label: '登録日', width: '6.5rem' },
];
const MEMO_WIDTH = '14rem';
const ACTIONS_WIDTH = '13rem';

const cell = 'truncate px-2';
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
  const height = useAreaHeight(area, INITIAL_HEIGHT);

  const { from, to, above, below } = rowWindow(rows.length, scrollTop, height);
  const colSpan = COLUMNS.length + 2;

  return (
    <div ref={area} className="max-h-[70vh] overflow-auto rounded-xl ring-1 ring-stone-200 dark:ring-stone-700"
      onScroll={(e) => setScrollTop(e.currentTarget.scrollTop)} data-testid="meibo-table-area" aria-busy={updating}>
      <table className="w-full min-w-[86rem] table-fixed border-collapse text-sm">
        <colgroup>
          {COLUMNS.map(({ key, width }) => <col key={key} style={{ width }} />)}
          <col style={{ minWidth: MEMO_WIDTH }} />
          <col style={{ width: ACTIONS_WIDTH }} />
        </colgroup>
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
      <td className={`${cell} font-bold`} title={record.name}>{record.name}</td>
      <td className={cell}>
        {record.birthday}
        {record.birthtime !== undefined && <small className="ml-1 text-stone-500">{record.birthtime}</small>}
      </td>
      <td className={cell}>{record.gender === 'female' ? '女性' : '男性'}</td>
      <td className={cell}>{tags.nikkan}</td>
      <td className={cell} title={tags.kakuryoku.join('・')}>{tags.kakuryoku.length > 0 ? tags.kakuryoku.join('・') : '—'}</td>
      <td className={cell}>{record.kanteiDates.length}</td>
      <td className={cell}>{record.kanteiDates.at(-1) ?? '—'}</td>
      <td className={cell}>{shortDate(record.createdAt)}</td>
      {/* Keyed by client: a row scrolled to another client ends this one's edit, which writes it. */}
      <td className="relative px-2"><MemoCell key={record.id} record={record} /></td>
      <td className="px-2">
        <div className="flex gap-1 whitespace-nowrap">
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

const MEMO_EDITOR_MAX_HEIGHT = 240;

/**
 * The memo in one line; while it has the keyboard it grows over the rows below
 * to show every line, and Enter starts a new line.
 */
function MemoCell({ record }: { record: CustomerRecord }) {
  const draft = useMemoDraft(record.id, record.memo);
  const [editing, setEditing] = useState(false);
  const field = useRef<HTMLTextAreaElement>(null);
  useLayoutEffect(() => {
    const element = field.current;
    if (!element) return;
    element.style.height = '';
    if (editing) element.style.height = `${Math.min(element.scrollHeight + 2, MEMO_EDITOR_MAX_HEIGHT)}px`;
  }, [editing, draft.text]);
  return (
    <textarea ref={field} aria-label={`${record.name} のメモ`} placeholder="—" value={draft.text} rows={1}
      title={editing ? undefined : record.memo}
      className={`absolute inset-x-2 top-1.5 h-8 resize-none rounded border px-1 py-1 leading-5 ${editing
        ? 'z-[5] overflow-auto border-indigo-400 bg-white shadow-lg dark:bg-stone-900'
        : 'overflow-hidden border-transparent bg-transparent hover:border-stone-300 dark:hover:border-stone-600'}`}
      onFocus={() => setEditing(true)}
      onChange={(e) => draft.change(e.currentTarget.value)}
      onBlur={() => {
        setEditing(false);
        draft.leave();
      }} />
  );
}
