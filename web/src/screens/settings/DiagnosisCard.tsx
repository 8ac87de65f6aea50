// The overall-diagnosis modules: which are shown and printed, which carry a
// shared template, and how each reads now for the chart on screen.
import { diagnosisModules, type DiagnosisRequest } from '../../core/core';
import type { ModuleView } from '../../core/records';
import { todayInJapan } from '../../platform/clock';
import type { FortuneModuleId } from '../../records/settingsTables';
import { hasTemplate, settingsStore, useSettings } from '../../records/settingsStore';
import { Card } from '../shared/Card';
import { ConfirmButton } from '../shared/ConfirmButton';
import { useAppraisal } from '../../state/appraisalStore';
import { Badge } from './Badge';

const TEMPLATE_TOOLTIP = '共通テンプレートが書き換え済みです（旧・鑑定スタジオで編集されたもの）';

/** The eight modules as they would be composed now; without a chart, their fallbacks. */
function previewModules(request: Omit<DiagnosisRequest, 'today'>): ModuleView[] {
  const { year, month } = todayInJapan();
  const answer = diagnosisModules({ ...request, today: { year, month } });
  if (answer.ok) return answer.value;
  const { input: _chart, schoolId: _school, ...withoutChart } = request;
  const fallback = diagnosisModules({ ...withoutChart, today: { year, month } });
  return fallback.ok ? fallback.value : [];
}

export function DiagnosisCard() {
  const outputs = useSettings((s) => s.outputSettings);
  const customTexts = useSettings((s) => s.customTexts);
  const labelOverrides = useSettings((s) => s.labelOverrides);
  const ageDisplayMode = useSettings((s) => s.ageDisplayMode);
  const hasChart = useAppraisal((s) => s.bundle !== null);
  const input = useAppraisal((s) => s.input);
  const schoolId = useAppraisal((s) => s.schoolId);
  const tone = useAppraisal((s) => s.tone);
  const store = settingsStore.getState();

  const modules = previewModules({
    ...(hasChart ? { input, schoolId } : {}),
    tone,
    ageDisplayMode,
    customTexts,
    labelOverrides,
  });

  return (
    <Card heading="総合診断の表示設定（全8モジュール）">
      <div className="flex flex-wrap items-center gap-2">
        <h3 className="mr-auto text-sm font-bold">出力する診断項目</h3>
        <button type="button" className={smallButton} onClick={() => store.setAllOutputs(true)}>
          すべて表示
        </button>
        <button type="button" className={smallButton} onClick={() => store.setAllOutputs(false)}>
          すべて非表示
        </button>
      </div>
      <p className="mt-2 text-xs leading-relaxed text-stone-500 dark:text-stone-400">
        ここでは各診断項目を出力するかどうかだけを選びます。文章を特定の顧客向けに書き換えたい場合は、その顧客のカルテを開いた状態で命式タブの総合診断から編集してください（顧客のカルテに保存されます）。
      </p>
      <div className="mt-4 grid gap-3 md:grid-cols-2">
        {modules.map((m) => {
          const id = m.id as FortuneModuleId;
          const on = outputs[id] === true;
          return (
            <article
              key={m.id}
              data-module={m.id}
              className={`flex flex-col gap-2 rounded-xl p-4 ring-1 ring-stone-200 dark:ring-stone-700 ${on ? '' : 'opacity-60'}`}
            >
              <div className="flex items-center gap-2">
                <Switch
                  label={`${m.title} を出力`}
                  on={on}
                  onChange={(next) => store.setOutputEnabled(id, next)}
                />
                <span className="flex-1 text-sm font-bold">{m.displayTitle}</span>
                {hasTemplate({ customTexts }, id) && (
                  <>
                    <Badge tone="amber" title={TEMPLATE_TOOLTIP}>
                      カスタム
                    </Badge>
                    <ConfirmButton
                      label="標準に戻す"
                      confirmLabel="全顧客に反映されます—本当に戻す？"
                      onConfirm={() => store.resetCustomText(id)}
                    />
                  </>
                )}
                {!on && <Badge tone="stone">非表示</Badge>}
              </div>
              <p className="text-xs text-stone-600 dark:text-stone-400">
                {m.description}（{m.basis}）
              </p>
              <div className="rounded-lg bg-stone-50 px-3 py-2 dark:bg-stone-900">
                <p
                  data-preview
                  className="line-clamp-2 font-serif text-xs leading-relaxed text-stone-700 dark:text-stone-300"
                >
                  {m.paragraphs[0] ?? ''}
                </p>
              </div>
            </article>
          );
        })}
      </div>
    </Card>
  );
}

const smallButton =
  'rounded-lg px-3 py-1.5 text-xs font-bold ring-1 ring-stone-300 hover:bg-stone-100 dark:ring-stone-700 dark:hover:bg-stone-800';

function Switch({ label, on, onChange }: { label: string; on: boolean; onChange(on: boolean): void }) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={on}
      aria-label={label}
      title={label}
      onClick={() => onChange(!on)}
      className={`relative h-5 w-9 shrink-0 rounded-full transition ${on ? 'bg-indigo-600' : 'bg-stone-300 dark:bg-stone-700'}`}
    >
      <span
        className={`absolute top-0.5 h-4 w-4 rounded-full bg-white shadow transition-all ${on ? 'left-[1.125rem]' : 'left-0.5'}`}
      />
    </button>
  );
}
