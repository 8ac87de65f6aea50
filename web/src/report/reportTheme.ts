// The report's colour theme reaches outside the page boxes: the document root
// and body carry a marker so the whole sheet is painted in the theme's fill.
import type { PdfThemeId } from '../records/settingsTables';

const MARKERS: Record<PdfThemeId, string | null> = {
  default: null,
  'mystic-purple': 'pdf-theme-mystic',
  'romantic-pink': 'pdf-theme-pink',
};
const ALL_MARKERS = Object.values(MARKERS).filter((m): m is string => m !== null);

export function applyThemeMarker(theme: PdfThemeId): void {
  if (typeof document === 'undefined') return;
  for (const element of [document.documentElement, document.body]) {
    element.classList.remove(...ALL_MARKERS);
    const marker = MARKERS[theme];
    if (marker) element.classList.add(marker);
  }
}
