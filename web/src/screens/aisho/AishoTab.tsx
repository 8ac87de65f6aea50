import { Card } from '../shared/Card';
import type { ChartTabProps } from '../tabs';

export function AishoTab({ bundle: _bundle }: ChartTabProps) {
  return <Card heading="宇宙盤 相性診断（2人の行動領域の重なり）">{null}</Card>;
}
