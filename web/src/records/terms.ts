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

// Only the map's own members count: "constructor" or "toString" is a key like any other.
function ownName(overrides: Overrides, key: string): string {
  const value: unknown = Object.hasOwn(overrides, key) ? overrides[key] : undefined;
  return typeof value === 'string' ? value.trim() : '';
}

/** The user's name for the term when set, else its standard name, else the key itself. */
export function termLabel(key: string, overrides: Overrides): string {
  return ownName(overrides, key) || defaultLabels().get(key) || key;
}

/** The user's name for a star when set, else the star's name. */
export function starLabel(name: string, overrides: Overrides): string {
  return ownName(overrides, `star:${name}`) || name;
}

/** Hook form: re-renders when the overrides change. */
export function useTerms(): { term: (key: string) => string; star: (name: string) => string } {
  const overrides = useSettings((s) => s.labelOverrides);
  return { term: (key) => termLabel(key, overrides), star: (name) => starLabel(name, overrides) };
}
