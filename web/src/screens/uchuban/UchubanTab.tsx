import { Card } from '../shared/Card';
import { useTerms } from '../../records/terms';
import type { ChartTabProps } from '../tabs';

export function UchubanTab({ bundle: _bundle }: ChartTabProps) {
  const { term } = useTerms();
  return <Card heading={term('uchuban')}>{null}</Card>;
}
