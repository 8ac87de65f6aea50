import { todayInJapan } from '../platform/clock';
import type { ReportContext } from './reportContext';
import { chapterDensity, dateText, nonBlankLines, type PrintedSection } from './reportPlan';
import { FlowParts, FlowSheet, type FlowPart } from './FlowBlocks';
import { LeafMark } from './Sheet';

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

const sectionParts = (sections: PrintedSection[]): FlowPart[] =>
  sections.map((s) => ({ key: s.key, lead: <SectionTitle title={s.title} />, paragraphs: s.paragraphs }));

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
  const density = chapterDensity(sections);
  const footer = <footer className="report-footer">{closing !== undefined ? <ClosingFooter text={closing} mark={mark} /> : <LeafMark mark={mark} />}</footer>;
  return (
    <FlowSheet
      leaf={leaf}
      line={line}
      className={`report-chapter report-density-${density}`}
      start={<h2 className="report-chapter-title">{title}</h2>}
    >
      <FlowParts parts={sectionParts(sections)} density={density} trailer={footer} />
    </FlowSheet>
  );
}

export function FortuneLeaf({ ctx, corners, line, mark }: { ctx: ReportContext; corners: PrintedSection[]; line: string; mark: string }) {
  const modules: FlowPart[] = ctx.modules.map((m) => {
    const rewrite = ctx.rewriteOf(`fortune:${m.id}`);
    return {
      key: m.id,
      lead: (
        <>
          <SectionTitle title={m.displayTitle} />
          <p className="report-module-heading">{`${m.heading}（${m.basis}）`}</p>
        </>
      ),
      paragraphs: rewrite !== undefined ? nonBlankLines(rewrite) : m.paragraphs,
    };
  });
  const footer = (
    <footer className="report-footer">
      <ClosingFooter text="本鑑定書は HOSHIDO により自動生成されました" mark={mark} />
    </footer>
  );
  return (
    <FlowSheet leaf="fortune" line={line} className="report-chapter report-fortune" start={<h2 className="report-chapter-title">総合診断</h2>}>
      <FlowParts parts={[...modules, ...sectionParts(corners)]} density="fortune" trailer={footer} />
    </FlowSheet>
  );
}
