import { useEffect, useMemo, useState } from 'react';
import { kanshiLabel, stemGlyph } from '../../core/core';
import type { ChartInput, CompatibilityResult, Meishiki } from '../../core/records';
import { settingsStore, useSettings } from '../../records/settingsStore';
import { useAppraisal } from '../../state/appraisalStore';
import { tabStore } from '../../state/tabStore';
import { Card } from '../shared/Card';
import type { ChartTabProps } from '../../state/tabStore';
import { AishoBoard, BOTH_COLOUR, PERSON1_COLOUR, PERSON2_COLOUR } from './AishoBoard';
import { AishoCorners } from './AishoCorners';
import {
  blockKey,
  blockText,
  computePair,
  defaultTexts,
  matchGroups,
  type BlockId,
  type PrintoutTexts,
} from './aishoModel';
import { AISHO_LAYOUTS, RELATIONSHIP_TYPE_NAMES, layoutOf, type AishoLayout } from './layouts';
import { keepPartner, keptPartner } from './keptPartner';
import { PartnerForm } from './PartnerForm';
import { printAishoReport, takeKeptPrintout } from './printAisho';
import { TextBlock } from './TextBlock';
import { GroupAishoView } from './group/GroupAishoView';

/** The appraised person against a partner: boards, day stems, branch interactions and their texts. */
export function AishoTab({ bundle }: ChartTabProps) {
  const [kept] = useState(takeKeptPrintout);
  const [partner, showPartner] = useState<ChartInput>(
    () => tabStore.getState().pendingPartner ?? kept?.partner ?? keptPartner(),
  );
  const setPartner = (next: ChartInput) => {
    keepPartner(next);
    showPartner(next);
  };
  const [rewrites, setRewrites] = useState<PrintoutTexts>(() => kept?.customTexts ?? {});
  // A partner sent from the register lands in the form, now or while the tab is open.
  useEffect(() => {
    const { pendingPartner, clearPendingPartner } = tabStore.getState();
    if (pendingPartner !== null) keepPartner(pendingPartner);
    clearPendingPartner();
    return tabStore.subscribe(({ pendingPartner: sent, clearPendingPartner: clear }) => {
      if (sent === null) return;
      keepPartner(sent);
      showPartner(sent);
      clear();
    });
  }, []);

  const layout = layoutOf(useSettings((s) => s.aishoLayoutId));
  const overrides = useAppraisal((s) => s.textOverrides);
  const self = bundle.meishiki;
  const answer = useMemo(
    () => computePair(self, partner, overrides, layout.relationMode),
    [self, partner, overrides, layout.relationMode],
  );

  const blocks = {
    text: (block: BlockId, fallback: string) => blockText(rewrites, layout.relationMode, block, fallback),
    rewritten: (block: BlockId) => Object.hasOwn(rewrites, blockKey(layout.relationMode, block)),
    save: (block: BlockId, text: string) =>
      setRewrites((r) => ({ ...r, [blockKey(layout.relationMode, block)]: text })),
    reset: (block: BlockId) =>
      setRewrites((r) => {
        const { [blockKey(layout.relationMode, block)]: _dropped, ...rest } = r;
        return rest;
      }),
  };

  return (
    <>
      <Card heading="宇宙盤 相性診断（2人の行動領域の重なり）">
        <div className="mb-3 flex flex-wrap items-center justify-between gap-3">
          <h3 className="font-bold">お相手の情報</h3>
          {answer.ok && (
            <div className="flex flex-wrap items-center gap-2">
              <LayoutSwitch current={layout} />
              <button
                type="button"
                onClick={() =>
                  printAishoReport(
                    {
                      selfMeishiki: self,
                      partnerMeishiki: answer.partner,
                      total: answer.total,
                      customTexts: rewrites,
                      layoutId: layout.id,
                    },
                    partner,
                    layout,
                  )
                }
                className="rounded-lg bg-indigo-600 px-3 py-1.5 text-xs font-bold text-white hover:bg-indigo-500"
              >
                ✦ 相性鑑定書をPDF出力
              </button>
            </div>
          )}
        </div>
        <PartnerForm partner={partner} onChange={setPartner} />
        {!answer.ok ? (
          <p
            role="alert"
            className="mt-4 rounded-lg bg-rose-50 px-3 py-2 text-sm text-rose-700 ring-1 ring-rose-200 dark:bg-rose-950 dark:text-rose-300 dark:ring-rose-900"
          >
            {answer.error}
          </p>
        ) : (
          <PairResults self={self} partner={answer.partner} total={answer.total} blocks={blocks} />
        )}
      </Card>
      <AishoCorners />
      <GroupAishoView />
    </>
  );
}

