import { stemGlyph } from '../../core/core';
import { useTerms } from '../../records/terms';
import { Card } from '../shared/Card';
import { FamilyTreeDiagram, isMaleChart } from '../shared/diagrams/FamilyTreeDiagram';
import { PRESENCE_GOLD } from '../shared/diagrams/palette';
import { useFamily } from '../shared/useFamily';
import type { ChartTabProps } from '../../state/tabStore';

export const FAMILY_PLACE_LABELS = {
  'year-kan': '年干',
  'month-kan': '月干',
  'day-kan': '日干',
  'year-zokan': '年支蔵干',
  'month-zokan': '月支蔵干',
  'day-zokan': '日支蔵干',
} as const;

export function KakeiTab({ bundle }: ChartTabProps) {
  const { star } = useTerms();
  const result = useFamily(bundle.meishiki);
  if (!result) return null;
  const { family } = result;
  return (
    <Card heading="家系（六親法・十二親干法）">
      <p className="text-sm">
        {`十二親干法による家系図（${isMaleChart(family) ? '男命' : '女命'}）。`}
        <span className="font-bold" style={{ color: PRESENCE_GOLD }}>
          ◆ゴールドのリング
        </span>
        は、その家族を表す干が命式六字（天干3・選出蔵干3）の中に現れていること＝ 縁の深さが命式に刻まれていることを示します。
      </p>
      <div className="mx-auto mt-4 max-w-[32rem]">
        <FamilyTreeDiagram family={family} className="h-auto w-full" />
      </div>
      <p className="mt-3 text-sm" data-testid="family-count">
        {`命式に現れる親干: ${family.presentCount} / 11（本人を除く）— 多いほど家系・肉親との縁が命式に強く刻まれているとされます。`}
      </p>
      <div className="mt-4 overflow-x-auto">
        <table className="w-full min-w-[480px] border-collapse text-sm">
          <thead>
            <tr className="border-b border-stone-200 text-left text-xs text-stone-500 dark:border-stone-700 dark:text-stone-400">
              <th className="py-2">関係</th>
              <th>親干</th>
              <th>十大主星</th>
              <th>命式中の所在</th>
            </tr>
          </thead>
          <tbody>
            {family.entries.map((entry) => {
              const self = entry.id === 'honnin';
              const places = entry.presence.map((p) => FAMILY_PLACE_LABELS[p]).join('・');
              return (
                <tr key={entry.id} className="border-b border-stone-100 dark:border-stone-800" data-entry={entry.id}>
                  <td className="py-1.5 font-bold">{entry.label}</td>
                  <td>
                    <span className="font-serif text-lg">{stemGlyph(entry.kan)}</span>
                    <span className="ml-1 text-xs text-stone-500 dark:text-stone-400">{`${entry.gogyo}${entry.inyo === '陽' ? '＋' : '−'}`}</span>
                  </td>
                  <td>{self ? '—' : star(entry.shusei)}</td>
                  <td className={!self && places !== '' ? 'font-bold' : 'text-stone-500 dark:text-stone-400'}>
                    {self ? '日干' : places || 'なし'}
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
      <details className="mt-4 text-sm">
        <summary className="cursor-pointer text-stone-600 dark:text-stone-300">親干の導出根拠を表示</summary>
        <ul className="mt-2 space-y-1 text-xs text-stone-600 dark:text-stone-300">
          {family.entries.map((entry) => (
            <li key={entry.id}>{`${entry.label}（${stemGlyph(entry.kan)}）: ${entry.derivation}`}</li>
          ))}
        </ul>
      </details>
      <p className="mt-4 rounded-lg bg-amber-50 px-3 py-2 text-xs text-amber-800 dark:bg-amber-950 dark:text-amber-200">
        ⚠ 六親の割り当ては流派・教科書による差異が大きい領域です。本表示は高尾学派の 標準的な導出連鎖（母=印・父=母の夫・男命の子=官・女命の子=漏）に基づく 標準プリセットです。お使いの教材と異なる場合はお知らせください。
      </p>
    </Card>
  );
}
