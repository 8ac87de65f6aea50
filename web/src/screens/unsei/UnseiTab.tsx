import { Activity, memo, startTransition, useDeferredValue, useEffect, useMemo, useState, type ComponentType } from 'react';
import { whenIdle } from '../../platform/idle';
import { todayInJapan } from '../../platform/clock';
import { effectiveReportTheme, useSettings } from '../../records/settingsStore';
import { Card } from '../shared/Card';
import type { ChartTabProps } from '../../state/tabStore';
import { DaiunView } from './DaiunView';
import { GetsuunView } from './GetsuunView';
import { HIGHLIGHTS } from './highlight';
import { HyakunenView } from './HyakunenView';
import { NenunView } from './NenunView';
import { NichiunView } from './NichiunView';
import type { FortuneViewProps } from './viewProps';

interface FortuneView {
  id: string;
  label: string;
  View: ComponentType<FortuneViewProps>;
  /** Kept laid out while hidden: its long table would cost a fresh layout each time it is shown. */
  keepLaidOut?: boolean;
}

/**
 * The views of the view bar, in order; the first is shown each time the tab
 * opens. Each is drawn once per chart and kept: a hidden view is rendered in
 * idle time, so that choosing it only shows what is already there.
 */
const VIEWS: readonly FortuneView[] = [
  { id: 'daiun', label: '大運', View: memo(DaiunView) },
  { id: 'nenun', label: '年運', View: memo(NenunView) },
  { id: 'hyakunen', label: '100年運', View: memo(HyakunenView), keepLaidOut: true },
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
  const props: FortuneViewProps = { bundle, today, ageMode, highlight };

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
      <div className="relative">
        {VIEWS.map((v) =>
          v.keepLaidOut ? (
            <LaidOutView key={v.id} view={v} shown={v.id === shown.id} props={props} />
          ) : (
            <Activity key={v.id} mode={v.id === shown.id ? 'visible' : 'hidden'}>
              <div role="tabpanel" aria-label={v.label}>
                <v.View {...props} />
              </div>
            </Activity>
          ),
        )}
      </div>
    </Card>
  );
}

/**
 * A view that stays laid out while hidden: invisible and out of the flow
 * instead of not displayed, so that showing it is one paint rather than a
 * fresh layout of every row. Hidden, it is first drawn when the page is idle
 * and follows a new chart at low priority, as the other hidden views do.
 */
function LaidOutView({ view, shown, props }: { view: FortuneView; shown: boolean; props: FortuneViewProps }) {
  const [drawn, setDrawn] = useState(shown);
  const laterBundle = useDeferredValue(props.bundle);
  useEffect(() => (drawn ? undefined : whenIdle(() => startTransition(() => setDrawn(true)), 1000, 100)), [drawn]);
  if (!drawn && !shown) return null;
  return (
    <div role="tabpanel" aria-label={view.label} aria-hidden={!shown} inert={!shown}
      className={shown ? '' : 'invisible absolute inset-x-0 top-0 h-0 overflow-hidden'}>
      <view.View {...props} bundle={shown ? props.bundle : laterBundle} />
    </div>
  );
}
