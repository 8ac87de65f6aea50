// The ten tabs of the appraisal screen, in the order of the tab store's ids:
// id, label and what the tab shows. Chart tabs receive the current bundle and show the input
// placeholder instead when there is none; the register and settings always show.
import type { ComponentType } from 'react';
import { AishoTab } from '../aisho/AishoTab';
import { GraphTab } from '../graph/GraphTab';
import { KakeiTab } from '../kakei/KakeiTab';
import { KoyomiTab } from '../koyomi/KoyomiTab';
import { MeiboTab } from '../meibo/MeiboTab';
import { MeishikiTab } from '../meishiki/MeishikiTab';
import { SettingsTab } from '../settings/SettingsTab';
import { UchubanTab } from '../uchuban/UchubanTab';
import { UnseiTab } from '../unsei/UnseiTab';
import { ZukaiTab } from '../zukai/ZukaiTab';
import type { ChartTabProps, TAB_IDS, TabId } from '../../state/tabStore';

type TabEntry =
  | { id: TabId; label: string; needsChart: true; Content: ComponentType<ChartTabProps> }
  | { id: TabId; label: string; needsChart: false; Content: ComponentType };

export const TABS = [
  { id: 'meishiki', label: '命式', needsChart: true, Content: MeishikiTab },
  { id: 'unsei', label: '運勢', needsChart: true, Content: UnseiTab },
  { id: 'uchuban', label: '宇宙盤', needsChart: true, Content: UchubanTab },
  { id: 'zukai', label: '図解', needsChart: true, Content: ZukaiTab },
  { id: 'graph', label: 'グラフ', needsChart: true, Content: GraphTab },
  { id: 'aisho', label: '相性診断', needsChart: true, Content: AishoTab },
  { id: 'koyomi', label: '暦', needsChart: true, Content: KoyomiTab },
  { id: 'kakei', label: '家系', needsChart: true, Content: KakeiTab },
  { id: 'meibo', label: '名簿', needsChart: false, Content: MeiboTab },
  { id: 'settings', label: '設定', needsChart: false, Content: SettingsTab },
] as const satisfies readonly TabEntry[];

// Every id of the tab store, once and in its order: a missing, extra or moved
// tab fails to compile.
type IdsOf<T extends readonly { id: TabId }[]> = { readonly [K in keyof T]: T[K]['id'] };
type Same<A, B> = [A] extends [B] ? ([B] extends [A] ? true : false) : false;
export type TabTableMatchesIds = Assert<Same<IdsOf<typeof TABS>, typeof TAB_IDS>>;
type Assert<T extends true> = T;
