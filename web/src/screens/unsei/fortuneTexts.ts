// The short texts that label luck periods, months and days on the fortune
// tables. The figures themselves come from the core; these only name them.
import type { BranchLabel, Daiun, InteractionName, StrongestInteraction } from '../../core/records';

export const KAKE_LABELS: Record<Daiun['kake']['type'], string> = {
  kakeagari: 'カケ上がり',
  kakesagari: 'カケ下がり',
  none: '該当なし',
};

/** Badge per true flag, in display order. */
export const KAKE_FLAG_BADGES: readonly { flag: keyof Daiun['kake']['flags']; label: string }[] = [
  { flag: 'firstPeriodTenchusatsu', label: '初旬天中殺' },
  { flag: 'nichizaTenchusatsu', label: '日座天中殺' },
  { flag: 'taihankaiWithDay', label: '初旬⇔日柱 大半会' },
  { flag: 'ritchinWithDay', label: '初旬⇔日柱 律音' },
  { flag: 'natchinWithDay', label: '初旬⇔日柱 納音' },
];

/** Kinds drawn in rose on the interaction chips; every other kind is green. */
export const CLASHING_KINDS: ReadonlySet<InteractionName> = new Set(['天剋地冲', '対冲', '刑', '害', '破']);

type HeadlineKind = Exclude<InteractionName, '干合' | '方三位'>;

/** What a day's headline interaction means, by its kind and the chart pillar it meets. */
export const DAILY_SENTENCES: Record<HeadlineKind, Record<BranchLabel, string>> = {
  天剋地冲: {
    年支: '天地とも激突する大変動が仕事・対外面を直撃。重要な契約や決断は持ち越し、環境の変化には抗わず身軽に構えるのが吉。',
    月支: '天地とも激突する大変動が住まい・家族の足場を直撃。家や身内の大きな決め事は避け、変化が来ても慌てず受け流して。',
    日支: '天地とも激突する大変動が自分自身・パートナーを直撃。心身が揺さぶられやすい日。大事な話し合いは避け、休息を最優先に。',
  },
  対冲: {
    年支: '正面衝突の暗示が仕事面に。方針の対立や取引の白紙化が起きやすい日。即断せず一歩引いて。手放すものの整理には好機。',
    月支: '正面衝突の暗示が家庭・足場に。身内や住環境で意見がぶつかりやすい日。距離を取って冷静に。片付け・整理には向きます。',
    日支: '正面衝突の暗示が自分・パートナーに。気持ちがすれ違いやすい日。結論を急がず、ひと晩置く勇気が節目を好転させます。',
  },
  刑: {
    年支: '摩擦の気が仕事・対外面に。職場や取引先との神経戦になりやすい日。言葉を丁寧に、確認と根回しに徹すると吉。',
    月支: '摩擦の気が家庭・足場に。身内ほど遠慮が消えてぶつかりやすい日。家族への言葉遣いに一呼吸置くだけで難を逃れます。',
    日支: '摩擦の気が自分・パートナーに。神経が尖り、いちばん近い人と衝突しやすい日。疲れを溜めず、早めの休息を。',
  },
  害: {
    年支: 'すれ違いの気が仕事面に。善意の段取りが空回りしやすい日。動く前のひと言確認が、対外面の行き違いを防ぎます。',
    月支: 'すれ違いの気が家庭・足場に。良かれのお節介が裏目に出やすい日。家族の意向を先に聞いてから動くと安心です。',
    日支: 'すれ違いの気が自分・パートナーに。思いやりが伝わりにくい日。相手のペースを尊重し、確認してから動いて。',
  },
  破: {
    年支: '崩れの気が仕事面に。商談の流れや段取りが土壇場で変わりやすい日。予備案を持ち、約束は書面に残すと吉。',
    月支: '崩れの気が家庭・足場に。家の予定やリズムが乱れやすい日。余裕を持たせた計画と、崩れたら組み直す柔軟さを。',
    日支: '崩れの気が自分・パートナーに。ふたりの予定が流れやすい日。変更を見込んでゆるめに構え、再調整は丁寧に。',
  },
  大半会: {
    年支: '最上級の追い風が仕事面に。重要な商談・プレゼン・大きな意思決定に最良の日。思いきって勝負を。',
    月支: '最上級の追い風が家庭・足場に。家族の大事な相談や住まいの決断がまとまりやすい日。話し合いの好機です。',
    日支: '最上級の追い風が自分・パートナーに。心が深く通じ合う日。大切な人との時間や、自分の決断に最適です。',
  },
  三合会局: {
    年支: '収穫の気が仕事面に。契約・発信・対外的な約束がスムーズにまとまる日。攻めの行動が実ります。',
    月支: '収穫の気が家庭・足場に。家のことが順調に運ぶ日。家族との約束事や住まいの手続きに向きます。',
    日支: '収穫の気が自分・パートナーに。ふたりの物事がまとまりやすい日。約束や記念日の計画に最適です。',
  },
  支合: {
    年支: '縁結びの気が仕事面に。人脈づくり・顔合わせ・関係修復が進む日。対外的なご縁を深める用事を。',
    月支: '縁結びの気が家庭・足場に。家族との和合が進む日。団らんや親孝行、ご近所づきあいが吉です。',
    日支: '縁結びの気が自分・パートナーに。距離が縮まる和合の日。大切な人との対話や逢瀬に向きます。',
  },
  半会: {
    年支: '小さな追い風が仕事面に。共同作業や相談ごとが噛み合う日。チームでの取り組みを進めて吉。',
    月支: '小さな追い風が家庭・足場に。家の用事が流れよく片付く日。家族との協力ごとに向きます。',
    日支: '小さな追い風が自分・パートナーに。気持ちが噛み合う日。ふたりの相談ごとを進めるのに好適です。',
  },
  律音: {
    年支: '原点回帰の気が仕事面に。事業や働き方の原点を見つめ直す日。学び直しやリスタートの仕込みに最適。',
    月支: '原点回帰の気が家庭・足場に。家や家族のルーツに触れる日。実家への連絡や思い出の整理が心を整えます。',
    日支: '原点回帰の気が自分自身に。自分のスタート地点を思い出す日。初心の棚卸しと再出発の計画に向きます。',
  },
  納音: {
    年支: '沈潜の気が仕事面に。表立った勝負より、資料整理や振り返りが実る日。仕込みと充電に徹して吉。',
    月支: '沈潜の気が家庭・足場に。家で静かに過ごすのが吉の日。片付けや家計の見直しが運を整えます。',
    日支: '沈潜の気が自分自身に。内省の日。ひとりの静かな時間が、心の深いところを充電してくれます。',
  },
};

