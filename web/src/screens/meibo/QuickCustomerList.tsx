// The quick register: registers the chart on screen and lists the clients as
// cards, filtered and sorted on the page from the cached tags.
import { useCallback, useDeferredValue, useEffect, useMemo, useRef, useState } from 'react';
import { useMeibo, meiboStore } from '../../records/meiboStore';
import { byRegistration, filterInOrder, QUICK_SORTS, sortQuick, type QuickSort } from './customerFilter';
import { registerChart } from './customerActions';
import { inputClass, StemSelect } from './FilterControls';
import { useAppraisal } from '../../state/appraisalStore';
import { CustomerCard } from './CustomerCard';

export const REGISTERED_NOTICE_MS = 2500;
const REGISTERED_NOTICE = '名簿に登録しました。';
// Cards are drawn a page at a time as the list scrolls, so a register of
// thousands stays quick to filter.
const CARD_PAGE = 12;

export function QuickCustomerList() {
  const records = useMeibo((s) => s.records);
  const status = useMeibo((s) => s.status);
  const error = useMeibo((s) => s.error);
  const schoolId = useAppraisal((s) => s.schoolId);
  const hasChart = useAppraisal((s) => s.bundle !== null);
  const inputName = useAppraisal((s) => s.input.name);

  const [boxName, setBoxName] = useState('');
  const [query, setQuery] = useState('');
  const [nikkan, setNikkan] = useState('');
  const [onlyKakuryoku, setOnlyKakuryoku] = useState(false);
  const [sort, setSort] = useState<QuickSort>('newest');
  const [notice, setNotice] = useState('');
  const [armedId, setArmedId] = useState<string | null>(null);
  const [limit, setLimit] = useState(CARD_PAGE);
  const arm = useCallback((id: string, on: boolean) => setArmedId(on ? id : null), []);
  const noticeTimer = useRef<ReturnType<typeof setTimeout>>(undefined);

  useEffect(() => {
    void meiboStore.getState().load();
    return () => clearTimeout(noticeTimer.current);
  }, []);

  // The field shows each keystroke at once; the cards follow as soon as they are filtered.
  const shownQuery = useDeferredValue(query);
  // Sorted once per version of the register and order; a keystroke only filters.
  const ordered = useMemo(() => sortQuick(byRegistration(records), sort), [records, sort]);
  const shown = useMemo(
    () => filterInOrder(ordered, { query: shownQuery, nikkan, onlyKakuryoku, schoolId }),
    [ordered, shownQuery, nikkan, onlyKakuryoku, schoolId],
  );

  // A changed filter or order starts again from the first page of cards.
  const refilter = <T,>(set: (value: T) => void) => (value: T) => {
    setLimit(CARD_PAGE);
    set(value);
  };

  const register = async () => {
    if (!(await registerChart(boxName))) return;
    if (meiboStore.getState().error !== null) return;
    setBoxName('');
    setNotice(REGISTERED_NOTICE);
    clearTimeout(noticeTimer.current);
    noticeTimer.current = setTimeout(() => setNotice(''), REGISTERED_NOTICE_MS);
  };

  const placeholder = inputName.trim() !== '' ? `登録名（既定: ${inputName}）` : '登録名を入力（例: 山田 花子）';

  return (
    <div className="flex flex-col gap-3" aria-busy={shownQuery !== query}>
      <div className="flex flex-wrap items-center gap-2">
        <input aria-label="登録名" className={`${inputClass} min-w-48 flex-1`} placeholder={placeholder} maxLength={100}
          value={boxName} onChange={(e) => setBoxName(e.currentTarget.value)} />
        <button type="button" disabled={!hasChart} onClick={() => void register()}
          className="rounded-lg bg-indigo-600 px-3 py-1.5 text-sm font-bold text-white hover:bg-indigo-700 disabled:opacity-40">
          ＋ この命式を名簿に登録
        </button>
        <span className="text-sm text-stone-500">{`${records.length}件`}</span>
        {/* Beside the button, in a place kept for it: showing and hiding the
            notice must not move anything under the appraiser's pointer. */}
        <span className="grid text-sm">
          <span aria-hidden="true" className="invisible col-start-1 row-start-1 px-3 py-1.5">{REGISTERED_NOTICE}</span>
          <span role="status" className={`col-start-1 row-start-1 ${notice === '' ? '' : 'rounded-lg bg-emerald-50 px-3 py-1.5 text-emerald-800 dark:bg-emerald-950 dark:text-emerald-200'}`}>
            {notice}
          </span>
        </span>
      </div>
      {error !== null && (
        <p role="alert" className="rounded-lg bg-rose-50 px-3 py-2 text-sm text-rose-700 dark:bg-rose-950 dark:text-rose-300">
          {error}
        </p>
      )}
      <div className="flex flex-wrap items-center gap-2">
        <input type="search" aria-label="名簿を検索" className={`${inputClass} min-w-48 flex-1`}
          placeholder={'\u{1F50D} 名前・メモ・鑑定日で検索...'} value={query} onChange={(e) => refilter(setQuery)(e.currentTarget.value)} />
        <StemSelect label="日干で絞り込み" value={nikkan} onChange={refilter(setNikkan)} />
        <label className="flex items-center gap-1 text-sm">
          <input type="checkbox" checked={onlyKakuryoku} onChange={(e) => refilter(setOnlyKakuryoku)(e.currentTarget.checked)} />
          特別な格・局あり
        </label>
        <select aria-label="並び替え" title="並び替え" className={`${inputClass} themed-select`} value={sort}
          onChange={(e) => refilter(setSort)(e.currentTarget.value as QuickSort)}>
          {QUICK_SORTS.map((s) => (
            <option key={s.id} value={s.id}>{s.label}</option>
          ))}
        </select>
        <span className="text-sm text-stone-500">{`表示 ${shown.length}件`}</span>
      </div>
      {status === 'loading' && <p className="py-4 text-center text-sm text-stone-500">読み込み中…</p>}
      {status === 'ready' && shown.length === 0 && (
        <p className="py-4 text-center text-sm text-stone-500">
          {records.length === 0 ? '名簿はまだ空です。鑑定した命式を登録してみましょう。' : '条件に一致する登録がありません。'}
        </p>
      )}
      {shown.length > 0 && (
        <ul className="flex max-h-[450px] flex-col gap-2 overflow-y-auto" aria-label="登録リスト"
          onScroll={(e) => {
            const list = e.currentTarget;
            if (list.scrollTop + list.clientHeight > list.scrollHeight - 400) setLimit((n) => n + CARD_PAGE);
          }}>
          {shown.slice(0, limit).map((r) => (
            <CustomerCard key={r.id} record={r} schoolId={schoolId} armed={armedId === r.id}
              onArm={arm} />
          ))}
        </ul>
      )}
    </div>
  );
}
