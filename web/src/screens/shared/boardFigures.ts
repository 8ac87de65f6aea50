// The four figures of a cosmic board as the board tab and the report print them.
import type { Board } from '../../core/records';

export interface BoardFigures {
  area: string;
  areaRatio: string;
  perimeter: string;
  centroidOffset: string;
}

export function boardFigures(board: Board): BoardFigures {
  const { area, areaRatio, perimeter, centroid } = board.triangle;
  return {
    area: area.toFixed(3),
    areaRatio: `${(areaRatio * 100).toFixed(1)}%`,
    perimeter: perimeter.toFixed(3),
    centroidOffset: Math.hypot(centroid.x, centroid.y).toFixed(3),
  };
}
