import { branchGlyph, cycleTables, stemGlyph } from '../core/core';
import type { Meishiki } from '../core/records';
import { todayInJapan } from '../platform/clock';
import { cellCaption, STAR_GRID } from '../screens/shared/starGridCells';
import { presenceText } from '../screens/shared/chartLabels';
import { birthText, dateText } from './reportPlan';
import { LeafMark, ReportHeading, Sheet } from './Sheet';
import type { ReportContext } from './reportContext';

const COLUMNS = [
  { key: 'day', heading: '日柱' },
  { key: 'month', heading: '月柱' },
  { key: 'year', heading: '年柱' },
] as const;

function PillarTable({ meishiki, term }: { meishiki: Meishiki; term: (k: string) => string }) {
  const { stems, branches } = cycleTables();
  const { pillars, zokan, nijuhachigen } = meishiki.insen;
  const voids = meishiki.tenchusatsu;
  const voidMark = (key: string) => (key === 'year' && voids.hasBirthYear) || (key === 'month' && voids.hasBirthMonth);
  return (
    <>
      <ReportHeading>{`${term('insen')}（三柱と${term('zokan')}）`}</ReportHeading>
      <table className="report-table report-pillars">
        <thead>
          <tr>
            <th>項目</th>
            {COLUMNS.map((c) => (
              <th key={c.key}>{`${c.heading}${voidMark(c.key) ? '［天中殺］' : ''}`}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          <tr>
            <th>天干</th>
            {COLUMNS.map((c) => {
              const stem = stems[pillars[c.key].kan];
              return (
                <td key={c.key}>
                  <span className="report-glyph">{stemGlyph(pillars[c.key].kan)}</span>
                  <small>{`${stem?.yinYang ?? ''}の${stem?.element ?? ''}`}</small>
                </td>
              );
            })}
          </tr>
          <tr>
            <th>地支</th>
            {COLUMNS.map((c) => (
              <td key={c.key} className={voidMark(c.key) ? 'report-void' : undefined}>
                <span className="report-glyph">{branchGlyph(pillars[c.key].shi)}</span>
                <small>{branches[pillars[c.key].shi]?.element}</small>
              </td>
            ))}
          </tr>
          <tr>
            <th>蔵干・二十八元</th>
            {COLUMNS.map((c) => (
              <td key={c.key}>
                <span className="report-glyph-small">{stemGlyph(zokan[c.key])}</span>
                <small>{`（${nijuhachigen[c.key].map(stemGlyph).join('・')}）`}</small>
              </td>
            ))}
          </tr>
        </tbody>
      </table>
      <p className="report-caption">
        {`${voids.group}天中殺 ／ 適用節: ${meishiki.koyomi.governingSekki.name}（${meishiki.koyomi.daysFromSetsuiri}日目） ／ 節年: ${meishiki.koyomi.setsunen}年`}
      </p>
    </>
  );
}

function Guardians({ meishiki, term }: { meishiki: Meishiki; term: (k: string) => string }) {
  const g = meishiki.shugoshin;
  const harm = g.detail.imigami.filter((r) => presenceText(r) !== null);
  return (
    <>
      <ReportHeading>{`${term('shugoshin')}・${term('imigami')}（調候法）`}</ReportHeading>
      <div className="report-boxes">
        <div className="report-box report-box-gold">
          <p className="report-box-title">第一守護神</p>
          <p className="report-glyph">{g.primary}</p>
          <p>{presenceText(g.detail.primary) ?? '命式に無し'}</p>
        </div>
        <div className="report-box">
          <p className="report-box-title">第二守護神</p>
          <p className="report-glyph">{g.secondary}</p>
          <p>{presenceText(g.detail.secondary) ?? '命式に無し'}</p>
        </div>
        <div className="report-box">
          <p className="report-box-title">忌神</p>
          <p className="report-glyph">{g.imigami.join('・')}</p>
          <p>{harm.length === 0 ? '命式内に忌神なし' : harm.map((r) => `${r.target}が${presenceText(r) ?? ''}`).join('・')}</p>
        </div>
      </div>
    </>
  );
}

export function BaseLeaf({ ctx, mark }: { ctx: ReportContext; mark: string }) {
  const { meishiki } = ctx.bundle;
  const { term, star, terms } = ctx;
  const input = meishiki.input;
  return (
    <Sheet leaf="base" footer={<LeafMark mark={mark} />}>
      <header className="report-base-header">
        <div>
          <p className="report-brand">HOSHIDO</p>
          <h1 className="report-title">算命学 鑑定書</h1>
        </div>
        <p className="report-leaf-line">第一葉｜宿命の基本カルテ</p>
      </header>
      <p className="report-personal">
        <span>{`氏名：${input.name.trim() === '' ? '―' : `${input.name} 様`}`}</span>
        <span>{`生年月日：${birthText(input.date, input.time)}`}</span>
        <span>{`性別：${input.gender === 'male' ? '男性' : '女性'}`}</span>
        <span>{`鑑定日：${dateText(todayInJapan())}`}</span>
      </p>
      <PillarTable meishiki={meishiki} term={term} />
      <Guardians meishiki={meishiki} term={term} />
      <ReportHeading>{term('kakukyoku')}</ReportHeading>
      {meishiki.kakukyoku.length === 0 ? (
        <p className="report-small">特別な格・局：なし（通常命式）</p>
      ) : (
        <ul className="report-patterns">
          {meishiki.kakukyoku.map((p) => (
            <li key={p.id}>
              <span className="report-chip">{term(p.type === 'kaku' ? 'kakuho' : 'kyokuho')}</span>
              <b>{p.name}</b>
              <span className="report-small">{terms.text(p.description)}</span>
            </li>
          ))}
        </ul>
      )}
      <ReportHeading>{`${term('yosen')}（${term('jintaiSeizu')}）`}</ReportHeading>
      <div className="report-stargrid">
        {STAR_GRID.map((cell, i) =>
          cell === null ? (
            <div key={i} className="report-star-empty" />
          ) : (
            <div key={i} className={`report-star report-star-${cell.style}`}>
              <small>{cellCaption(cell, term)}</small>
              <span>{star(cell.star(meishiki.yosen))}</span>
            </div>
          ),
        )}
      </div>
    </Sheet>
  );
}
