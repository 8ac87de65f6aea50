import { enabledSections, useSettings } from '../../records/settingsStore';
import { Card } from '../shared/Card';

/** Corner paragraphs: lines trimmed, empty ones dropped. */
export const cornerParagraphs = (content: string) => content.split('\n').map((l) => l.trim()).filter((l) => l !== '');

/** The shared corners for the compatibility output, each a small card. */
export function AishoCorners() {
  const corners = enabledSections(useSettings((s) => s), 'aisho');
  if (corners.length === 0) return null;
  return (
    <Card>
      <div className="space-y-3">
        {corners.map((c) => (
          <article key={c.id} className="rounded-lg bg-stone-50 p-3 dark:bg-stone-900">
            <h4 className="mb-1 text-sm font-bold">{c.title}</h4>
            {cornerParagraphs(c.content).map((p, i) => (
              <p key={i} className="text-sm leading-relaxed text-stone-700 dark:text-stone-300">
                {p}
              </p>
            ))}
          </article>
        ))}
      </div>
    </Card>
  );
}
