import { describe, expect, it } from 'vitest';
import { sheetStarts, type LaidBlock } from './sheetBreaks';

const MM = 96 / 25.4;
/** Blocks of the given heights (mm) one after another from `start` mm, 5 mm apart. */
function laid(start: number, heights: readonly number[], extra: Partial<LaidBlock>[] = []): LaidBlock[] {
  let y = start * MM;
  return heights.map((h, i) => {
    const block = { top: y, bottom: y + h * MM, titled: false, breaksInside: false, ...extra[i] };
    y += h * MM + 5 * MM;
    return block;
  });
}

describe('sheet breaks of a flow leaf', () => {
  it.each([
    // The sheet's text ends 18 mm above its 297 mm foot, at 279 mm.
    { what: 'everything fits on the first sheet', blocks: laid(30, [100, 100, 39]), starts: [] },
    { what: 'a block ending exactly at the bottom margin stays', blocks: laid(30, [100, 100, 39.1]), starts: [] },
    { what: 'the block crossing the margin starts the next sheet', blocks: laid(30, [100, 100, 45]), starts: [2] },
    // Moved to 297 + 8 mm, the next block ends at 305 + 200 + 5 + 70 = 580 mm, below the second sheet's 576 mm.
    { what: 'later blocks move with it', blocks: laid(30, [100, 100, 200, 70]), starts: [2, 3] },
    { what: 'a block taller than a sheet stays where it is', blocks: laid(30, [100, 400]), starts: [] },
  ])('$what', ({ blocks, starts }) => {
    expect(sheetStarts(blocks)).toEqual(starts);
  });

  it('a titled block starting a sheet keeps 16 mm above it, and the rest of the leaf follows from there', () => {
    // Moved: title at 297 + 16 = 313 mm, ends at 313 + 250 = 563 mm (fits above 576), the next 20 mm block ends at 588.
    const blocks = laid(30, [200, 250, 20], [{}, { titled: true }, {}]);
    expect(sheetStarts(blocks)).toEqual([1, 2]);
  });

  it('stops at a table that breaks between its rows: the printer places what follows', () => {
    const blocks = laid(30, [200, 100, 300], [{}, { breaksInside: true }, {}]);
    expect(sheetStarts(blocks)).toEqual([]);
  });
});
