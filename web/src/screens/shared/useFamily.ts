import { useMemo } from 'react';
import { familyTree } from '../../core/core';
import type { FamilyResult, Meishiki } from '../../core/records';

/** The family tree and element graph of the chart on screen, from the core. */
export function useFamily(meishiki: Meishiki): FamilyResult | null {
  return useMemo(() => {
    const answer = familyTree(meishiki.input, meishiki.schoolId);
    return answer.ok ? answer.value : null;
  }, [meishiki]);
}
