/** The paragraphs of a corner's content: one per line, trimmed, empty lines dropped. */
export function cornerParagraphs(content: string): string[] {
  return content
    .split('\n')
    .map((line) => line.replace(/^[\s\u3000]+|[\s\u3000]+$/g, ''))
    .filter((line) => line !== '');
}

export const isBlankText = (text: string) => text.replace(/^[\s\u3000]+|[\s\u3000]+$/g, '') === '';

/** Left-bar colours of appraisal-text corners, taken in turn by position. */
export const CORNER_BAR_COLORS = ['bg-indigo-500', 'bg-amber-500', 'bg-emerald-500', 'bg-rose-500', 'bg-sky-500', 'bg-violet-500'] as const;
