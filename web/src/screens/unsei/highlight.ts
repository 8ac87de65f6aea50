// Colours that mark "now" (the current month, today) on the fortune views,
// following the report colour theme.
import type { PdfThemeId } from '../../records/settingsTables';

export interface Highlight {
  ring: string;
  badge: string;
}

export const HIGHLIGHTS: Record<PdfThemeId, Highlight> = {
  default: { ring: 'ring-2 ring-amber-500', badge: 'bg-amber-500 text-white' },
  'mystic-purple': { ring: 'ring-2 ring-violet-500', badge: 'bg-violet-600 text-white' },
  'romantic-pink': { ring: 'ring-2 ring-pink-500', badge: 'bg-pink-500 text-white' },
};
