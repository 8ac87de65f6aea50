import type { ChartInput } from '../../core/records';
import { calendarRange, schools } from '../../core/core';
import { appraisalStore, useAppraisal } from '../../state/appraisalStore';
import { NumericField } from '../shared/NumericField';
import { customerById, useMeibo } from '../../records/meiboStore';
import { editPerson, shownSchoolId } from '../shared/formEdits';
import { SummerTimeNote } from './SummerTimeNote';

const field =
  'w-full rounded-lg border border-stone-300 bg-white px-3 py-2 text-sm dark:border-stone-700 dark:bg-stone-900 disabled:cursor-not-allowed disabled:opacity-50';
const timeField = field.replace('w-full', 'w-20');
const labelText = 'mb-1 block text-xs font-bold text-stone-500 dark:text-stone-400';

export function InputForm() {
  const input = useAppraisal((s) => s.input);
  const schoolId = useAppraisal((s) => s.schoolId);
  const boundId = useAppraisal((s) => s.activeCustomerId);
  // The bound client's name, live from the register; undefined once the record is gone.
  const boundName = useMeibo((s) => customerById(s.records, boundId)?.name);
  const bound = boundId !== null;
  const registered = schools();
  const years = calendarRange();
  const shownSchool = shownSchoolId(schoolId);

  const edit = (change: Partial<ChartInput>) => void editPerson(change);
  const editDate = (member: 'year' | 'month' | 'day', value: number) => edit({ date: { ...input.date, [member]: value } });
  const editTime = (member: 'hour' | 'minute', value: number) => {
    const time = { hour: input.time?.hour ?? 12, minute: input.time?.minute ?? 0, [member]: value };
    edit({ time });
  };
  const toggleUnknownTime = (unknown: boolean) => {
    if (bound) return;
    if (unknown) {
      const { time: _dropped, ...rest } = input;
      appraisalStore().getState().setInput(rest);
    } else {
      edit({ time: { hour: 12, minute: 0 } });
    }
  };

  return (
    <div>
      {bound && (
        <div className="mb-4 flex flex-wrap items-center justify-between gap-3 rounded-xl bg-indigo-50 px-4 py-3 text-sm text-indigo-900 dark:bg-indigo-950 dark:text-indigo-100">
          <p>
            {'\u{1F4C7} 名簿の'}
            <strong>{boundName ?? '顧客'}</strong>
            様を表示中です（生年月日などの変更はできません）。 鑑定文の書き換えはこの方専用としてカルテに保存されます。
          </p>
          <button
            type="button"
            onClick={() => appraisalStore().getState().setInput(input)}
            className="rounded-lg bg-white px-3 py-1.5 text-xs font-bold text-indigo-700 ring-1 ring-indigo-200 dark:bg-stone-900 dark:text-indigo-300"
          >
            紐付けを解除して自由入力
          </button>
        </div>
      )}
      <div className="grid grid-cols-2 gap-4 sm:grid-cols-3 lg:grid-cols-6">
        <div className="col-span-2">
          <label htmlFor="kantei-name" className={labelText}>
            氏名（任意）
          </label>
          <input
            id="kantei-name"
            type="text"
            placeholder="例: 山田 花子"
            className={field}
            disabled={bound}
            value={input.name}
            onChange={(e) => edit({ name: e.currentTarget.value })}
          />
        </div>
        <div>
          <label htmlFor="kantei-year" className={labelText}>
            年（{years.firstYear}–{years.lastYear}）
          </label>
          <NumericField id="kantei-year" className={field} placeholder="1990" min={years.firstYear} max={years.lastYear} disabled={bound}
            value={input.date.year} onCommit={(v) => editDate('year', v)} />
        </div>
        <div>
          <label htmlFor="kantei-month" className={labelText}>
            月
          </label>
          <NumericField id="kantei-month" className={field} min={1} max={12} disabled={bound}
            value={input.date.month} onCommit={(v) => editDate('month', v)} />
        </div>
        <div>
          <label htmlFor="kantei-day" className={labelText}>
            日
          </label>
          <NumericField id="kantei-day" className={field} min={1} max={31} disabled={bound}
            value={input.date.day} onCommit={(v) => editDate('day', v)} />
        </div>
        <div>
          <label htmlFor="kantei-gender" className={labelText}>
            性別（大運の順逆に使用）
          </label>
          <select
            id="kantei-gender"
            className={`${field} themed-select`}
            disabled={bound}
            value={input.gender}
            onChange={(e) => edit({ gender: e.currentTarget.value === 'male' ? 'male' : 'female' })}
          >
            <option value="female">女性</option>
            <option value="male">男性</option>
          </select>
        </div>
        <div className="col-span-2">
          <span className={labelText}>出生時刻（節入り日の境界判定に使用）</span>
          <div className="flex items-center gap-2">
            <label className="flex shrink-0 items-center gap-1 text-sm whitespace-nowrap">
              <input type="checkbox" disabled={bound} checked={input.time === undefined}
                onChange={(e) => toggleUnknownTime(e.currentTarget.checked)} />
              不明
            </label>
            {input.time !== undefined && (
              <>
                <NumericField label="時" className={timeField} min={0} max={23} disabled={bound}
                  value={input.time.hour} onCommit={(v) => editTime('hour', v)} />
                <span>:</span>
                <NumericField label="分" className={timeField} min={0} max={59} disabled={bound}
                  value={input.time.minute} onCommit={(v) => editTime('minute', v)} />
              </>
            )}
          </div>
        </div>
        <div className="col-span-2">
          <label htmlFor="kantei-school" className={labelText}>
            流派
          </label>
          <select
            id="kantei-school"
            className={`${field} themed-select`}
            value={shownSchool}
            onChange={(e) => appraisalStore().getState().setSchool(e.currentTarget.value)}
          >
            {registered.map((s) => (
              <option key={s.id} value={s.id}>
                {s.label}
              </option>
            ))}
          </select>
        </div>
      </div>
      <SummerTimeNote />
    </div>
  );
}
