import { todayInJapan } from '../platform/clock';
import type { ReportContext } from './reportContext';
import { chapterDensity, dateText, type PrintedSection } from './reportPlan';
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

function Sections({ sections }: { sections: PrintedSection[] }) {
  return (
    <>
      {sections.map((s) => (
        <section key={s.key} className="report-section">
          <h3 className="report-section-title">
            <span className="report-sparkle">✧</span>
            {s.title}
            <span className="report-rule" />
          </h3>
          {s.paragraphs.map((p, i) => (
            <p key={i} className="report-paragraph">
              {p}
            </p>
          ))}
        </section>
      ))}
    </>
  );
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
    >
      <div className={`report-chapter report-density-${chapterDensity(sections)}`}>
        <h2 className="report-chapter-title">{title}</h2>
        <Sections sections={sections} />
      </div>
    </Sheet>
  );
}

export function FortuneLeaf({ ctx, corners, line, mark }: { ctx: ReportContext; corners: PrintedSection[]; line: string; mark: string }) {
  return (
    <Sheet leaf="fortune" kind="flow" line={line} footer={<ClosingFooter text="本鑑定書は HOSHIDO により自動生成されました" mark={mark} />}>
      <div className="report-chapter report-fortune">
        <h2 className="report-chapter-title">総合診断</h2>
        {ctx.modules.map((m) => {
          const rewrite = ctx.rewriteOf(`fortune:${m.id}`);
          const paragraphs = rewrite !== undefined ? rewrite.split('\n').filter((l) => l.replace(/^[\s\u3000]+|[\s\u3000]+$/g, '') !== '') : m.paragraphs;
          return (
            <section key={m.id} className="report-section">
              <h3 className="report-section-title">
                <span className="report-sparkle">✧</span>
                {m.displayTitle}
                <span className="report-rule" />
              </h3>
              <p className="report-module-heading">{`${m.heading}（${m.basis}）`}</p>
              {paragraphs.map((p, i) => (
                <p key={i} className="report-paragraph">
                  {p}
                </p>
              ))}
            </section>
          );
        })}
        <Sections sections={corners} />
      </div>
    </Sheet>
  );
}
