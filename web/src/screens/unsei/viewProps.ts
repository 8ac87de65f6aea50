import type { ChartBundle } from '../../core/records';
import type { JapanDate } from '../../platform/clock';
import type { Highlight } from './highlight';

/** What every fortune view is drawn from: the chart, today (read once per draw) and the settings it follows. */
export interface FortuneViewProps {
  bundle: ChartBundle;
  today: JapanDate;
  ageMode: string;
  highlight: Highlight;
}
