import { ageOf, kanshiLabel } from '../core/core';
import { FamilyTreeDiagram, isMaleChart } from '../screens/shared/diagrams/FamilyTreeDiagram';
import { RelationDiagram } from '../screens/shared/diagrams/RelationDiagram';
import type { ReportContext } from './reportContext';
import { FlowSheet } from './FlowBlocks';
import { LeafMark, ReportHeading, Sheet } from './Sheet';
import { directionText } from '../screens/shared/chartLabels';


export function ZukaiLeaf({ ctx, line, mark }: { ctx: ReportContext; line: string; mark: string }) {
  if (!ctx.family) return null;
  const { graph, family } = ctx.family;
  return (
    <Sheet leaf="zukai" line={line} footer={<LeafMark mark={mark} />}>
      <div className="report-zukai">
        <ReportHeading>相剋比和図</ReportHeading>
        <RelationDiagram graph={graph} className="report-relation-svg" />
        <p className="report-caption">
          {`陰占六字の五行関係 ── 相生${graph.counts.sousei}・相剋${graph.counts.soukoku}・比和${graph.counts.hiwa}（エメラルド=相生／ローズ=相剋／二重線=比和）`}
        </p>
        <hr className="report-divider" />
        <ReportHeading>十二親干法・家系図</ReportHeading>
        <FamilyTreeDiagram family={family} className="report-family-svg" />
        <p className="report-caption">
          {`${isMaleChart(family) ? '男命' : '女命'}／ゴールドのリング＝その家族の干が命式六字に現れている（縁の深さ） ／命式に現れる親干 ${family.presentCount}／11`}
        </p>
      </div>
    </Sheet>
  );
}


