import type { ReactNode } from 'react';
import type { ChartDifference, ChartDigest } from '../../core/records';
import { useTerms } from '../../records/terms';
import { DIGEST_ROWS } from './digestRows';

export interface DigestColumn {
  digest: ChartDigest;
  heading: ReactNode;
  /** Under the heading: the button that takes this chart, or what says it is the one shown. */
  action?: ReactNode;
}

/** Two charts side by side; the values the core lists as differing are marked. */
export function DigestTable({ columns, differences }: { columns: DigestColumn[]; differences: ChartDifference[] }) {
  const { term, star } = useTerms();
  const differing = new Set(differences.map((d) => d.key));
  return (
    <div className="overflow-x-auto">
      <table className="w-full min-w-[480px] table-fixed border-collapse text-sm">
        <colgroup>
          <col className="w-[72px]" />
          {columns.map((_, i) => (
            <col key={i} />
          ))}
        </colgroup>
        <thead>
          <tr>
            <th />
            {columns.map((c, i) => (
              <th key={i} scope="col" className="px-2 pb-2 text-left align-top">
                <div className="font-bold">{c.heading}</div>
                {c.action !== undefined && <div className="mt-1">{c.action}</div>}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {DIGEST_ROWS.map((row, r) => (
            <tr key={r} className="border-t border-stone-100 dark:border-stone-800">
              <th scope="row" className="py-1.5 text-left text-xs font-normal text-stone-500 dark:text-stone-400">
                {'text' in row.heading ? row.heading.text : term(row.heading.term)}
              </th>
              {columns.map((c, i) => (
                <td key={i} className="px-2 py-1.5">
                  <div className="flex flex-wrap gap-x-3 gap-y-1">
                    {row.values.map((v) => {
                      const shown = v.isStar ? star(v.value(c.digest)) : v.value(c.digest);
                      const inner = (
                        <>
                          {v.caption && <span className="block text-[10px] leading-tight text-stone-500 dark:text-stone-400">{v.caption}</span>}
                          <span className="font-serif">{shown}</span>
                        </>
                      );
                      return differing.has(v.key) ? (
                        <mark key={v.key} data-key={v.key}
                          className="rounded bg-amber-100 px-1 font-bold text-amber-900 ring-1 ring-amber-300 dark:bg-amber-900/50 dark:text-amber-100 dark:ring-amber-700">
                          {inner}
                        </mark>
                      ) : (
                        <span key={v.key} data-key={v.key} className="px-1">
                          {inner}
                        </span>
                      );
                    })}
                  </div>
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