function LayoutSwitch({ current }: { current: AishoLayout }) {
  return (
    <div
      role="radiogroup"
      aria-label="相性鑑定書のレイアウト"
      className="flex gap-1 rounded-lg bg-stone-100 p-1 dark:bg-stone-900"
    >
      {AISHO_LAYOUTS.map((l) => (
        <button
          key={l.id}
          type="button"
          role="radio"
          aria-checked={l.id === current.id}
          title={l.docTitle}
          onClick={() => settingsStore.getState().setAishoLayoutId(l.id)}
          className={`rounded-md px-2.5 py-1 text-xs font-bold ${
            l.id === current.id
              ? 'bg-white text-indigo-700 shadow-sm dark:bg-stone-800 dark:text-indigo-300'
              : 'text-stone-600 dark:text-stone-300'
          }`}
        >
          {`${l.icon} ${l.label}`}
        </button>
      ))}
    </div>
  );
}

interface Blocks {
  text(block: BlockId, fallback: string): string;
  rewritten(block: BlockId): boolean;
  save(block: BlockId, text: string): void;
  reset(block: BlockId): void;
}

function Block({
  id,
  title,
  fallback,
  blocks,
}: {
  id: BlockId;
  title: string;
  fallback: string;
  blocks: Blocks;
}) {
  return (
    <TextBlock
      title={title}
      text={blocks.text(id, fallback)}
      rewritten={blocks.rewritten(id)}
      onSave={(text) => blocks.save(id, text)}
      onReset={() => blocks.reset(id)}
    />
  );
}

const fixed = (n: number, digits: number) => n.toFixed(digits);

