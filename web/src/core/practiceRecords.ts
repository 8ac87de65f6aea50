// Records of the core's register calls: the turning points of a window
// (followup) and the compatibility matrix of a group (groupCompatibility).
import type { ChartInput } from './records';

export type FollowupKind =
  | 'daiun'
  | 'tenchusatsuYear'
  | 'tenchusatsuMonth'
  | 'clash'
  | 'birthday'
  | 'noConsultation'
  | 'appointment';

/** A client as the register holds it; only these fields are read. */
export interface FollowupClient {
  id: string;
  name: string;
  birthday: string;
  birthtime?: string;
  gender: string;
  kanteiDates?: string[];
  nextAppointment?: string;
}

export interface FollowupRequest {
  clients: FollowupClient[];
  from: { year: number; month: number };
  /** 1–36. */
  months: number;
  today: { year: number; month: number; day: number };
  /** Months without consultation that make an event; 6 when absent. */
  quietMonths?: number;
  schoolId?: string;
}

export interface FollowupRow {
  clientId: string;
  name: string;
  kind: FollowupKind;
  /** "YYYY-MM" or "YYYY-MM-DD". */
  date: string;
  text: string;
  kanshi: string | null;
  age: number | null;
  overdue: boolean;
}

export interface FollowupAnswer {
  /** Every kind with its label, in the order events of one date are listed. */
  kinds: { id: FollowupKind; label: string }[];
  rows: FollowupRow[];
  skipped: { clientId: string; name: string; error: string }[];
}

export type GroupPerson = { input: ChartInput } | { pillars: { year: number; month: number; day: number } };

export interface GroupCell {
  overlapRatio: number;
  relationshipType: 'focused' | 'balanced' | 'spread' | 'none';
  nikkanType: string;
  nikkanLabel: string;
  strongest: { name: string; type: 'gohou' | 'sanpou'; combination: string; isHoushoukyu: boolean } | null;
  matchCount: number;
}

export interface GroupAnswer {
  /** cells[i][j]: person i appraised against partner j; null on the diagonal. */
  cells: (GroupCell | null)[][];
  extremes: { largest: number; smallest: number }[];
}
