// Long paragraphs of the flow leaves, printed as groups of lines. The print
// engine moves a block that does not fit to the next sheet together with its
// top padding, but the lines of a paragraph it splits land on the very edge
// of the new sheet. So just before printing every long paragraph is measured
// as laid out and printed as line groups, each a block of its own: the first
// and the last three lines stay together, so a sheet never ends or starts
// with fewer than three lines of a paragraph.
import { useStore } from 'zustand';
import { createStore } from 'zustand/vanilla';

/** Lines of a paragraph kept together at the foot and at the head of a sheet. */
export const KEPT_LINES = 3;

interface FlowLinesState {
  /** Measured lines by paragraph key; a paragraph without an entry prints whole. */
  lines: ReadonlyMap<string, readonly string[]>;
}

const flowLinesStore = createStore<FlowLinesState>()(() => ({ lines: new Map() }));

/** Line breaks depend on the text and on its type size, so both make the key. */
export const paragraphKey = (density: string, text: string) => `${density}\u0000${text}`;

export const useParagraphLines = (key: string) => useStore(flowLinesStore, (s) => s.lines.get(key));

/** The first and last KEPT_LINES lines together, every line between them alone. */
export function lineGroups(lines: readonly string[]): string[][] {
  if (lines.length < 2 * KEPT_LINES) return [[...lines]];
  return [lines.slice(0, KEPT_LINES), ...lines.slice(KEPT_LINES, -KEPT_LINES).map((line) => [line]), lines.slice(-KEPT_LINES)];
}

/**
 * The text of a laid-out element cut where its lines break: a character whose
 * box sits lower than the current line's starts the next line.
 */
export function measureLines(element: Element): string[] {
  const node = element.firstChild;
  if (element.childNodes.length !== 1 || node?.nodeType !== Node.TEXT_NODE) return [element.textContent ?? ''];
  const text = node.textContent ?? '';
  const range = element.ownerDocument.createRange();
  const lines: string[] = [];
  let start = 0;
  let lineTop: number | null = null;
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    if (code >= 0xdc00 && code <= 0xdfff) continue; // second half of a surrogate pair
    const end = code >= 0xd800 && code <= 0xdbff ? i + 2 : i + 1;
    range.setStart(node, i);
    range.setEnd(node, Math.min(end, text.length));
    // A character carried over to the next line also leaves an empty box at
    // the end of the line before: its last box with a width is where it shows.
    const box = [...range.getClientRects()].filter((r) => r.width > 0).at(-1);
    if (!box) continue;
    if (lineTop === null) {
      lineTop = box.top;
    } else if (box.top > lineTop + box.height / 2) {
      lines.push(text.slice(start, i));
      start = i;
      lineTop = box.top;
    }
  }
  lines.push(text.slice(start));
  return lines;
}

/** Measures the long paragraphs of the laid-out report (`p[data-density]`) for the next print. */
export function splitParagraphs(root: ParentNode): void {
  const lines = new Map<string, string[]>();
  for (const p of root.querySelectorAll<HTMLElement>('p[data-density]')) {
    const measured = measureLines(p);
    if (measured.length >= 2 * KEPT_LINES) lines.set(paragraphKey(p.dataset.density ?? '', p.textContent ?? ''), measured);
  }
  flowLinesStore.setState({ lines });
}

/** Back to whole paragraphs, so that the next measurement sees them as laid out. */
export const joinParagraphs = () => flowLinesStore.setState({ lines: new Map() });
