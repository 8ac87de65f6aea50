// The client record: a plain value owned by the register. A change is made by
// saving a new value with the same `id`.

export type Gender = 'male' | 'female';

/** The day stem and pattern names of a client's chart under one school. */
export interface SchoolTags {
  /** Day-stem glyph, or "" when the chart could not be computed. */
  nikkan: string;
  kakuryoku: string[];
}

export interface CustomerRecord {
  /** Unique key: a version-4 UUID, or "id-<base-36 time>-<8 random>". */
  id: string;
  /** Registered name; "（無名）" when none was given. */
  name: string;
  /** YYYY-MM-DD. */
  birthday: string;
  /** HH:MM; absent when the birth time is not known. */
  birthtime?: string;
  gender: Gender;
  /** Registration instant, milliseconds since the Unix epoch. */
  createdAt: number;
  /** Day-stem glyph under the default school `takao-standard`. */
  nikkan: string;
  /** Pattern (格・局) names of that chart, in the engine's order. */
  kakuryoku: string[];
  /** School id → tags of the chart under that school. */
  cachedTags?: Record<string, SchoolTags>;
  /** Consultation dates (YYYY-MM-DD) in the order they were added. */
  kanteiDates: string[];
  memo: string;
  /** Per-client rewrites, keyed by section id, "fortune:…" or "customsec:…"; absent rather than empty. */
  interpretationOverrides?: Record<string, string>;
}
