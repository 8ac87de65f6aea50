import { Card } from '../shared/Card';
import type { ChartTabProps } from '../tabs';

export function GraphTab({ bundle: _bundle }: ChartTabProps) {
  return (
    <Card heading="数理法エネルギー（五行の点数化）">
      <p className="text-xs text-stone-500">
        命式中の6つの干（天干3・選出蔵干3）を三支それぞれと掛け合わせた 十二大従星のエネルギー点数（高尾学派標準表）を五行別に集計しています。
      </p>
    </Card>
  );
}
