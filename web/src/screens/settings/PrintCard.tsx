import { PRINT_PAGES, PRINT_SECTIONS } from '../../records/settingsTables';
import { settingsStore, useSettings } from '../../records/settingsStore';
import { Card } from '../shared/Card';
import { Badge } from './Badge';

function CheckRow({
  label,
  description,
  checked,
  disabled = false,
  badge,
  onChange,
}: {
  label: string;
  description?: string;
  checked: boolean;
  disabled?: boolean;
  badge?: string;
  onChange?(checked: boolean): void;
}) {
  return (
    <label className={`flex items-start gap-3 rounded-lg px-3 py-2 ring-1 ring-stone-200 dark:ring-stone-700 ${disabled ? 'bg-stone-50 dark:bg-stone-900' : ''}`}>
      <input
        type="checkbox"
        className="mt-1"
        checked={checked}
        disabled={disabled}
        onChange={(e) => onChange?.(e.target.checked)}
      />
      <span className="flex-1">
        <span className="flex items-center gap-2 text-sm font-bold">
          {label}
          {badge !== undefined && <Badge tone="stone">{badge}</Badge>}
        </span>
        {description !== undefined && <span className="block text-xs text-stone-500 dark:text-stone-400">{description}</span>}
      </span>
    </label>
  );
}

const subheading = 'mb-2 text-xs font-bold text-stone-500 dark:text-stone-400';
const note = 'mt-3 text-xs leading-relaxed text-stone-500 dark:text-stone-400';

export function PrintCard() {
  const pages = useSettings((s) => s.printPages);
  const sections = useSettings((s) => s.printSections);
  const store = settingsStore.getState();
  return (
    <Card heading="PDF鑑定書に印刷する項目">
      <div className="grid gap-6 md:grid-cols-2">
        <div>
          <h3 className={subheading}>ページの出力</h3>
          <div className="flex flex-col gap-2">
            <CheckRow
              label="宿命の基本カルテ（第一葉）"
              badge="固定"
              description="陰占・守護神・格局・陽占 —— 鑑定書の核のため常に出力されます"
              checked
              disabled
            />
            {PRINT_PAGES.map((p) => (
              <CheckRow
                key={p.id}
                label={p.label}
                description={p.description}
                checked={pages[p.id] === true}
                onChange={(on) => store.setPrintPageEnabled(p.id, on)}
              />
            ))}
          </div>
          <p className={note}>
            総合診断（8大モジュール）のON/OFFは下の「鑑定スタジオ」で選べます。 葉番号はONのページだけで自動的に振り直されます。
          </p>
        </div>
        <div>
          <h3 className={subheading}>鑑定文セクションの出力</h3>
          <div className="flex flex-col gap-2">
            {PRINT_SECTIONS.map((s) => (
              <CheckRow
                key={s.id}
                label={s.label}
                checked={sections[s.id] !== false}
                onChange={(on) => store.setPrintSectionEnabled(s.id, on)}
              />
            ))}
          </div>
          <p className={note}>すべてOFFにすると鑑定文のページ自体が出力されません。</p>
        </div>
      </div>
    </Card>
  );
}
