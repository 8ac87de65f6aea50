// Captions of chart places shared by the panels, the diagrams tab and the report.
import type { Shugoshin } from '../../core/records';

export const STEM_SOURCE_LABELS = {
  yearKan: '年干',
  monthKan: '月干',
  dayKan: '日干',
  yearZokan: '年支蔵干',
  monthZokan: '月支蔵干',
  dayZokan: '日支蔵干',
} as const;

export type StemSource = keyof typeof STEM_SOURCE_LABELS;

export type Presence = Shugoshin['detail']['primary'];

/** "宿命に透干", "蔵干に内蔵" or nothing, for one stem's places in the chart. */
export function presenceText(record: Presence): string | null {
  if (record.tenkan) return '宿命に透干';
  if (record.zokan) return '蔵干に内蔵';
  return null;
}

/** The luck periods' direction as the screens and the report name it. */
export const directionText = (direction: 'forward' | 'backward'): string => (direction === 'forward' ? '順行' : '逆行');
