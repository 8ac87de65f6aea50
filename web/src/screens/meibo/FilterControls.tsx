// The search field and the two tag filters, as both register views show them.
import { useTerms } from '../../records/terms';

export const STEMS = ['甲', '乙', '丙', '丁', '戊', '己', '庚', '辛', '壬', '癸'] as const;

export const inputClass =
  'rounded-lg border border-stone-300 bg-white px-3 py-1.5 text-sm dark:border-stone-700 dark:bg-stone-900';

export function StemSelect({ value, onChange, label }: { value: string; onChange(v: string): void; label: string }) {
  const { term } = useTerms();
  const name = term('nikkan');
  return (
    <select aria-label={label} title={label} className={`${inputClass} themed-select`} value={value}
      onChange={(e) => onChange(e.currentTarget.value)}>
      <option value="">{`${name}: すべて`}</option>
      {STEMS.map((stem) => (
        <option key={stem} value={stem}>{`${name}: ${stem}`}</option>
      ))}
    </select>
  );
}
