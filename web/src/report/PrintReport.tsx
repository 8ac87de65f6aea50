// The appraisal report: always in the page, invisible on screen, the only
// thing printing puts on paper. Leaves, numbering and contents follow the
// settings, the tone and the bound client's rewrites and corners.
import { useEffect, useMemo } from 'react';
import { ageDisplayModes, explainFigure, hundredYearRows, monthCalendar } from '../core/core';
import type { ChartBundle } from '../core/records';
import { todayInJapan } from '../platform/clock';
import { effectiveReportTheme, enabledSections, useSettings } from '../records/settingsStore';
import { useTerms } from '../records/terms';
import { useDiagnosisModules } from '../screens/shared/texts/DiagnosisPanel';
import { cornersOf, rewriteOf, useBoundCustomer } from '../state/boundCustomer';
import { useFamily } from '../screens/shared/useFamily';
import { useTermText } from '../screens/shared/useTermText';
import { useAppraisal } from '../state/appraisalStore';
import { BaseLeaf } from './BaseLeaf';
import { DerivationLeaf } from './DerivationLeaf';
import { EnergyLeaf } from './EnergyLeaf';
import type { ReportContext } from './reportContext';
import { cornerSection, numberLeaves, printedSections, splitChapters, type LeafId } from './reportPlan';
import { applyThemeMarker } from './reportTheme';
import { useSettledValue } from './settledBundle';
import { HyakunenLeaf, KoyomiLeaf, UnseiLeaf, ZukaiLeaf } from './TableLeaves';
import { ChapterLeaf, FortuneLeaf } from './TextLeaves';
import './fonts/faces.css';
import './report.css';

/** The figures the appendix 算出の根拠 explains. */
const APPENDIX_FIGURES = ['pillar-year', 'pillar-month', 'pillar-day', 'star-center'];

export function PrintReport() {
  const current = useAppraisal((s) => s.bundle);
  const bundle = useSettledValue(current);
  const theme = useSettings((s) => effectiveReportTheme(s));
  useEffect(() => applyThemeMarker(theme), [theme]);
  useEffect(() => () => applyThemeMarker('default'), []);
  return (
    <div id="print-report-root" data-theme={theme} aria-hidden="true">
      {bundle && <Report bundle={bundle} />}
    </div>
  );
}

function Report({ bundle }: { bundle: ChartBundle }) {
  const settings = useSettings((s) => s);
  const { term, star } = useTerms();
  const terms = useTermText();
  const record = useBoundCustomer();
  const modules = useDiagnosisModules(bundle);
  const family = useFamily(bundle.meishiki);
  const { input, schoolId } = bundle.meishiki;
  const pages = settings.printPages;
  const hundred = useMemo(() => {
    if (!pages.hyakunen) return null;
    const answer = hundredYearRows(input, schoolId);
    return answer.ok && answer.value.length === 101 ? answer.value : null;
  }, [pages.hyakunen, input, schoolId]);
  const calendar = useMemo(() => {
    if (!pages.koyomi) return null;
    const today = todayInJapan();
    const answer = monthCalendar(input, schoolId, today.year, today.month);
    return answer.ok ? answer.value : null;
  }, [pages.koyomi, input, schoolId]);

  const derivations = useMemo(() => {
    if (!pages.konkyo) return null;
    const answers = APPENDIX_FIGURES.map((figure) => explainFigure(input, schoolId, figure, settings.labelOverrides));
    return answers.flatMap((a) => (a.ok ? [a.value] : []));
  }, [pages.konkyo, input, schoolId, settings.labelOverrides]);

  const ctx: ReportContext = {
    bundle,
    settings,
    record,
    rewriteOf: (key) => rewriteOf(record, key),
    term,
    star,
    terms,
    modules,
    family,
    hundred,
    calendar,
    derivations,
    ageLabel: ageLabelOf(settings.ageDisplayMode),
  };

  const chapters = splitChapters(printedSections(bundle.meishiki.interpretation.sections, settings.printSections, ctx.rewriteOf, terms));
  const cornersFor = (target: 'kantei' | 'sogo') => [
    ...enabledSections(settings, target).map((s) => cornerSection(`shared:${s.id}`, s.title, s.content)),
    ...(record ? cornersOf(record, target).map((c) => cornerSection(`client:${c.sectionId}`, c.title, c.content)) : []),
  ];
  const kaiun = [...chapters.kaiun, ...cornersFor('kantei')];
  const sogoCorners = cornersFor('sogo');

  const present = new Set<LeafId>(['base']);
  if (pages.energy) present.add('energy');
  if (chapters.shukumei.length > 0) present.add('shukumei');
  if (kaiun.length > 0) present.add('kaiun');
  if (modules.length > 0 || sogoCorners.length > 0) present.add('fortune');
  if (pages.zukai && family) present.add('zukai');
  if (pages.unsei) present.add('unsei');
  if (hundred) present.add('hyakunen');
  if (calendar) present.add('koyomi');
  if (derivations && derivations.length > 0) present.add('konkyo');
  const numbered = numberLeaves(present);

  return (
    <>
      {numbered.map(({ id, line, footerMark }) => {
        switch (id) {
          case 'base':
            return <BaseLeaf key={id} ctx={ctx} mark={footerMark} />;
          case 'energy':
            return <EnergyLeaf key={id} ctx={ctx} line={line} mark={footerMark} />;
          case 'shukumei':
            return <ChapterLeaf key={id} leaf={id} title="鑑定文 ── 宿命の章" sections={chapters.shukumei} line={line} mark={footerMark} />;
          case 'kaiun':
            return (
              <ChapterLeaf
                key={id}
                leaf={id}
                title="鑑定文 ── 開運の章"
                sections={kaiun}
                line={line}
                mark={footerMark}
                closing="本鑑定書は HOSHIDO（高尾学派標準・節入り分単位判定・暦データ1897–2068）により自動生成されました"
              />
            );
          case 'fortune':
            return <FortuneLeaf key={id} ctx={ctx} corners={sogoCorners} line={line} mark={footerMark} />;
          case 'zukai':
            return <ZukaiLeaf key={id} ctx={ctx} line={line} mark={footerMark} />;
          case 'unsei':
            return <UnseiLeaf key={id} ctx={ctx} line={line} mark={footerMark} />;
          case 'hyakunen':
            return <HyakunenLeaf key={id} ctx={ctx} line={line} mark={footerMark} />;
          case 'koyomi':
            return <KoyomiLeaf key={id} ctx={ctx} line={line} mark={footerMark} />;
          case 'konkyo':
            return <DerivationLeaf key={id} ctx={ctx} line={line} mark={footerMark} />;
        }
      })}
    </>
  );
}

function ageLabelOf(mode: string): string {
  const modes = ageDisplayModes();
  return (modes.find((m) => m.id === mode) ?? modes[0])?.label ?? '';
}
