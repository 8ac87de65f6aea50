import type { ReactNode } from 'react';

/** One fixed page box of the report: kept whole on its sheet, footer at the bottom. */
export function Sheet({ leaf, line, footer, children }: { leaf: string; line?: string | undefined; footer?: ReactNode; children: ReactNode }) {
  return (
    <section className="report-sheet report-fixed" data-leaf={leaf}>
      <span className="report-ornament" aria-hidden="true" />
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
