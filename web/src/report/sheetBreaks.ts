// Where the flow leaves' sheets break, decided before printing. WebKit's
// printer tests whether an unsplittable block fits at a sheet's foot with the
// block's space above it counted, and moved blocks that fitted to the next
// sheet, leaving up to 70 mm empty. So the laid-out report is measured and
// each block that does not fit above the bottom margin starts the next sheet
// itself (a forced break, and the top margin of a continuation sheet as its
// padding); every other block simply follows.

const PX_PER_MM = 96 / 25.4;
const SHEET = 297 * PX_PER_MM;
/** The lowest text of a sheet: above its 18 mm bottom margin. */
const LAST_TEXT = SHEET - 18 * PX_PER_MM;
/** Where text continuing on a new sheet starts; a titled block starts lower. */
const CONTINUED_TOP = 8 * PX_PER_MM;
const TITLED_TOP = 16 * PX_PER_MM;
/** Rounding of the layout: a block ending this close to the margin still fits. */
const SLACK = 0.5;
export const SHEET_START_CLASS = 'report-sheet-start';

/** One block of a flow leaf as laid out: its border box from the leaf's top, in px. */
export interface LaidBlock {
  top: number;
  bottom: number;
  titled: boolean;
  /** A table may break between its rows: the printer places it, and what follows. */
  breaksInside: boolean;
}

/**
 * The indexes of the blocks that start a new sheet, for blocks laid out one
 * after another from a leaf whose first sheet starts at 0.
 */
export function sheetStarts(blocks: readonly LaidBlock[]): number[] {
  const starts: number[] = [];
  let shift = 0;
  let sheetTop = 0;
  for (const [i, block] of blocks.entries()) {
    const top = block.top + shift;
    const bottom = block.bottom + shift;
    if (bottom <= sheetTop + LAST_TEXT + SLACK) continue;
    if (block.breaksInside) break;
    // A block taller than a sheet's text area cannot fit anywhere: it stays put.
    const padding = block.titled ? TITLED_TOP : CONTINUED_TOP;
    if (bottom - top + padding > LAST_TEXT) continue;
    while (top >= sheetTop + SHEET) sheetTop += SHEET;
    // Moved to the next sheet: its gap above is dropped, the sheet's top
    // padding added, and every later block moves with it.
    sheetTop += SHEET;
    shift += sheetTop + padding - top;
    starts.push(i);
  }
  return starts;
}

/** Marks the blocks of every flow leaf under `root` that start a sheet. */
export function breakSheets(root: Element): void {
  for (const leaf of root.querySelectorAll<HTMLElement>('.report-flow')) {
    const blocks = [...leaf.querySelectorAll<HTMLElement>(':scope > .report-block')];
    for (const block of blocks) block.classList.remove(SHEET_START_CLASS);
    const origin = leaf.getBoundingClientRect().top;
    const laid = blocks.map((block): LaidBlock => {
      const box = block.getBoundingClientRect();
      return {
        top: box.top - origin,
        bottom: box.bottom - origin,
        titled: block.classList.contains('report-block-titled'),
        breaksInside: block.classList.contains('report-block-table'),
      };
    });
    for (const i of sheetStarts(laid)) blocks[i]!.classList.add(SHEET_START_CLASS);
  }
}
