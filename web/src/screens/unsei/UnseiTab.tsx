import { Activity, memo, useMemo, useState, type ComponentType } from 'react';
import { todayInJapan } from '../../platform/clock';
import { effectiveReportTheme, useSettings } from '../../records/settingsStore';
import { Card } from '../shared/Card';
import type { ChartTabProps } from '../tabs';
import { DaiunView } from './DaiunView';
import { GetsuunView } from './GetsuunView';
import { HIGHLIGHTS } from './highlight';
import { HyakunenView } from './HyakunenView';
import { NenunView } from './NenunView';
import { NichiunView } from './NichiunView';
import type { FortuneViewProps } from './viewProps';

/**
 * The views of the view bar, in order; the first is shown each time the tab
 * opens. Each is drawn once per chart and kept: a hidden view is rendered in
 * idle time, so that choosing it only shows what is already there.
 */
const VIEWS: readonly { id: string; label: string; View: ComponentType<FortuneViewProps> }[] = [
  { id: 'daiun', label: '大運', View: memo(DaiunView) },
  { id: 'nenun', label: '年運', View: memo(NenunView) },
  { id: 'hyakunen', label: '100年運', View: memo(HyakunenView) },
  { id: 'getsuun', label: '月運', View: memo(GetsuunView) },
  { id: 'nichiun', label: '日運', View: memo(NichiunView) },
];

export function UnseiTab({ bundle }: ChartTabProps) {
  const [viewId, setViewId] = useState('daiun');
  const ageMode = useSettings((s) => s.ageDisplayMode);
  const highlight = HIGHLIGHTS[useSettings(effectiveReportTheme)];
  const now = todayInJapan(); // once per draw: every view of this draw sees the same day
  // The same record while the day stays, so the kept views are not drawn again for nothing.
  const today = useMemo(() => ({ year: now.year, month: now.month, day: now.day }), [now.year, now.month, now.day]);
  const shown = VIEWS.find((v) => v.id === viewId) ?? VIEWS[0]!;

  return (
    <Card heading="運勢（大運・年運・月運・日運）">
      <div role="tablist" aria-label="運勢の期間切り替え" className="mb-4 flex gap-1 overflow-x-auto rounded-xl bg-stone-100 p-1 dark:bg-stone-900">
        {VIEWS.map((v) => (
          <button
            key={v.id}
            type="button"
            role="tab"
            aria-selected={v.id === shown.id}
            onClick={() => setViewId(v.id)}
            className={`shrink-0 rounded-lg px-4 py-1.5 text-sm font-bold ${
              v.id === shown.id
                ? 'bg-white text-indigo-700 shadow-sm dark:bg-stone-800 dark:text-indigo-300'
                : 'text-stone-600 hover:bg-white/60 dark:text-stone-300 dark:hover:bg-stone-800/60'
            }`}
          >
            {v.label}
          </button>
        ))}
      </div>
      {VIEWS.map((v) => (
        <Activity key={v.id} mode={v.id === shown.id ? 'visible' : 'hidden'}>
          <div role="tabpanel" aria-label={v.label}>
            <v.View bundle={bundle} today={today} ageMode={ageMode} highlight={highlight} />
          </div>
        </Activity>
      ))}
    </Card>
  );
}
