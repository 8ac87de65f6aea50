import { textCatalogue } from '../../../core/core';
import type { CatalogueEntry } from '../../../core/records';

/** The installed catalogue entry with this id (tests only). */
export function catalogueEntry(id: string): CatalogueEntry {
  const found = textCatalogue().find((e) => e.id === id);
  if (!found) throw new Error(`no catalogue entry ${id}`);
  return found;
}
