// The three compatibility report layouts and the names of the overlap types.
import type { BoardOverlap, RelationMode } from '../../core/records';
import type { AishoLayoutId } from '../../records/settingsTables';

export interface AishoLayout {
  id: AishoLayoutId;
  relationMode: RelationMode;
  label: string;
  icon: string;
  docTitle: string;
  subtitle: string;
  selfLabel: string;
  partnerLabel: string;
  sections: { uchuban: string; nikkan: string; ihouho: string };
  /** Closing lines of the report, first to last. */
  closing: readonly string[];
  paper: string;
  /** Accent colour of headings, badges and rules. */
  accent: string;
  /** Translucent panels over the tiled background; undefined on plain paper. */
  panelOpacity?: number;
}

export const AISHO_LAYOUTS: readonly AishoLayout[] = [
  {
    id: 'normal',
    relationMode: 'normal',
    label: 'ノーマル',
    icon: '✦',
    docTitle: '算命学 相性診断鑑定書',
    subtitle: '陰占・宇宙盤・位相法による総合相性解析',
    selfLabel: '本人',
    partnerLabel: 'お相手',
    sections: {
      uchuban: '行動領域・宇宙盤解析',
      nikkan: '精神の波長（日干同士）',
      ihouho: '現実の結びつき（地支の位相法）',
    },
    closing: [],
    paper: '#fdfbf7',
    accent: '#b45309',
  },
  {
    id: 'romance',
    relationMode: 'romance',
    label: '恋愛',
    icon: '♥',
    docTitle: 'ふたりの恋愛相性鑑定書',
    subtitle: 'めぐり合わせた縁のかたちを、宿命から読み解く',
    selfLabel: 'あなた',
    partnerLabel: 'お相手',
    sections: {
      uchuban: 'ふたりの世界の重なり（宇宙盤）',
      nikkan: '心の波長（日干同士の引き合い）',
      ihouho: '絆のかたち（地支が結ぶ縁）',
    },
    closing: [
      '相性は「合う・合わない」の判定ではなく、ふたりの縁の活かし方の設計図です。',
      'この鑑定書が、おふたりの関係を育てる小さな道しるべになりますように。',
    ],
    paper: '#fce7ee',
    accent: '#e11d48',
    panelOpacity: 0.55,
  },
  {
    id: 'friendship',
    relationMode: 'friendship',
    label: '友情',
    icon: '❖',
    docTitle: '友情相性鑑定書',
    subtitle: 'ふたりの気の合い方と、支え合いのかたち',
    selfLabel: 'あなた',
    partnerLabel: 'お相手',
    sections: {
      uchuban: 'ふたりの行動フィールド（宇宙盤）',
      nikkan: '気の合い方（心の波長）',
      ihouho: '関係の土台（地支が結ぶ縁）',
    },
    closing: [
      '友情は宿命の違いを面白がれる関係です。重なりは共感に、違いは学びに——この鑑定書がふたりの付き合い方のヒントになりますように。',
    ],
    paper: '#fdeedd',
    accent: '#ea580c',
    panelOpacity: 0.65,
  },
];

/** The layout of a settings id; an unknown id counts as "normal". */
export function layoutOf(id: string): AishoLayout {
  return AISHO_LAYOUTS.find((l) => l.id === id) ?? AISHO_LAYOUTS[0]!;
}

export const RELATIONSHIP_TYPE_NAMES: Record<BoardOverlap['relationshipType'], string> = {
  focused: '集中型',
  balanced: '調和型',
  spread: '拡張型',
  none: '独立型',
};
