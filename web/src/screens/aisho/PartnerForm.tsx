import type { ChartInput } from '../../core/records';
import { NumericField } from '../shared/NumericField';

const field =
  'w-full rounded-lg border border-stone-300 bg-white px-3 py-2 text-sm dark:border-stone-700 dark:bg-stone-900';
const timeField = field.replace('w-full', 'w-20');
const labelText = 'mb-1 block text-xs font-bold text-stone-500 dark:text-stone-400';

/** The partner's birth data; the numeric fields behave as those of the input form. */
export function PartnerForm({ partner, onChange }: { partner: ChartInput; onChange(next: ChartInput): void }) {
  const edit = (change: Partial<ChartInput>) => onChange({ ...partner, ...change });
  const editDate = (member: 'year' | 'month' | 'day', value: number) => edit({ date: { ...partner.date, [member]: value } });
  const editTime = (member: 'hour' | 'minute', value: number) =>
    edit({ time: { hour: partner.time?.hour ?? 12, minute: partner.time?.minute ?? 0, [member]: value } });
  const toggleUnknownTime = (unknown: boolean) => {
    if (unknown) {
      const { time: _dropped, ...rest } = partner;
      onChange(rest);
    } else {
      edit({ time: { hour: 12, minute: 0 } });
    }
  };

  return (
    <div className="grid grid-cols-2 gap-4 sm:grid-cols-3 lg:grid-cols-6">
      <div className="col-span-2">
        <label htmlFor="aisho-name" className={labelText}>
          お名前（任意）
        </label>
        <input id="aisho-name" type="text" placeholder="例: 山田 太郎" className={field} value={partner.name}
          onChange={(e) => edit({ name: e.currentTarget.value })} />
      </div>
      <div>
        <label htmlFor="aisho-year" className={labelText}>
          年（1897–2068）
        </label>
        <NumericField id="aisho-year" className={field} min={1897} max={2068} value={partner.date.year} onCommit={(v) => editDate('year', v)} />
      </div>
      <div>
        <label htmlFor="aisho-month" className={labelText}>
          月
        </label>
        <NumericField id="aisho-month" className={field} min={1} max={12} value={partner.date.month} onCommit={(v) => editDate('month', v)} />
      </div>
      <div>
        <label htmlFor="aisho-day" className={labelText}>
          日
        </label>
        <NumericField id="aisho-day" className={field} min={1} max={31} value={partner.date.day} onCommit={(v) => editDate('day', v)} />
      </div>
      <div>
        <label htmlFor="aisho-gender" className={labelText}>
          性別
        </label>
        <select id="aisho-gender" className={`${field} themed-select`} value={partner.gender}
          onChange={(e) => edit({ gender: e.currentTarget.value === 'female' ? 'female' : 'male' })}>
          <option value="male">男性</option>
          <option value="female">女性</option>
        </select>
      </div>
      <div className="col-span-2">
        <span className={labelText}>出生時刻</span>
        <div className="flex items-center gap-2">
          <label className="flex shrink-0 items-center gap-1 text-sm whitespace-nowrap">
            <input type="checkbox" checked={partner.time === undefined} onChange={(e) => toggleUnknownTime(e.currentTarget.checked)} />
            不明
          </label>
          {partner.time !== undefined && (
            <>
              <NumericField label="時" className={timeField} min={0} max={23} value={partner.time.hour} onCommit={(v) => editTime('hour', v)} />
              <span>:</span>
              <NumericField label="分" className={timeField} min={0} max={59} value={partner.time.minute} onCommit={(v) => editTime('minute', v)} />
            </>
          )}
        </div>
      </div>
    </div>
  );
}
