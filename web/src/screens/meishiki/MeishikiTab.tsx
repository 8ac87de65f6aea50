import { useTerms } from '../../records/terms';
import { Card } from '../shared/Card';
import type { ChartTabProps } from '../tabs';
import { PillarPanel } from './PillarPanel';

/** The chart tab's five cards: pillars, guardians, patterns with the star grid, texts, overall diagnosis. */
export function MeishikiTab({ bundle }: ChartTabProps) {
  const { term } = useTerms();
  return (
    <>
      <Card heading={`${term('insen')}（三柱と${term('zokan')}）`}>
        <PillarPanel meishiki={bundle.meishiki} />
      </Card>
      <Card heading={`${term('shugoshin')}・${term('imigami')}（調候法）`}>
        <p className="text-center text-xs text-stone-500">
          日干と生まれ月（月支）から導く調候守護神。命式・後天運でこの干が巡るとき運気が整うとされます。
        </p>
      </Card>
      <Card heading={term('kakukyoku')}>
        <h3 className="text-xs font-bold tracking-[0.2em] text-stone-500">{`${term('yosen')}（${term('jintaiSeizu')}）`}</h3>
      </Card>
      <Card heading="鑑定文">{null}</Card>
      <Card heading="総合診断（鑑定スタジオ連動）" aside={<span className="text-xs text-stone-500">出力項目は「設定」タブで選択</span>}>
        {null}
      </Card>
    </>
  );
}
