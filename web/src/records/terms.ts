// Display terms: the user's own names for technical terms and stars, read
// live from the settings store.
import { termDefinitions } from '../core/core';
import { useSettings } from './settingsStore';

type Overrides = Record<string, string>;

let defaults: Map<string, string> | undefined;
function defaultLabels(): Map<string, string> {
  defaults ??= new Map(termDefinitions().map((d) => [d.key, d.defaultLabel]));
  return defaults;
}

/** The user's name for the term when set, else its standard name, else the key itself. */
export function termLabel(key: string, overrides: Overrides): string {
  const own = overrides[key]?.trim();
  if (own) return own;
  return defaultLabels().get(key) || key;
}

/** The user's name for a star when set, else the star's name. */
export function starLabel(name: string, overrides: Overrides): string {
  return overrides[`star:${name}`]?.trim() || name;
}

/** Hook form: re-renders when the overrides change. */
export function useTerms(): { term: (key: string) => string; star: (name: string) => string } {
  const overrides = useSettings((s) => s.labelOverrides);
  return { term: (key) => termLabel(key, overrides), star: (name) => starLabel(name, overrides) };
}
