// Fixed choices of the settings, declared once, in display order.

export { FORTUNE_MODULE_IDS, type FortuneModuleId } from '../core/moduleIds';
// Age display modes, compatibility layouts and tones are the core's tables
// (core.ts: ageDisplayModes(), relationModes(), toneIds(), textVocabulary()).
export type { AgeDisplayMode, RelationMode as AishoLayoutId, ToneId as Tone } from '../core/records';

export const PDF_THEMES = [
  { id: 'default', label: 'ラグジュアリー・ゴールド', swatch: '#b45309' },
  { id: 'mystic-purple', label: 'ミスティック・パープル', swatch: '#1e2a5e' },
  { id: 'romantic-pink', label: 'ロマンティック・ピンク', swatch: '#db2777' },
] as const;
export type PdfThemeId = (typeof PDF_THEMES)[number]['id'];

export const PRINT_PAGES = [
  { id: 'energy', label: 'エネルギー・行動領域', description: '数理法＋宇宙盤のページ', defaultOn: true },
  { id: 'zukai', label: '図解・家系', description: '相剋比和図＋十二親干法家系図のページ', defaultOn: true },
  { id: 'unsei', label: '運勢（大運・年運）', description: '大運の旬一覧＋直近12年の年運表', defaultOn: false },
  { id: 'hyakunen', label: '100年運表', description: '0〜100歳の年運一覧（2段組・初期OFF）', defaultOn: false },
  { id: 'koyomi', label: '暦カレンダー（当月）', description: '当月の日運カレンダー（初期OFF）', defaultOn: false },
  { id: 'konkyo', label: '算出の根拠', description: '三柱と中心星の算出手順の付録（初期OFF）', defaultOn: false },
] as const;
export type PrintPageId = (typeof PRINT_PAGES)[number]['id'];

export const PRINT_SECTIONS = [
  { id: 'honshitsu', label: '本質・性格' },
  { id: 'yosen', label: '人体星図（対人と社会の顔）' },
  { id: 'jusei-period', label: '人生三期の運勢エネルギー' },
  { id: 'tekishoku', label: '才能・適職' },
  { id: 'shugoshin', label: '守護神の活かし方' },
  { id: 'tenchusatsu', label: '宿命の天中殺' },
] as const;
export type PrintSectionId = (typeof PRINT_SECTIONS)[number]['id'];

export const CUSTOM_SECTION_TARGETS = [
  { id: 'kantei', label: '鑑定文' },
  { id: 'sogo', label: '総合診断' },
  { id: 'aisho', label: '相性診断' },
] as const;
export type CustomSectionTarget = (typeof CUSTOM_SECTION_TARGETS)[number]['id'];
