import { useTerms } from '../../records/terms';
import { Card } from '../shared/Card';
import { FigureBox } from '../shared/FigureBox';
import { CosmicBoard } from '../shared/diagrams/CosmicBoard';
import type { ChartTabProps } from '../../state/tabStore';
import { boardFigures } from '../shared/boardFigures';

/** The cosmic board of the chart and its four figures. */
export function UchubanTab({ bundle }: ChartTabProps) {
  const { term } = useTerms();
  const board = bundle.uchuban;
  const figures = boardFigures(board);
  return (
    <Card heading={term('uchuban')}>
      <div className="mx-auto max-w-[30rem]">
        <CosmicBoard board={board} pillars={bundle.meishiki.insen.pillars} className="h-auto w-full" />
      </div>
      <dl className="mt-4 grid grid-cols-2 gap-3 lg:grid-cols-4">
        <FigureBox label="面積" value={figures.area} note="単位円基準・行動領域の広さ" />
        <FigureBox label="面積比" value={figures.areaRatio} note="内接最大三角形（正三角形）比" />
        <FigureBox label="周長" value={figures.perimeter} note="三辺の合計" />
        <FigureBox label="重心の偏り" value={figures.centroidOffset} note="0=中心（バランス型）" />
      </dl>
      {board.triangle.isDegenerate && (
        <p className="mt-3 rounded-lg bg-amber-50 px-3 py-2 text-sm text-amber-800 dark:bg-amber-950 dark:text-amber-200">
          ⚠ 同一干支の柱があるため三角形は退化しています（面積0）。
        </p>
      )}
      <p className="mt-3 text-center text-xs text-stone-500 dark:text-stone-400">
        三角形の大きさは行動領域の広さを表すとされます（内環=十干・外環=十二支）。
      </p>
    </Card>
  );
}
