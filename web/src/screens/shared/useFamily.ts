import { useMemo } from 'react';
import { familyTree } from '../../core/core';
import type { FamilyResult, Meishiki } from '../../core/records';

// The tabs and the report ask for the same chart's family: the core answers once per chart.
const answered = new WeakMap<Meishiki, FamilyResult | null>();

/** The family tree and element graph of the chart on screen, from the core. */
export function useFamily(meishiki: Meishiki): FamilyResult | null {
  return useMemo(() => {
    if (!answered.has(meishiki)) {
      const answer = familyTree(meishiki.input, meishiki.schoolId);
      answered.set(meishiki, answer.ok ? answer.value : null);
    }
    return answered.get(meishiki) ?? null;
  }, [meishiki]);
}
