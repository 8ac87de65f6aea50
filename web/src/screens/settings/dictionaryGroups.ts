// What the dictionary editor lists: the catalogue's passages of six
// categories, grouped in category order, with how many the user has rewritten.
import type { CatalogueEntry } from '../../core/records';
import type { TextOverrides } from '../../core/core';

/** The categories the editor offers, in display order; the per-place ones are rewritten elsewhere. */
export const EDITED_CATEGORIES = ['center', 'jusei', 'gogyo', 'kakukyoku', 'nikkan', 'ihouho'] as const;

/** Longest paragraph the editor accepts. */
export const PARAGRAPH_MAX_LENGTH = 2000;

export interface DictionaryGroup {
  id: (typeof EDITED_CATEGORIES)[number];
  displayName: string;
  entries: CatalogueEntry[];
  /** Entries with a dictionary entry, blank ones included. */
  customCount: number;
}

/** An entry counts as rewritten when the dictionary holds it at all, even with only blank paragraphs. */
export function isCustomised(overrides: TextOverrides, id: string): boolean {
  return Object.hasOwn(overrides, id);
}

export function dictionaryGroups(
  catalogue: readonly CatalogueEntry[],
  displayNames: ReadonlyMap<string, string>,
  overrides: TextOverrides,
): DictionaryGroup[] {
  return EDITED_CATEGORIES.map((id) => {
    const entries = catalogue.filter((e) => e.category === id);
    return {
      id,
      displayName: displayNames.get(id) ?? id,
      entries,
      customCount: entries.filter((e) => isCustomised(overrides, e.id)).length,
    };
  });
}

const LEADING_PARAGRAPH_LABELS = ['第1段落（関係性・本質）', '第2段落（シーン別の現れ方）', '第3段落（処方箋）'];

/** The label over the index-th of count paragraphs being edited. */
export function paragraphLabel(index: number, count: number): string {
  if (count <= 1) return '解説文';
  return LEADING_PARAGRAPH_LABELS[index] ?? `第${index + 1}段落`;
}
