import { Card } from '../shared/Card';
import type { ChartTabProps } from '../tabs';

export function KoyomiTab({ bundle: _bundle }: ChartTabProps) {
  return <Card heading="暦カレンダー（月運・日運）">{null}</Card>;
}
