import { branchGlyph, stemGlyph } from '../../core/core';
import type { Meishiki } from '../../core/records';
import { FigureBox } from '../shared/FigureBox';
import { explainable, explainableClass } from '../shared/explainable';
import { STEM_SOURCE_LABELS } from '../shared/chartLabels';
import { ElementPie } from '../shared/diagrams/ElementPie';
import { ELEMENTS, elementColor } from '../shared/diagrams/palette';
import { POINT_CHIP_CLASSES, pointStrength } from './pointChip';

const Dot = ({ element }: { element: string }) => (
  <span className="inline-block h-2.5 w-2.5 rounded-full" style={{ backgroundColor: elementColor(element) }} title={`${element}性`} />
);

/** The energy tally: three figures, the pie, the legend and the 18-point breakdown. */
export function EnergyPanel({ meishiki }: { meishiki: Meishiki }) {
  const { total, dominant, byGogyo, breakdown, scores } = meishiki.suuriho;
  const pillars = meishiki.insen.pillars;
  const share = total === 0 ? 0 : Math.round((byGogyo[dominant] / total) * 100);
  return (
    <div>
      <dl className="grid grid-cols-1 gap-3 sm:grid-cols-3">
        <div {...explainable('suuriho')} className={`grid ${explainableClass}`}>
          <FigureBox label="総エネルギー量" value={`${total}点`} note="6干×3支＝18点数の合計" />
        </div>
        <FigureBox
          label="主成分（最大五行）"
          value={
            <span className="inline-flex items-center gap-2">
              <Dot element={dominant} />
              {`${dominant}性`}
            </span>
          }
          note={`${byGogyo[dominant]}点（${share}%）`}
        />
        <FigureBox label="1干あたり平均" value={`${(total / 6).toFixed(1)}点`} note="最大36点（天将星×3）" />
      </dl>
      <div className="mt-5 flex flex-col items-center gap-5 sm:flex-row sm:justify-center">
        <ElementPie values={byGogyo} centerLabel="エネルギー" className="h-56 w-56" />
        <ul className="flex flex-wrap gap-3 text-sm sm:flex-col" aria-label="五行の点数">
          {ELEMENTS.map((element) => (
            <li key={element} className="flex items-center gap-2">
              <span className="inline-block h-3 w-3 rounded-sm" style={{ backgroundColor: elementColor(element) }} />
              {`${element} ${byGogyo[element]}点`}
            </li>
          ))}
        </ul>
      </div>
      <h3 className="mt-6 mb-2 text-xs font-bold tracking-[0.15em] text-stone-500 dark:text-stone-400">
        数理法内訳（6干 × 3支 ＝ 18点数）
      </h3>
      <div className="overflow-x-auto">
        <table className="w-full min-w-[520px] border-collapse text-center text-sm">
          <thead>
            <tr className="border-b border-stone-200 text-xs text-stone-500 dark:border-stone-700 dark:text-stone-400">
              <th className="py-2 text-left">干（出どころ）</th>
              <th>{`対 年支（${branchGlyph(pillars.year.shi)}）`}</th>
              <th>{`対 月支（${branchGlyph(pillars.month.shi)}）`}</th>
              <th>{`対 日支（${branchGlyph(pillars.day.shi)}）`}</th>
              <th>小計</th>
            </tr>
          </thead>
          <tbody>
            {breakdown.map((row) => (
              <tr key={row.source} className="border-b border-stone-100 dark:border-stone-800">
                <td className="py-1.5 text-left">
                  <span className="inline-flex items-center gap-2">
                    <Dot element={row.gogyo} />
                    <span className="font-serif text-lg">{stemGlyph(row.kan)}</span>
                    <span className="text-xs text-stone-500 dark:text-stone-400">{`${STEM_SOURCE_LABELS[row.source]}・${row.gogyo}性`}</span>
                  </span>
                </td>
                {row.points.map((p, i) => (
                  <td key={i}>
                    <span className={`inline-block min-w-8 rounded-md px-2 py-0.5 ${POINT_CHIP_CLASSES[pointStrength(p)]}`} data-strength={pointStrength(p)}>
                      {p}
                    </span>
                  </td>
                ))}
                <td className="font-bold">{row.subtotal}</td>
              </tr>
            ))}
          </tbody>
          <tfoot>
            <tr>
              <th className="py-2 text-left text-xs text-stone-500 dark:text-stone-400">総エネルギー量</th>
              <td colSpan={3} className="text-right text-xs text-stone-500 dark:text-stone-400">
                {`木${scores.mokku}・火${scores.kaku}・土${scores.doko}・金${scores.ginku}・水${scores.suiku}`}
              </td>
              <td className="text-xl font-bold" data-testid="energy-total">
                {total}
              </td>
            </tr>
          </tfoot>
        </table>
      </div>
    </div>
  );
}
