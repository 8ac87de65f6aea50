import type { ReactNode } from 'react';

/** One page box of the report. Fixed sheets never break; flow sheets run over as many pages as they need. */
export function Sheet({
  leaf,
  kind,
  line,
  footer,
  children,
}: {
  leaf: string;
  kind: 'fixed' | 'flow';
  line?: string | undefined;
  footer?: ReactNode;
  children: ReactNode;
}) {
  return (
    <section className={`report-sheet report-${kind}`} data-leaf={leaf}>
      {kind === 'fixed' && <span className="report-ornament" aria-hidden="true" />}
      {line !== undefined && <p className="report-leaf-line">{line}</p>}
      <div className="report-body">{children}</div>
      {footer !== undefined && <footer className="report-footer">{footer}</footer>}
    </section>
  );
}

export const LeafMark = ({ mark }: { mark: string }) => <span className="report-mark">{`✦ ${mark} ✦`}</span>;

export function ReportHeading({ children }: { children: ReactNode }) {
  return <h2 className="report-heading">{children}</h2>;
}
