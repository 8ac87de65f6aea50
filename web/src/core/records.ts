// Records produced by the core, in the member names and value forms the core
// writes (Kanshi as indices, elements as glyphs, instants in milliseconds).

export interface Kanshi {
  index: number;
  kan: number;
  shi: number;
}

export interface CivilDate {
  year: number;
  month: number;
  day: number;
}

export interface ClockTime {
  hour: number;
  minute: number;
}

export type Gender = 'male' | 'female';

export interface ChartInput {
  date: CivilDate;
  time?: ClockTime;
  gender: Gender;
  name: string;
}

export interface School {
  id: string;
  label: string;
}

export interface InterpretationSection {
  id: string;
  title: string;
  paragraphs: string[];
}

export interface Meishiki {
  input: ChartInput;
  schoolId: string;
  koyomi: {
    yearKanshi: Kanshi;
    monthKanshi: Kanshi;
    dayKanshi: Kanshi;
    daysFromSetsuiri: number;
    governingSekki: { name: string; atMs: number };
    setsunen: number;
  };
  insen: {
    pillars: { year: Kanshi; month: Kanshi; day: Kanshi };
    zokan: { year: number; month: number; day: number };
  };
  interpretation: { sections: InterpretationSection[] };
  warnings?: string[];
  [member: string]: unknown;
}

export interface ChartBundle {
  meishiki: Meishiki;
  [member: string]: unknown;
}

export type ChartResult = { bundle: ChartBundle; error: null } | { bundle: null; error: string };

export const STEMS = ['甲', '乙', '丙', '丁', '戊', '己', '庚', '辛', '壬', '癸'] as const;
export const BRANCHES = ['子', '丑', '寅', '卯', '辰', '巳', '午', '未', '申', '酉', '戌', '亥'] as const;

export function kanshiLabel(k: Kanshi): string {
  return `${STEMS[k.kan] ?? ''}${BRANCHES[k.shi] ?? ''}`;
}
