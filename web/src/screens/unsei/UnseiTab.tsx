import { Card } from '../shared/Card';
import type { ChartTabProps } from '../tabs';

export function UnseiTab({ bundle: _bundle }: ChartTabProps) {
  return <Card heading="運勢（大運・年運・月運・日運）">{null}</Card>;
}
