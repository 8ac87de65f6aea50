// One client of the quick register: name, tags, birth data, the three
// actions, the consultation history and the memo, each saved at once.
import { memo, useState } from 'react';
import type { CustomerRecord } from '../../records/customer';
import { editedName, schoolTagsOf } from '../../records/customerRecords';
import { meiboStore } from '../../records/meiboStore';
import { useTerms } from '../../records/terms';
import {
  addConsultation,
  changeConsultation,
  openCustomer,
  removeConsultation,
  saveName,
  sendPartner,
  shortDate,
} from './customerActions';
import { inputClass } from './FilterControls';
import { useMemoDraft } from './memoDraft';

const chip = 'rounded-full bg-indigo-50 px-2 py-0.5 text-xs font-bold text-indigo-700 dark:bg-indigo-950 dark:text-indigo-300';
const smallButton =
  'rounded-lg px-2.5 py-1 text-xs font-bold ring-1 ring-stone-300 hover:bg-stone-100 dark:ring-stone-600 dark:hover:bg-stone-800';

interface Props {
  record: CustomerRecord;
  schoolId: string;
  armed: boolean;
  onArm(id: string, armed: boolean): void;
}

/** Drawn again only when its own record, school or armed state changes. */
export const CustomerCard = memo(function CustomerCard({ record, schoolId, armed, onArm }: Props) {
  const { term } = useTerms();
  const tags = schoolTagsOf(record, schoolId);
  const [name, setName] = useState<string | null>(null);
  const memoDraft = useMemoDraft(record.id, record.memo);

  const leaveName = () => {
    const next = name === null ? null : editedName(name);
    setName(null);
    if (next !== null && next !== record.name) void saveName(record.id, next);
  };
  const pressDelete = () => {
    if (!armed) return onArm(record.id, true);
    onArm(record.id, false);
    void meiboStore.getState().remove(record.id);
  };

  return (
    <li className="shrink-0 rounded-xl p-3 ring-1 ring-stone-200 dark:ring-stone-700" data-customer-id={record.id}>
      <div className="flex flex-wrap items-center gap-2">
        <input aria-label="登録名" placeholder="登録名" maxLength={100} className={`${inputClass} min-w-0 flex-1 font-bold`}
          value={name ?? record.name} onChange={(e) => setName(e.currentTarget.value)} onBlur={leaveName} />
        <span className={chip}>{`${term('nikkan')} ${tags.nikkan}`}</span>
        {tags.kakuryoku.map((k) => (
          <span key={k} className={chip}>{`✦ ${k}`}</span>
        ))}
      </div>
      <p className="mt-2 text-xs text-stone-600 dark:text-stone-400">
        {`生年月日: ${record.birthday} ${record.birthtime ?? '（時刻不明）'}・${record.gender === 'female' ? '女性' : '男性'}(登録: ${shortDate(record.createdAt)})`}
      </p>
      <div className="mt-2 flex flex-wrap gap-2">
        <button type="button" className={smallButton} onClick={() => openCustomer(record)}>本人として開く</button>
        <button type="button" className={smallButton} onClick={() => sendPartner(record)}>相性お相手</button>
        <button type="button" aria-label={`${record.name} を削除`} onClick={pressDelete} onPointerLeave={() => armed && onArm(record.id, false)}
          className={armed ? 'rounded-lg bg-rose-600 px-2.5 py-1 text-xs font-bold text-white'
            : 'rounded-lg px-2.5 py-1 text-xs font-bold text-rose-600 ring-1 ring-rose-300 hover:bg-rose-50 dark:hover:bg-rose-950'}>
          {armed ? '本当に削除？' : '削除'}
        </button>
      </div>
      <div className="mt-2 text-xs">
        <span className="font-bold text-stone-500">鑑定履歴:</span>
        <ol className="mt-1 flex flex-wrap gap-2">
          {record.kanteiDates.map((date, i) => (
            <li key={i} className="flex items-center gap-1">
              <span>{`${i + 1}回目:`}</span>
              <input type="date" aria-label={`${i + 1}回目の鑑定日`} className={`${inputClass} py-0.5 text-xs`} value={date}
                onChange={(e) => void changeConsultation(record.id, i, e.currentTarget.value)} />
              {record.kanteiDates.length > 1 && (
                <button type="button" aria-label={`${i + 1}回目を削除`} className="px-1 text-stone-500 hover:text-rose-600"
                  onClick={() => void removeConsultation(record.id, i)}>×</button>
              )}
            </li>
          ))}
          <li>
            <button type="button" className={smallButton} onClick={() => void addConsultation(record.id)}>＋ 履歴を追加</button>
          </li>
        </ol>
      </div>
      <textarea rows={2} aria-label="メモ" className={`${inputClass} mt-2 w-full`}
        placeholder="相談内容、お悩み、鑑定時のメモをここに記録できます（自動保存）..."
        value={memoDraft.text} onChange={(e) => memoDraft.change(e.currentTarget.value)} onBlur={memoDraft.leave} />
    </li>
  );
});
