import type { ChartBundle, FamilyResult, FigureExplanation, HundredYearRow, ModuleView, MonthCalendar } from '../core/records';
import type { CustomerRecord } from '../records/customer';
import type { PersistedSettings } from '../records/settingsStore';
import type { TermText } from '../screens/shared/useTermText';

/** Everything the leaves read, gathered once per render of the report. */
export interface ReportContext {
  bundle: ChartBundle;
  settings: PersistedSettings;
  record: CustomerRecord | undefined;
  rewriteOf(key: string): string | undefined;
  term(key: string): string;
  star(name: string): string;
  terms: TermText;
  modules: ModuleView[];
  family: FamilyResult | null;
  hundred: HundredYearRow[] | null;
  calendar: MonthCalendar | null;
  /** The appendix's derivations (three pillars and the centre star), or null when not printed. */
  derivations: FigureExplanation[] | null;
  ageLabel: string;
}
