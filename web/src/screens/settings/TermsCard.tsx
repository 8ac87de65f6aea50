// The user's names for technical terms and stars. A field is only a draft
// while it has the focus; leaving it stores the name, and a name changed
// elsewhere (reset, restore) refreshes the field.
import { useState } from 'react';
import { termDefinitions, textVocabulary } from '../../core/core';
import type { TermDefinition } from '../../core/records';
import { settingsStore, useSettings } from '../../records/settingsStore';
import { Card } from '../shared/Card';
import { ConfirmButton } from '../shared/ConfirmButton';
import { Badge } from './Badge';

const GROUP_NOTES: Partial<Record<TermDefinition['group'], string>> = {
  jusei: '四柱推命の十二運星（胎・養・長生…）で呼び替えたい場合はヒントの対応を参考にしてください。',
};

export function TermsCard() {
  const overrides = useSettings((s) => s.labelOverrides);
  const count = Object.keys(overrides).length;
  const definitions = termDefinitions();
  return (
    <Card heading="表示名（用語）のカスタマイズ">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <p className="max-w-2xl text-xs leading-relaxed text-stone-600 dark:text-stone-400">
          お使いの流派・教室の呼び方に合わせて用語を書き換えられます。空欄にすると標準に戻ります。 変更は画面とPDF鑑定書の両方に即時反映されます。
        </p>
        {count > 0 && (
          <ConfirmButton
            label={`すべて標準に戻す（${count}件変更中）`}
            confirmLabel="本当に全て戻す？（もう一度押す）"
            onConfirm={() => settingsStore.getState().resetLabelOverrides()}
          />
        )}
      </div>
      {textVocabulary().termGroups.map((group) => (
        <section key={group.id} className="mt-5">
          <h3 className="text-sm font-bold">{group.label}</h3>
          {GROUP_NOTES[group.id] !== undefined && (
            <p className="mt-1 text-xs text-stone-500 dark:text-stone-400">{GROUP_NOTES[group.id]}</p>
          )}
          <div className="mt-2 grid gap-x-6 gap-y-3 sm:grid-cols-2">
            {definitions
              .filter((d) => d.group === group.id)
              .map((d) => (
                <TermRow key={d.key} definition={d} stored={Object.hasOwn(overrides, d.key) ? overrides[d.key] : undefined} />
              ))}
          </div>
        </section>
      ))}
      <p className="mt-5 rounded-lg bg-stone-50 px-3 py-2 text-xs leading-relaxed text-stone-500 dark:bg-stone-900 dark:text-stone-400">
        ※変更した星の名前は、陽占（人体星図）・運勢の表・顧客名簿・PDF鑑定書の表に表示されます。鑑定文の中の星名も（「星」を省いた呼び方を含めて）同じ名前に置き換わります。お客様ごとにカルテへ書き換えた文章だけは、書いたとおりに表示されます。
      </p>
    </Card>
  );
}

function TermRow({ definition, stored }: { definition: TermDefinition; stored: string | undefined }) {
  const [field, setField] = useState({ stored, text: stored ?? '' });
  // A name stored elsewhere (reset, restore) replaces whatever the field shows.
  if (field.stored !== stored) setField({ stored, text: stored ?? '' });
  const text = field.stored === stored ? field.text : (stored ?? '');
  const setText = (next: string) => setField({ stored, text: next });
  const changed = stored !== undefined;
  const fieldId = `term-${definition.key}`;

  const leave = () => {
    if (text.trim() !== (stored ?? '')) settingsStore.getState().setLabelOverride(definition.key, text);
    else setText(stored ?? ''); // the stored name with blanks around it: show it as stored
  };

  return (
    <div className="flex items-center gap-3" data-term={definition.key}>
      <label htmlFor={fieldId} className="w-40 shrink-0">
        <span className={`block text-sm ${changed ? 'text-stone-400 line-through dark:text-stone-500' : 'font-bold'}`}>
          {definition.defaultLabel}
        </span>
        {definition.hint !== '' && <span className="block text-[11px] text-stone-500 dark:text-stone-400">{definition.hint}</span>}
      </label>
      <input
        id={fieldId}
        type="text"
        value={text}
        placeholder={`標準: ${definition.defaultLabel}`}
        onChange={(e) => setText(e.target.value)}
        onBlur={leave}
        className="min-w-0 flex-1 rounded-lg border border-stone-300 bg-white px-3 py-1.5 text-sm dark:border-stone-700 dark:bg-stone-900"
      />
      <span className="w-14 shrink-0">{changed && <Badge tone="amber">変更中</Badge>}</span>
    </div>
  );
}
