import { textVocabulary } from '../../core/core';
import type { ToneId } from '../../core/records';
import { Card } from '../shared/Card';
import { appraisalStore, useAppraisal } from '../../state/appraisalStore';
import { ChoiceCards, type Choice } from './ChoiceCards';

/** How each tone is introduced on the settings screen. */
const TONE_PRESENTATION: Record<ToneId, { description: string; sample: string }> = {
  standard: {
    description: 'です・ます調で前向き、比喩をまじえたバランスの良い標準文体。',
    sample: '「拠り所を外に求めるより、自分の腕一本で立つ覚悟を決めたときに最も輝きます。」',
  },
  assertive: {
    description: '言い切り型のプロ鑑定師口調。鑑定の重みと説得力を重視。',
    sample: '「覚悟を決めなさい——拠り所は外にはなく、自分の腕の中にあります。」',
  },
  gentle: {
    description: '読み手の気持ちに寄り添う、カウンセリング寄りの柔らかい文体。',
    sample: '「焦らなくて大丈夫、あなたは晩年に向かって強くなる星です。」',
  },
};

export function ToneCard() {
  const tone = useAppraisal((s) => s.tone);
  const choices: Choice<ToneId>[] = textVocabulary().tones.map((t) => ({
    id: t.id,
    label: t.label,
    ...TONE_PRESENTATION[t.id],
  }));
  return (
    <Card heading="鑑定文の文体">
      <ChoiceCards
        label="鑑定文の文体"
        choices={choices}
        current={tone}
        onChoose={(id) => appraisalStore().getState().setTone(id)}
      />
      <p className="mt-4 text-xs leading-relaxed text-stone-500 dark:text-stone-400">
        文体は鑑定書の画面表示とPDFの両方に即時反映されます。文体別の書き分けは
        鑑定文の全項目と総合診断の全モジュールに対応済みです
        （バイオリズム・重要人物・重大転機は、年数や点数などの事実部分は共通のまま
        助言の文だけが文体で変わります）。
        個別に書き換えた鑑定文（ユーザー辞書・カルテ）は文体設定より常に優先されます。
      </p>
    </Card>
  );
}
