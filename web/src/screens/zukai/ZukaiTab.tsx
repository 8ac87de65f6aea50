import { Card } from '../shared/Card';
import type { ChartTabProps } from '../tabs';

export function ZukaiTab({ bundle: _bundle }: ChartTabProps) {
  return <Card heading="図解（相剋比和図・立体陰占図）">{null}</Card>;
}
