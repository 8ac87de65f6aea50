import { branchGlyph, stemGlyph } from '../core/core';
import { boardFigures } from '../screens/shared/boardFigures';
import { directionText, STEM_SOURCE_LABELS } from '../screens/shared/chartLabels';
import { CosmicBoard } from '../screens/shared/diagrams/CosmicBoard';
import { ElementPie } from '../screens/shared/diagrams/ElementPie';
import { ELEMENTS, elementColor } from '../screens/shared/diagrams/palette';
import type { ReportContext } from './reportContext';
import { LeafMark, ReportHeading, Sheet } from './Sheet';

const REPORT_BOARD_COLORS = { year: '#b45309', month: '#78350f', day: '#64748b' };

const pointClass = (p: number) => (p >= 11 ? 'report-cell-dark' : p >= 9 ? 'report-cell-light' : undefined);

export function EnergyLeaf({ ctx, line, mark }: { ctx: ReportContext; line: string; mark: string }) {
  const { meishiki, uchuban, daiun } = ctx.bundle;
  const { total, dominant, byGogyo, breakdown, scores } = meishiki.suuriho;
  const pillars = meishiki.insen.pillars;
  const sourceLabel = (source: keyof typeof STEM_SOURCE_LABELS) =>
    source === 'monthZokan' ? ctx.term('getsushiZokan') : STEM_SOURCE_LABELS[source];
  const figures = boardFigures(uchuban);
  return (
    <>
      <Sheet leaf="energy" line={line}>
        <ReportHeading>{`${ctx.term('suuriho')}（五行エネルギー）`}</ReportHeading>
        <div className="report-figures">
          <div>
            <small>総エネルギー量</small>
            <b>{`${total}点`}</b>
          </div>
          <div>
            <small>主成分（最大五行）</small>
            <b>{`${dominant}性`}</b>
          </div>
          <div>
            <small>1干あたり平均</small>
            <b>{`${(total / 6).toFixed(1)}点`}</b>
          </div>
        </div>
        <div className="report-pie-row">
          <ElementPie values={byGogyo} centerLabel="エネルギー" className="report-pie" />
          <ul className="report-legend">
            {ELEMENTS.map((e) => (
              <li key={e}>
                <span className="report-swatch" style={{ backgroundColor: elementColor(e) }} />
                {`${e} ${byGogyo[e]}点`}
              </li>
            ))}
          </ul>
        </div>
        <table className="report-table">
          <thead>
            <tr>
              <th>干</th>
              <th>{`対年支(${branchGlyph(pillars.year.shi)})`}</th>
              <th>{`対月支(${branchGlyph(pillars.month.shi)})`}</th>
              <th>{`対日支(${branchGlyph(pillars.day.shi)})`}</th>
              <th>小計</th>
            </tr>
          </thead>
          <tbody>
            {breakdown.map((row) => (
              <tr key={row.source}>
                <td className="report-left">
                  <span className="report-glyph-small">{stemGlyph(row.kan)}</span>
                  <small>{`${sourceLabel(row.source)}・${row.gogyo}性`}</small>
                </td>
                {row.points.map((p, i) => (
                  <td key={i} className={pointClass(p)}>
                    {p}
                  </td>
                ))}
                <td>
                  <b>{row.subtotal}</b>
                </td>
              </tr>
            ))}
            <tr>
              <th>総計</th>
              <td colSpan={3}>{`木${scores.mokku}・火${scores.kaku}・土${scores.doko}・金${scores.ginku}・水${scores.suiku}`}</td>
              <td>
                <b>{total}</b>
              </td>
            </tr>
          </tbody>
        </table>
      </Sheet>
      <Sheet leaf="energy-board" footer={<LeafMark mark={mark} />}>
        <ReportHeading>{`${ctx.term('uchuban')}（行動領域）`}</ReportHeading>
        <div className="report-board">
          <CosmicBoard board={uchuban} pillars={pillars} colors={REPORT_BOARD_COLORS} className="report-board-svg" />
        </div>
        <div className="report-figures report-figures-4">
          <div>
            <small>面積</small>
            <b>{figures.area}</b>
          </div>
          <div>
            <small>面積比</small>
            <b>{figures.areaRatio}</b>
          </div>
          <div>
            <small>周長</small>
            <b>{figures.perimeter}</b>
          </div>
          <div>
            <small>重心の偏り</small>
            <b>{figures.centroidOffset}</b>
          </div>
        </div>
        <p className="report-caption">
          {`大運: ${directionText(daiun.direction)}・立運${daiun.ritsuun}歳 ／ 三角形の大きさは行動領域の広さを表すとされます（内環=十干・外環=十二支）`}
        </p>
      </Sheet>
    </>
  );
}