function PairResults({
  self,
  partner,
  total,
  blocks,
}: {
  self: Meishiki;
  partner: Meishiki;
  total: CompatibilityResult;
  blocks: Blocks;
}) {
  const { uchuban, nikkanRelation, ihouhoMatches } = total.aisho;
  const defaults = defaultTexts(total);
  const percent = uchuban.overlapRatio * 100;
  const names: [string, string] = [self.input.name.trim() || '本人', partner.input.name.trim() || 'お相手'];
  return (
    <div className="mt-5 space-y-5">
      <div className="flex flex-wrap justify-center gap-4 text-xs font-bold">
        <span style={{ color: PERSON1_COLOUR }}>{`本人（日柱 ${kanshiLabel(self.insen.pillars.day)}）`}</span>
        <span
          style={{ color: PERSON2_COLOUR }}
        >{`お相手（日柱 ${kanshiLabel(partner.insen.pillars.day)}）`}</span>
        <span className="flex items-center gap-1" style={{ color: BOTH_COLOUR }}>
          <span
            className="inline-block h-3 w-5 rounded-sm border-2 border-dashed"
            style={{ borderColor: BOTH_COLOUR }}
          />
          共有領域
        </span>
      </div>
      <div className="grid items-center gap-5 md:grid-cols-2">
        <AishoBoard
          overlap={uchuban}
          self={self}
          partner={partner}
          labels={names}
          className="mx-auto w-full max-w-[22rem] text-stone-700 dark:text-stone-300"
        />
        <div className="space-y-3 rounded-xl bg-stone-50 p-4 dark:bg-stone-900" data-testid="overlap-panel">
          <div className="flex items-baseline justify-between gap-2">
            <span className="text-xs font-bold text-stone-500">行動領域の重複度</span>
            <span
              className="rounded-full bg-violet-100 px-2 py-0.5 text-xs font-bold text-violet-700 dark:bg-violet-950 dark:text-violet-300"
              data-testid="relationship-type"
            >
              {RELATIONSHIP_TYPE_NAMES[uchuban.relationshipType]}
            </span>
          </div>
          <p
            className="font-serif text-3xl font-bold"
            data-testid="overlap-percent"
          >{`${fixed(percent, 1)}%`}</p>
          <div className="h-2 overflow-hidden rounded-full bg-stone-200 dark:bg-stone-800">
            <div
              className="h-full rounded-full"
              style={{ width: `${Math.min(100, percent)}%`, backgroundColor: BOTH_COLOUR }}
            />
          </div>
          <dl className="grid grid-cols-3 gap-2 text-center text-xs">
            {[
              ['本人の面積', uchuban.person1Area],
              ['共通面積', uchuban.overlapArea],
              ['お相手の面積', uchuban.person2Area],
            ].map(([label, value]) => (
              <div key={label as string}>
                <dt className="text-stone-500">{label}</dt>
                <dd className="font-bold" data-testid={`area-${label as string}`}>
                  {fixed(value as number, 3)}
                </dd>
              </div>
            ))}
          </dl>
          <Block id="uchuban" title="関係性タイプ" fallback={defaults.uchuban} blocks={blocks} />
        </div>
      </div>
      <section className="rounded-xl ring-1 ring-stone-200 p-4 dark:ring-stone-800">
        <h3 className="mb-3 text-xs font-bold tracking-[0.2em] text-stone-500">精神と現実の相性カルテ</h3>
        <h4 className="text-sm font-bold">精神の波長（日干同士）</h4>
        <div className="my-2 flex flex-wrap items-center gap-2">
          <span
            className="font-serif text-2xl"
            data-testid="day-stems"
          >{`${stemGlyph(self.insen.pillars.day.kan)}×${stemGlyph(partner.insen.pillars.day.kan)}`}</span>
          <span className="rounded-full bg-indigo-100 px-2 py-0.5 text-xs font-bold text-indigo-700 dark:bg-indigo-950 dark:text-indigo-300">
            {nikkanRelation.label}
          </span>
          <span className="text-xs text-stone-500" data-testid="nikkan-detail">
            {nikkanRelation.detail}
          </span>
        </div>
        <Block id="nikkan" title="精神の波長" fallback={defaults.nikkan} blocks={blocks} />
        <h4 className="mt-5 text-sm font-bold">現実の結びつき（地支の位相法）</h4>
        {ihouhoMatches.length === 0 ? (
          <p className="mt-2 text-sm text-stone-600 dark:text-stone-300">
            地支の衝突・摩擦：なし（平穏な結びつき）
          </p>
        ) : (
          <ul className="mt-2 space-y-3">
            {matchGroups(ihouhoMatches).map((g) => (
              <li
                key={g.name}
                data-testid="match-group"
                className="rounded-lg bg-stone-50 p-3 dark:bg-stone-900"
              >
                <div className="mb-2 flex flex-wrap items-center gap-2">
                  <span
                    className={`text-sm font-bold ${g.type === 'gohou' ? 'text-emerald-700 dark:text-emerald-400' : 'text-rose-700 dark:text-rose-400'}`}
                  >
                    {`${g.type === 'gohou' ? '✦' : '⚠'} ${g.name}`}
                  </span>
                  {g.combinations.map((c, i) => (
                    <span
                      key={i}
                      className="rounded bg-stone-200 px-1.5 py-0.5 text-[11px] dark:bg-stone-800"
                    >
                      {c}
                    </span>
                  ))}
                </div>
                <Block
                  id={`ihouho_${g.name}`}
                  title={g.name}
                  fallback={defaults[`ihouho_${g.name}`] ?? ''}
                  blocks={blocks}
                />
              </li>
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}