/** A day without a headline interaction, by the element of its stem. */
export const CALM_DAY_SENTENCES: Record<'木' | '火' | '土' | '金' | '水', string> = {
  木: '大きな波のない平穏な日。木の気が巡る日は、学びや企画の種まき、人を育てる用事と好相性です。',
  火: '大きな波のない平穏な日。火の気が巡る日は、発信・交流・表現ごとに小さな追い風が吹きます。',
  土: '大きな波のない平穏な日。土の気が巡る日は、暮らしを整える・信頼を育てる地道な用事が実ります。',
  金: '大きな波のない平穏な日。金の気が巡る日は、仕上げ・決断・整理整頓など「締める」用事に向きます。',
  水: '大きな波のない平穏な日。水の気が巡る日は、調べ物や考え事、情報の整理が捗ります。',
};

export const CALM_MONTH_SENTENCE = '宿命三柱との大きな位相法はなく、穏やかな一ヶ月です。';

/** The 日運 sentence: the headline's kind and its meaning, or the calm-day sentence of the stem's element. */
export function dailySentence(
  headline: Pick<StrongestInteraction, 'name' | 'against'> | null,
  stemElement: keyof typeof CALM_DAY_SENTENCES,
): string {
  if (headline !== null) {
    const byPillar = DAILY_SENTENCES[headline.name as HeadlineKind] as Record<BranchLabel, string> | undefined;
    if (byPillar) return `${headline.name}：${byPillar[headline.against]}`;
  }
  return CALM_DAY_SENTENCES[stemElement];
}
