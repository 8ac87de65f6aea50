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
 * The text of a laid-out element cut where its lines break. The first
 * character of each line is found by a galloping and then a binary search
 * over the characters' boxes (a character lower than the line's top by more
 * than half its height starts the next line), so a line of fifty characters
 * costs about a dozen box look-ups rather than fifty.
 */
export function measureLines(element: Element): string[] {
  const node = element.firstChild;
  if (element.childNodes.length !== 1 || node?.nodeType !== Node.TEXT_NODE) return [element.textContent ?? ''];
  const text = node.textContent ?? '';
  // Offsets of the characters (a surrogate pair is one character).
  const starts: number[] = [];
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    if (code < 0xdc00 || code > 0xdfff) starts.push(i);
  }
  const count = starts.length;
  if (count === 0) return [text];
  const range = element.ownerDocument.createRange();
  const boxOf = (k: number) => {
    range.setStart(node, starts[k]!);
    range.setEnd(node, k + 1 < count ? starts[k + 1]! : text.length);
    // A character carried over to the next line also leaves an empty box at
    // the end of the line before: its last box with a width is where it shows.
    return [...range.getClientRects()].filter((r) => r.width > 0).at(-1);
  };
  /** The top of character k, or of the next character that has a box. */
  const topFrom = (k: number) => {
    for (let j = k; j < count; j++) {
      const box = boxOf(j);
      if (box) return box.top;
    }
    return Infinity;
  };
  const firstBox = boxOf(0);
  if (!firstBox) return [text];
  const tolerance = firstBox.height / 2;

  const lineStarts = [0];
  let lineTop = topFrom(0);
  for (;;) {
    const last = lineStarts.at(-1)!;
    const onLine = (k: number) => topFrom(k) <= lineTop + tolerance;
    // Gallop to a character below the line, then halve the gap.
    let low = last;
    let step = 16;
    let high = low + step;
    while (high < count && onLine(high)) {
      low = high;
      step *= 2;
      high = low + step;
    }
    if (high >= count) {
      if (onLine(count - 1)) break;
      high = count - 1;
    }
    while (high - low > 1) {
      const mid = (low + high) >> 1;
      if (onLine(mid)) low = mid;
      else high = mid;
    }
    lineStarts.push(high);
    lineTop = topFrom(high);
  }
  return lineStarts.map((k, i) => text.slice(starts[k], i + 1 < lineStarts.length ? starts[lineStarts[i + 1]!] : text.length));
}

/** Measures the long paragraphs of the laid-out report (`p[data-density]`) for the next print. */
export function splitParagraphs(root: ParentNode): void {
  const lines = new Map<string, string[]>();
  for (const p of root.querySelectorAll<HTMLElement>('p[data-density]')) {
    // A paragraph too short to be split is not measured.
    const lineHeight = parseFloat(getComputedStyle(p).lineHeight);
    if (lineHeight > 0 && p.offsetHeight / lineHeight < 2 * KEPT_LINES - 0.5) continue;
    const measured = measureLines(p);
    if (measured.length >= 2 * KEPT_LINES) lines.set(paragraphKey(p.dataset.density ?? '', p.textContent ?? ''), measured);
  }
  flowLinesStore.setState({ lines });
}

/** Back to whole paragraphs, so that the next measurement sees them as laid out. */
export const joinParagraphs = () => flowLinesStore.setState({ lines: new Map() });
