// Captions of chart places shared by the panels, the diagrams tab and the report.

export const STEM_SOURCE_LABELS = {
  yearKan: '年干',
  monthKan: '月干',
  dayKan: '日干',
  yearZokan: '年支蔵干',
  monthZokan: '月支蔵干',
  dayZokan: '日支蔵干',
} as const;

export type StemSource = keyof typeof STEM_SOURCE_LABELS;
