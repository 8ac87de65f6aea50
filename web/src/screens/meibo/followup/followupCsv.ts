// The turning-point list as CSV, written as the register's CSV is.
import type { FollowupRow } from '../../../core/practiceRecords';
import { csvText } from '../../../exchange/csv';

const HEADER = ['日付', '氏名', '種類', '内容', 'id'];

export function writeFollowupCsv(rows: readonly FollowupRow[], kindLabel: (kind: string) => string): string {
  return csvText([
    HEADER,
    ...rows.map((r) => [r.date, r.name, kindLabel(r.kind), r.overdue ? `${r.text}（期限超過）` : r.text, r.clientId]),
  ]);
}

/** "2027年2月" for a month, "2027年2月28日" for a day. */
export function followupDateLabel(date: string): string {
  const [y, m, d] = date.split('-');
  return `${Number(y)}年${Number(m)}月${d === undefined ? '' : `${Number(d)}日`}`;
}
