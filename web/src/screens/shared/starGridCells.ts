// The nine cells of the star grid, row by row: where each star sits, what it is
// read from and how it is drawn. Shared by the chart tab and the report.
import type { Yosen } from '../../core/records';

export type StarCellStyle = 'main' | 'center' | 'subordinate';

export interface StarCell {
  position: string;
  /** A fixed caption, or the term key whose display name is the caption. */
  source: { text: string } | { term: string };
  star: (yosen: Yosen) => string;
  style: StarCellStyle;
  /** The id of the figure whose derivation the cell opens. */
  figure: string;
}

export const STAR_GRID: (StarCell | null)[] = [
  null,
  { position: '頭', source: { text: '年干' }, star: (y) => y.stars.north, style: 'main', figure: 'star-north' },
  { position: '初年期', source: { text: '年支' }, star: (y) => y.jusei.early, style: 'subordinate', figure: 'jusei-early' },
  { position: '左手', source: { text: '日支蔵干' }, star: (y) => y.stars.east, style: 'main', figure: 'star-east' },
  { position: '胸', source: { term: 'centerStar' }, star: (y) => y.stars.center, style: 'center', figure: 'star-center' },
  { position: '右手', source: { text: '年支蔵干' }, star: (y) => y.stars.west, style: 'main', figure: 'star-west' },
  { position: '中年期', source: { text: '日支' }, star: (y) => y.jusei.middle, style: 'subordinate', figure: 'jusei-middle' },
  { position: '腹', source: { text: '月干' }, star: (y) => y.stars.south, style: 'main', figure: 'star-south' },
  { position: '晩年期', source: { text: '月支' }, star: (y) => y.jusei.late, style: 'subordinate', figure: 'jusei-late' },
];

export const cellCaption = (cell: StarCell, term: (key: string) => string) =>
  `${cell.position}・${'text' in cell.source ? cell.source.text : term(cell.source.term)}`;