export function UnseiLeaf({ ctx, line, mark }: { ctx: ReportContext; line: string; mark: string }) {
  const { daiun, nenun, meishiki } = ctx.bundle;
  const mode = String(ctx.settings.ageDisplayMode);
  return (
    <FlowSheet
      leaf="unsei"
      line={line}
      start={
        <>
          <ReportHeading>{`${ctx.term('daiun')}（十年ごとの運の柱）`}</ReportHeading>
          <p className="report-small">{`${directionText(daiun.direction)}・立運${daiun.ritsuun}歳`}</p>
          <table className="report-table">
            <thead>
              <tr>
                <th>旬</th>
                <th>干支</th>
                <th>十大主星</th>
                <th>十二大従星</th>
                <th>天中殺</th>
              </tr>
            </thead>
            <tbody>
              <tr>
                <td>0歳〜（初旬前）</td>
                <td>{kanshiLabel(daiun.preRitsuun.kanshi)}</td>
                <td>—</td>
                <td>—</td>
                <td>—</td>
              </tr>
              {daiun.periods.map((p, i) => (
                <tr key={i} className={p.isTenchusatsu ? 'report-void-row' : undefined}>
                  <td>{`${p.startAge}歳〜`}</td>
                  <td>{kanshiLabel(p.kanshi)}</td>
                  <td>{ctx.star(p.shusei)}</td>
                  <td>{ctx.star(p.jusei)}</td>
                  <td>{p.isTenchusatsu ? '大運天中殺' : ''}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </>
      }
    >
      <div className="report-block report-block-table">
        <hr className="report-divider" />
        <ReportHeading>{`${ctx.term('nenun')}（直近12年の星の巡り）`}</ReportHeading>
        <p className="report-small">{`年齢表示: ${ctx.ageLabel}`}</p>
        <table className="report-table">
          <thead>
            <tr>
              <th>節年</th>
              <th>年齢</th>
              <th>干支</th>
              <th>十大主星</th>
              <th>十二大従星</th>
              <th>位相法（対命式）</th>
            </tr>
          </thead>
          <tbody>
            {nenun.map((row) => (
              <tr key={row.at.year} className={row.isTenchusatsu ? 'report-void-row' : undefined}>
                <td>
                  {`${row.at.year}年`}
                  {row.isTenchusatsu && <span className="report-void-tag">天中殺</span>}
                </td>
                <td>{`${ageOf(row.at.year, meishiki.input.date.year, meishiki.koyomi.setsunen, mode)}歳`}</td>
                <td>{kanshiLabel(row.kanshi)}</td>
                <td>{ctx.star(row.shusei)}</td>
                <td>{ctx.star(row.jusei)}</td>
                <td>{row.isohou.length === 0 ? '—' : row.isohou.map((i) => i.kind).join('・')}</td>
              </tr>
            ))}
          </tbody>
        </table>
        <footer className="report-footer">
          <LeafMark mark={mark} />
        </footer>
      </div>
    </FlowSheet>
  );
}

export function HyakunenLeaf({ ctx, line, mark }: { ctx: ReportContext; line: string; mark: string }) {
  const rows = ctx.hundred;
  if (!rows) return null;
  const { meishiki } = ctx.bundle;
  const mode = String(ctx.settings.ageDisplayMode);
  const halves = [rows.slice(0, 51), rows.slice(51)];
  return (
    <Sheet leaf="hyakunen" line={line} footer={<LeafMark mark={mark} />}>
      <ReportHeading>100年運表（0〜100歳）</ReportHeading>
      <div className="report-hundred">
        {halves.map((half, h) => (
          <table key={h} className="report-table report-table-dense">
            <thead>
              <tr>
                <th>年</th>
                <th>歳</th>
                <th>干支</th>
                <th>主星</th>
                <th>従星</th>
              </tr>
            </thead>
            <tbody>
              {half.map(({ row }) => (
                <tr key={row.at.year} className={row.isTenchusatsu ? 'report-void-row' : undefined}>
                  <td>{row.at.year}</td>
                  <td>{ageOf(row.at.year, meishiki.input.date.year, meishiki.koyomi.setsunen, mode)}</td>
                  <td>{kanshiLabel(row.kanshi)}</td>
                  <td>{ctx.star(row.shusei)}</td>
                  <td>{ctx.star(row.jusei)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        ))}
      </div>
      <p className="report-caption">{`ローズ背景＝年運天中殺（節年基準・立春区切り）／年齢表示: ${ctx.ageLabel}`}</p>
    </Sheet>
  );
}

// The calendar's weeks run Monday to Sunday.
const WEEK = ['月', '火', '水', '木', '金', '土', '日'];

export function KoyomiLeaf({ ctx, line, mark }: { ctx: ReportContext; line: string; mark: string }) {
  const calendar = ctx.calendar;
  if (!calendar) return null;
  const weeks = Array.from({ length: calendar.days.length / 7 }, (_, w) => calendar.days.slice(w * 7, w * 7 + 7));
  return (
    <Sheet leaf="koyomi" line={line} footer={<LeafMark mark={mark} />}>
      <ReportHeading>{`${calendar.year}年${calendar.month}月の日運暦`}</ReportHeading>
      {calendar.isMonthTenchusatsu && <p className="report-small report-void-text">今月は月運天中殺です（新規の拡大より確認・整備の月）</p>}
      <table className="report-table report-calendar">
        <thead>
          <tr>
            {WEEK.map((d) => (
              <th key={d}>{d}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          {weeks.map((week, w) => (
            <tr key={w}>
              {week.map((day) => (
                <td
                  key={day.dateString}
                  className={[day.isCurrentMonth ? '' : 'report-faded', day.isCurrentMonth && day.isTenchusatsu ? 'report-void-cell' : ''].join(' ')}
                >
                  <b>{day.dayNum}</b>
                  <span>{day.kanjiKake}</span>
                  <small>{`${ctx.star(day.juudaiStar)}・${ctx.star(day.juunidaiStar)}`}</small>
                  {day.isTenchusatsu && <small className="report-void-text">天中殺</small>}
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
      <p className="report-caption">各日: 日干支／巡る十大主星・十二大従星。ローズ背景＝日運天中殺</p>
    </Sheet>
  );
}
