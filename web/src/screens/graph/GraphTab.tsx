import { Card } from '../shared/Card';
import type { ChartTabProps } from '../../state/tabStore';
import { EnergyPanel } from './EnergyPanel';

export function GraphTab({ bundle }: ChartTabProps) {
  return (
    <Card heading="数理法エネルギー（五行の点数化）">
      <EnergyPanel meishiki={bundle.meishiki} />
      <p className="mt-4 text-xs text-stone-500 dark:text-stone-400">
        命式中の6つの干（天干3・選出蔵干3）を三支それぞれと掛け合わせた 十二大従星のエネルギー点数（高尾学派標準表）を五行別に集計しています。
      </p>
    </Card>
  );
}
