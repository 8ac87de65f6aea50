import { useMemo } from 'react';
import { applyTerms, applyTermsToList, termPairs } from '../../core/core';
import type { TermPair } from '../../core/records';
import { useSettings } from '../../records/settingsStore';

export interface TermText {
  pairs: TermPair[];
  /** A finished text with the user's term names in place of the standard ones. */
  text(value: string): string;
  list(values: string[]): string[];
}

export function termTextOf(pairs: TermPair[]): TermText {
  return { pairs, text: (value) => applyTerms(value, pairs), list: (values) => applyTermsToList(values, pairs) };
}

/** Term substitution with the current label overrides; the pairs are rebuilt only when they change. */
export function useTermText(): TermText {
  const overrides = useSettings((s) => s.labelOverrides);
  return useMemo(() => termTextOf(termPairs(overrides)), [overrides]);
}
