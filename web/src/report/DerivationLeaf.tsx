import type { ReportContext } from './reportContext';
import { FlowSheet } from './FlowBlocks';
import { LeafMark, ReportHeading } from './Sheet';

/** The appendix 算出の根拠: each figure's steps as one block the printer never splits. */
export function DerivationLeaf({ ctx, line, mark }: { ctx: ReportContext; line: string; mark: string }) {
  const derivations = ctx.derivations ?? [];
  return (
    <FlowSheet
      leaf="konkyo"
      line={line}
      start={<ReportHeading>算出の根拠</ReportHeading>}
    >
      {derivations.map((d) => (
        <div key={d.figure} className="report-block report-derivation" data-figure={d.figure}>
          <p className="report-derivation-title">{`${d.title}\u3000${d.value}`}</p>
          <ol className="report-small">
            {d.steps.map((step, i) => (
              <li key={i}>
                {`${i + 1}. ${step.label}：${step.inputs.length > 0 ? `${step.inputs.join('／')} ── ` : ''}${step.rule} → ${step.result}`}
              </li>
            ))}
          </ol>
          {d.schools.length > 0 && (
            <p className="report-small">{`流派による違い：${d.schools.map((n) => `${n.schoolLabel} ${n.rule} → ${n.value}`).join('／')}`}</p>
          )}
        </div>
      ))}
      <footer className="report-footer">
        <LeafMark mark={mark} />
      </footer>
    </FlowSheet>
  );
}
