import { useEffect, useMemo } from 'react';
import { diagnosisModules } from '../../../core/core';
import type { ChartBundle, ModuleView, ToneId } from '../../../core/records';
import { todayInJapan } from '../../../platform/clock';
import { shownModules, useSettings } from '../../../records/settingsStore';
import { useAppraisal } from '../../../state/appraisalStore';
import { loadCustomers, rewriteOf, useBoundCustomer } from '../../../state/boundCustomer';
import { ClientOnlyBadge, Lines, clientOnlyTooltip } from './RewriteControls';
import { useRewriting } from './useRewriting';

const EDITOR_NOTE =
  'としてカルテ（名簿）に保存され、 画面とPDF鑑定書の両方に反映されます。他の顧客や共通の文章には影響しません。 空にして確定すると標準の診断文に戻ります。';

export const fortuneKey = (moduleId: string) => `fortune:${moduleId}`;

interface ModulesRequest {
  meishiki: ChartBundle['meishiki'];
  tone: ToneId;
  ids: string[];
  ageDisplayMode: string;
  customTexts: Record<string, string[]>;
  labelOverrides: Record<string, string>;
}

// The chart tab and the report compose the same modules for one chart: the last answer is reused.
let last: { request: ModulesRequest; modules: ModuleView[] } | undefined;
const sameRequest = (a: ModulesRequest, b: ModulesRequest) =>
  a.meishiki === b.meishiki &&
  a.tone === b.tone &&
  a.ids.join() === b.ids.join() &&
  a.ageDisplayMode === b.ageDisplayMode &&
  a.customTexts === b.customTexts &&
  a.labelOverrides === b.labelOverrides;

function composeModules(request: ModulesRequest): ModuleView[] {
  if (request.ids.length === 0) return [];
  if (last && sameRequest(last.request, request)) return last.modules;
  const today = todayInJapan();
  const answer = diagnosisModules({
    input: request.meishiki.input,
    schoolId: request.meishiki.schoolId,
    tone: request.tone,
    ageDisplayMode: request.ageDisplayMode,
    today: { year: today.year, month: today.month },
    customTexts: request.customTexts,
    labelOverrides: request.labelOverrides,
    ids: request.ids,
  });
  last = { request, modules: answer.ok ? answer.value : [] };
  return last.modules;
}

/** The switched-on diagnosis modules of the chart, composed by the core with templates, tone and terms. */
export function useDiagnosisModules(bundle: ChartBundle): ModuleView[] {
  const settings = useSettings((s) => s);
  const tone = useAppraisal((s) => s.tone);
  const { meishiki } = bundle;
  const ids = shownModules(settings);
  const idsKey = ids.join();
  const { ageDisplayMode, customTexts, labelOverrides } = settings;
  return useMemo(
    () => composeModules({ meishiki, tone, ids: idsKey === '' ? [] : idsKey.split(','), ageDisplayMode, customTexts, labelOverrides }),
    [meishiki, tone, idsKey, ageDisplayMode, customTexts, labelOverrides],
  );
}

/** The overall diagnosis: the modules chosen in the settings, each rewritable for the open client. */
export function DiagnosisPanel({ bundle }: { bundle: ChartBundle }) {
  const modules = useDiagnosisModules(bundle);
  const record = useBoundCustomer();
  const rewriting = useRewriting(record);
  useEffect(loadCustomers, []);

  if (modules.length === 0) {
    return (
      <p className="text-sm text-stone-500 dark:text-stone-400">
        表示する診断項目が選択されていません。「設定」タブの「総合診断の表示設定」で出力する項目を選んでください。
      </p>
    );
  }
  return (
    <div className="flex flex-col gap-7">
      {modules.map((module) => {
        const key = fortuneKey(module.id);
        const rewrite = rewriteOf(record, key);
        const shown = rewrite ?? module.paragraphs.join('\n');
        const isEditing = rewriting.isEditing(key);
        return (
          <article key={module.id} className="group" data-module={module.id}>
            <div className="flex items-center gap-2">
              <h3 className="font-serif text-base font-bold">{`✦ ${module.displayTitle}`}</h3>
              {rewrite !== undefined && record ? (
                <ClientOnlyBadge tooltip={clientOnlyTooltip(record.name)} />
              ) : (
                module.isCustom && (
                  <span
                    title="共通テンプレートが書き換えられた文章です"
                    className="rounded bg-stone-200 px-1.5 py-0.5 text-[10px] font-bold text-stone-600 dark:bg-stone-700 dark:text-stone-200"
                  >
                    カスタム
                  </span>
                )
              )}
              {!isEditing && rewriting.controls(key, shown, rewrite !== undefined)}
            </div>
            <p className="mt-1 text-xs font-bold text-amber-700 dark:text-amber-400">
              {module.heading}
              <span className="font-normal text-stone-400 dark:text-stone-500">{`（${module.basis}）`}</span>
            </p>
            {isEditing ? (
              rewriting.editor(key, EDITOR_NOTE)
            ) : (
              <Lines
                text={shown}
                className="mt-2 border-l-2 border-stone-200 pl-4 text-[14px] leading-[1.95] text-stone-800 dark:border-stone-700 dark:text-stone-200"
              />
            )}
          </article>
        );
      })}
    </div>
  );
}
