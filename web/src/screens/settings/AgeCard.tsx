import { ageDisplayModes } from '../../core/core';
import type { AgeDisplayMode } from '../../records/settingsTables';
import { settingsStore, useSettings } from '../../records/settingsStore';
import { Card } from '../shared/Card';
import { ChoiceCards } from './ChoiceCards';

export function AgeCard() {
  const mode = useSettings((s) => s.ageDisplayMode);
  return (
    <Card heading="年齢の表示基準">
      <ChoiceCards<AgeDisplayMode>
        label="年齢の表示基準"
        choices={ageDisplayModes()}
        current={mode}
        onChoose={(id) => settingsStore.getState().setAgeDisplayMode(id)}
      />
      <p className="mt-4 text-xs leading-relaxed text-stone-500 dark:text-stone-400">
        年運・100年運表・PDF鑑定書の「年齢」列に反映されます。大運の旬や年運の干支など、 算命学の計算そのものは常に節入り基準で行われます。 ※満年齢以外を選択した場合、お客様が混乱しないよう事前の説明をお勧めします。
      </p>
    </Card>
  );
}
