import type { ReactNode } from 'react';
import { todayInJapan } from '../platform/clock';
import type { ReportContext } from './reportContext';
import { chapterDensity, dateText, nonBlankLines, type PrintedSection } from './reportPlan';
import { LeafMark, Sheet } from './Sheet';

function ClosingFooter({ text, mark }: { text: string; mark: string }) {
  return (
    <div className="report-closing">
      <hr />
      <p>{text}</p>
      <p>{`出力日: ${dateText(todayInJapan())} ｜ `}<LeafMark mark={mark} /></p>
    </div>
  );
}

function SectionTitle({ title }: { title: string }) {
  return (
    <h3 className="report-section-title">
      <span className="report-sparkle">✧</span>
      {title}
      <span className="report-rule" />
    </h3>
  );
}

/** The blocks of printed sections; a title never ends a sheet: it travels with the first paragraph. */
function sectionBlocks(sections: PrintedSection[]): ReactNode[] {
  return sections.flatMap((s) => [
    <div key={`${s.key}-head`} className="report-keep">
      <SectionTitle title={s.title} />
      {s.paragraphs.slice(0, 1).map((p, i) => (
        <p key={i} className="report-paragraph">
          {p}
        </p>
      ))}
    </div>,
    ...s.paragraphs.slice(1).map((p, i) => (
      <p key={`${s.key}-${i}`} className="report-paragraph">
        {p}
      </p>
    )),
  ]);
}

export function ChapterLeaf({
  leaf,
  title,
  sections,
  line,
  mark,
  closing,
}: {
  leaf: 'shukumei' | 'kaiun';
  title: string;
  sections: PrintedSection[];
  line: string;
  mark: string;
  closing?: string;
}) {
  return (
    <Sheet
      leaf={leaf}
      kind="flow"
      line={line}
      footer={closing !== undefined ? <ClosingFooter text={closing} mark={mark} /> : <LeafMark mark={mark} />}
      className={`report-chapter report-density-${chapterDensity(sections)}`}
    >
      {[<h2 key="title" className="report-chapter-title">{title}</h2>, ...sectionBlocks(sections)]}
    </Sheet>
  );
}

export function FortuneLeaf({ ctx, corners, line, mark }: { ctx: ReportContext; corners: PrintedSection[]; line: string; mark: string }) {
  const modules = ctx.modules.flatMap((m) => {
    const rewrite = ctx.rewriteOf(`fortune:${m.id}`);
    const paragraphs = rewrite !== undefined ? nonBlankLines(rewrite) : m.paragraphs;
    return [
      <div key={`${m.id}-head`} className="report-keep">
        <SectionTitle title={m.displayTitle} />
        <p className="report-module-heading">{`${m.heading}（${m.basis}）`}</p>
        {paragraphs.slice(0, 1).map((p, i) => (
          <p key={i} className="report-paragraph">
            {p}
          </p>
        ))}
      </div>,
      ...paragraphs.slice(1).map((p, i) => (
        <p key={`${m.id}-${i}`} className="report-paragraph">
          {p}
        </p>
      )),
    ];
  });
  return (
    <Sheet
      leaf="fortune"
      kind="flow"
      line={line}
      footer={<ClosingFooter text="本鑑定書は HOSHIDO により自動生成されました" mark={mark} />}
      className="report-chapter report-fortune"
    >
      {[<h2 key="title" className="report-chapter-title">総合診断</h2>, ...modules, ...sectionBlocks(corners)]}
    </Sheet>
  );
}
