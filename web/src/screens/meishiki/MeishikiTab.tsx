import { useTerms } from '../../records/terms';
import { Card } from '../shared/Card';
import { CornerDisplay } from '../shared/texts/CornerDisplay';
import { DiagnosisPanel } from '../shared/texts/DiagnosisPanel';
import { InterpretationPanel } from '../shared/texts/InterpretationPanel';
import type { ChartTabProps } from '../../state/tabStore';
import { GuardianPanel } from './GuardianPanel';
import { PatternPanel } from './PatternPanel';
import { PillarPanel } from './PillarPanel';
import { StarGrid } from './StarGrid';
import { SchoolComparisonCard } from './SchoolComparisonCard';
import { TermCandidates } from './TermCandidates';
import { useFirstFrameShown } from '../../state/firstFrame';

/**
 * The chart tab's cards: pillars (with the candidate charts of a birth near a
 * solar term), the school comparison, guardians, patterns with the star grid,
 * texts, overall diagnosis.
 */
export function MeishikiTab({ bundle }: ChartTabProps) {
  const { term } = useTerms();
  const { meishiki } = bundle;
  // The pillars come first; the rest follows one frame later when the page starts.
  const restShown = useFirstFrameShown();
  return (
    <>
      <Card heading={`${term('insen')}（三柱と${term('zokan')}）`}>
        <PillarPanel meishiki={meishiki} />
        <TermCandidates />
      </Card>
      {restShown && <RestOfChart bundle={bundle} />}
    </>
  );
}

function RestOfChart({ bundle }: ChartTabProps) {
  const { term } = useTerms();
  const { meishiki } = bundle;
  return (
    <>
      <SchoolComparisonCard />
      <Card heading={`${term('shugoshin')}・${term('imigami')}（調候法）`}>
        <GuardianPanel shugoshin={meishiki.shugoshin} />
        <p className="mt-3 text-center text-xs text-stone-500 dark:text-stone-400">
          日干と生まれ月（月支）から導く調候守護神。命式・後天運でこの干が巡るとき運気が整うとされます。
        </p>
      </Card>
      <Card heading={term('kakukyoku')}>
        <PatternPanel patterns={meishiki.kakukyoku} />
        <h3 className="mt-6 mb-3 text-xs font-bold tracking-[0.2em] text-stone-500 dark:text-stone-400">{`${term('yosen')}（${term('jintaiSeizu')}）`}</h3>
        <StarGrid yosen={meishiki.yosen} />
      </Card>
      <Card heading="鑑定文" skippedOutOfView>
        <InterpretationPanel sections={meishiki.interpretation.sections} />
        <CornerDisplay target="kantei" />
      </Card>
      <Card heading="総合診断（鑑定スタジオ連動）" skippedOutOfView aside={<span className="text-xs text-stone-500 dark:text-stone-400">出力項目は「設定」タブで選択</span>}>
        <DiagnosisPanel bundle={bundle} />
        <CornerDisplay target="sogo" />
      </Card>
    </>
  );
}
