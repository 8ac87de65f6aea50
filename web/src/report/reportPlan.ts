// What the appraisal report prints: which leaves are present, their numbers,
// the printed sections of the two text chapters and their text density.
import type { InterpretationSection } from '../core/records';
import { cornerParagraphs } from '../screens/shared/texts/cornerParagraphs';

export const LEAVES = [
  { id: 'base', title: '宿命の基本カルテ' },
  { id: 'energy', title: 'エネルギー・行動領域の解析' },
  { id: 'shukumei', title: '鑑定文・宿命の章' },
  { id: 'kaiun', title: '鑑定文・開運の章' },
  { id: 'fortune', title: '総合診断' },
  { id: 'zukai', title: '図解・家系' },
  { id: 'unsei', title: '運勢（大運・年運）' },
  { id: 'hyakunen', title: '100年運表' },
  { id: 'koyomi', title: '暦カレンダー' },
  { id: 'konkyo', title: '算出の根拠' },
] as const;
export type LeafId = (typeof LEAVES)[number]['id'];

const NUMERALS = ['一', '二', '三', '四', '五', '六', '七', '八', '九'] as const;
export const LAST_LEAF_MARK = '了';

export interface NumberedLeaf {
  id: LeafId;
  numeral: string;
  /** "第n葉｜title": the opening line of every leaf but the first. */
  line: string;
  /** The numeral, or 了 on the last present leaf. */
  footerMark: string;
}

/** Numbers the present leaves in their fixed order; absent leaves take no number. */
export function numberLeaves(present: ReadonlySet<LeafId>): NumberedLeaf[] {
  const shown = LEAVES.filter((leaf) => present.has(leaf.id));
  return shown.map((leaf, i) => {
    const numeral = NUMERALS[i] ?? String(i + 1);
    return {
      id: leaf.id,
      numeral,
      line: `第${numeral}葉｜${leaf.title}`,
      footerMark: i === shown.length - 1 ? LAST_LEAF_MARK : numeral,
    };
  });
}

export interface PrintedSection {
  key: string;
  title: string;
  paragraphs: string[];
}

export const SHUKUMEI_SECTION_IDS: readonly string[] = ['honshitsu', 'yosen', 'jusei-period'];

export const nonBlankLines = (text: string) => text.split('\n').filter((line) => line.replace(/^[\s\u3000]+|[\s\u3000]+$/g, '') !== '');

/**
 * The sections whose print switch is not off, in composed order: a client's
 * rewrite prints its non-blank lines as typed, otherwise the composed text
 * with the user's term names.
 */
export function printedSections(
  sections: InterpretationSection[],
  printSwitches: Record<string, boolean>,
  rewriteOf: (key: string) => string | undefined,
  terms: { text(v: string): string; list(v: string[]): string[] },
): PrintedSection[] {
  return sections
    .filter((s) => printSwitches[s.id] !== false)
    .map((s) => {
      const rewrite = rewriteOf(s.id);
      return {
        key: s.id,
        title: terms.text(s.title),
        paragraphs: rewrite !== undefined ? nonBlankLines(rewrite) : terms.list(s.paragraphs),
      };
    });
}

/** A custom corner as a printed section. */
export const cornerSection = (key: string, title: string, content: string): PrintedSection => ({
  key,
  title,
  paragraphs: cornerParagraphs(content),
});

export type Density = 'normal' | 'middle' | 'small';

/** Long chapters print smaller so that they stay readable on few sheets. */
export function chapterDensity(sections: PrintedSection[]): Density {
  const characters = sections.reduce((sum, s) => sum + s.paragraphs.reduce((n, p) => n + [...p].length, 0), 0);
  if (characters > 3800) return 'small';
  if (characters > 2200) return 'middle';
  return 'normal';
}

export function splitChapters(sections: PrintedSection[]): { shukumei: PrintedSection[]; kaiun: PrintedSection[] } {
  return {
    shukumei: sections.filter((s) => SHUKUMEI_SECTION_IDS.includes(s.key)),
    kaiun: sections.filter((s) => !SHUKUMEI_SECTION_IDS.includes(s.key)),
  };
}

/** 2026年3月9日: the civil date without zero padding. */
export const dateText = (d: { year: number; month: number; day: number }) => `${d.year}年${d.month}月${d.day}日`;

/** The birth date with its time ("9時05分"), or "（時刻不明）" without one. */
export function birthText(date: { year: number; month: number; day: number }, time?: { hour: number; minute: number }): string {
  const day = dateText(date);
  return time ? `${day} ${time.hour}時${String(time.minute).padStart(2, '0')}分` : `${day}（時刻不明）`;
}

/** The PDF's file title: the client's name with the honorific, or お客様. */
export const reportFileTitle = (name: string) => (name.trim() === '' ? 'お客様_算命学鑑定書' : `${name.trim()}様_算命学鑑定書`);
