// The compatibility screen and its report share these: the partner's chart
// and the compatibility answer, the match groups, and which text each block shows.
import { buildChartBundle, compatibility } from '../../core/core';
import type { Aisho, ChartInput, CompatibilityResult, Meishiki, RelationMode } from '../../core/records';
import type { TextOverrides } from '../../state/appraisalStore';

export const INITIAL_PARTNER: ChartInput = {
  date: { year: 1992, month: 3, day: 21 },
  time: { hour: 12, minute: 0 },
  gender: 'male',
  name: '',
};

export type PairAnswer = { ok: true; partner: Meishiki; total: CompatibilityResult } | { ok: false; error: string };

const MONTH_MESSAGE = '月は1〜12で入力してください';
const FALLBACK_MESSAGE = '計算エラー';

/** The partner's chart under the appraised person's school, then the pair's compatibility with its texts for the mode. */
export function computePair(self: Meishiki, partner: ChartInput, overrides: TextOverrides, mode: RelationMode): PairAnswer {
  const { month } = partner.date;
  if (!Number.isInteger(month) || month < 1 || month > 12) return { ok: false, error: MONTH_MESSAGE };
  const chart = buildChartBundle(partner, self.schoolId, {}, 'standard');
  if (chart.bundle === null) return { ok: false, error: chart.error || FALLBACK_MESSAGE };
  const partnerChart = chart.bundle.meishiki;
  const total = compatibility({
    person1: { pillars: indices(self) },
    person2: { pillars: indices(partnerChart) },
    schoolId: self.schoolId,
    textOverrides: overrides,
    mode,
  });
  if (!total.ok) return { ok: false, error: total.error || FALLBACK_MESSAGE };
  return { ok: true, partner: partnerChart, total: total.value };
}

const indices = (m: Meishiki) => ({
  year: m.insen.pillars.year.index,
  month: m.insen.pillars.month.index,
  day: m.insen.pillars.day.index,
});

export interface MatchGroup {
  name: Aisho['ihouhoMatches'][number]['name'];
  type: 'gohou' | 'sanpou';
  combinations: string[];
}

/** Matches grouped by name in order of first appearance; a group keeps its first match's type. */
export function matchGroups(matches: Aisho['ihouhoMatches']): MatchGroup[] {
  const groups = new Map<string, MatchGroup>();
  for (const m of matches) {
    const group = groups.get(m.name);
    if (group) group.combinations.push(m.combination);
    else groups.set(m.name, { name: m.name, type: m.type, combinations: [m.combination] });
  }
  return [...groups.values()];
}

/** The rewrites typed for one printout, by block key. */
export type PrintoutTexts = Record<string, string>;

export type BlockId = 'uchuban' | 'nikkan' | `ihouho_${string}`;
export const blockKey = (mode: RelationMode, block: BlockId) => `${mode}:${block}`;

/** The three kinds of text block with their default texts (paragraphs joined by line feeds). */
export function defaultTexts(total: CompatibilityResult): Record<BlockId, string> {
  const texts: Record<BlockId, string> = {
    uchuban: total.texts.relationshipType,
    nikkan: total.texts.dayStem.join('\n'),
  };
  for (const i of total.texts.interactions) texts[`ihouho_${i.name}`] = i.paragraphs.join('\n');
  return texts;
}

/** A block's text: the rewrite typed for this printout when there is one, else its default. */
export function blockText(rewrites: PrintoutTexts, mode: RelationMode, block: BlockId, fallback: string): string {
  const key = blockKey(mode, block);
  return Object.hasOwn(rewrites, key) ? (rewrites[key] ?? '') : fallback;
}

/** One paragraph per non-blank line. */
export function paragraphsOf(text: string): string[] {
  return text.split('\n').filter((line) => line.trim() !== '');
}
