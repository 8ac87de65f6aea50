import { Card } from '../shared/Card';
import type { ChartTabProps } from '../tabs';

export function KakeiTab({ bundle: _bundle }: ChartTabProps) {
  return <Card heading="家系（六親法・十二親干法）">{null}</Card>;
}
