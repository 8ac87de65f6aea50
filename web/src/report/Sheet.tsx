import type { ReactNode } from 'react';

/** One page box of the report. Fixed sheets never break; flow sheets run over as many pages as they need. */
export function Sheet({
  leaf,
  kind,
  line,
  footer,
  className = '',
  children,
}: {
  leaf: string;
  className?: string;
  kind: 'fixed' | 'flow';
  line?: string | undefined;
  footer?: ReactNode;
  children: ReactNode;
}) {
  if (kind === 'flow') {
    // A flow leaf runs over several sheets. Its frame is a table with one row
    // per block (a title with its first paragraph, a paragraph, a table) and a
    // blank header row: the sheet breaks only between blocks, and the printer
    // repeats the blank header on every sheet, so text continuing on a new
    // sheet starts below its top edge.
    const blocks: ReactNode[] = [
      ...(line !== undefined ? [<p className="report-leaf-line">{line}</p>] : []),
      ...(Array.isArray(children) ? children.flat() : [children]),
    ];
    // The closing lines travel with the last block, never alone on a sheet.
    const rows =
      footer === undefined
        ? blocks
        : [
            ...blocks.slice(0, -1),
            <div className="report-keep">
              {blocks.at(-1)}
              <footer className="report-footer">{footer}</footer>
            </div>,
          ];
    return (
      <section className={`report-sheet report-flow ${className}`} data-leaf={leaf}>
        <table className="report-frame">
          <thead>
            <tr>
              <td className="report-frame-top" />
            </tr>
          </thead>
          <tbody>
            {rows.map((row, i) => (
              <tr key={i}>
                <td>{row}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </section>
    );
  }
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
