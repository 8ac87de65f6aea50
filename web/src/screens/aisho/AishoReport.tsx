import { useLayoutEffect, type CSSProperties, type ReactNode } from 'react';
import { stemGlyph } from '../../core/core';
import { todayInJapan } from '../../platform/clock';
import { enabledSections, useSettings } from '../../records/settingsStore';
import { FlowParagraph } from '../../report/FlowBlocks';
import { AishoBoard } from './AishoBoard';
import { cornerParagraphs } from '../shared/texts/cornerParagraphs';
import { blockText, defaultTexts, matchGroups, paragraphsOf, type BlockId } from './aishoModel';
import { RELATIONSHIP_TYPE_NAMES, layoutOf, type AishoLayout } from './layouts';
import { leaveAishoReport, type AishoPrintPayload } from './printAisho';
import { REPORT_TILES } from './tiles';
import './aishoReport.css';

/** Beyond this many characters of text the first custom section starts on a new page. */
const LONG_TEXT_CHARS = 3600;

/** The compatibility report alone on the page, under a bar that is never printed. */
export function AishoReportView({ payload }: { payload: AishoPrintPayload }) {
  const paper = layoutOf(payload.layoutId).paper;
  // The screen behind it was scrolled down to the compatibility tab: show the report from its top.
  useLayoutEffect(() => window.scrollTo(0, 0), []);
  return (
    <div className="aisho-report-page">
      <style>{`@page { size: A4 portrait; margin: 0; } @media print { html, body { background: ${paper} !important; } }`}</style>
      <div className="aisho-bar">
        <button type="button" onClick={() => void leaveAishoReport(payload)} className="rounded-lg bg-indigo-600 px-4 py-2 text-sm font-bold text-white hover:bg-indigo-500">
          ← 鑑定画面に戻る
        </button>
        <p className="text-xs text-stone-600 dark:text-stone-300">
          印刷ダイアログで「PDFとして保存」まで完了してから戻ってください（下に表示されているのが出力される内容です）。
          もう一度出力するには <kbd className="rounded bg-stone-200 px-1 dark:bg-stone-700">Ctrl+P</kbd> でも印刷できます。
        </p>
      </div>
      <AishoReport payload={payload} />
    </div>
  );
}

export function AishoReport({ payload }: { payload: AishoPrintPayload }) {
  const layout = layoutOf(payload.layoutId);
  const corners = enabledSections(useSettings((s) => s), 'aisho');
  const { selfMeishiki: self, partnerMeishiki: partner, total } = payload;
  const { uchuban, nikkanRelation, ihouhoMatches } = total.aisho;
  const defaults = defaultTexts(total);
  const text = (block: BlockId) => blockText(payload.customTexts, layout.relationMode, block, defaults[block] ?? '');
  const groups = matchGroups(ihouhoMatches);
  const textLength = [text('uchuban'), text('nikkan'), ...groups.map((g) => text(`ihouho_${g.name}`))].join('').length;
  const today = todayInJapan();
  const tile = REPORT_TILES[layout.id];
  const style = {
    '--paper': layout.paper,
    '--accent': layout.accent,
    '--panel': layout.panelOpacity === undefined ? 'transparent' : `rgba(255, 255, 255, ${layout.panelOpacity})`,
    backgroundImage: tile,
  } as CSSProperties;
  // As on the appraisal report: "―" stands for a name not given, without an honorific.
  const name = (n: string) => (n.trim() === '' ? '―' : `${n} 様`);
  const heading = (title: string) => <Heading layout={layout} title={title} />;

  const parts: PartProps[] = [
    {
      id: 'uchuban',
      keep: true,
      lead: (
        <>
          {heading(layout.sections.uchuban)}
          <div className="aisho-slice aisho-panel-start">
            <AishoBoard overlap={uchuban} self={self} partner={partner} labels={[layout.selfLabel, layout.partnerLabel]} className="aisho-board" />
            <div className="aisho-figures">
              <Figure label="行動領域の重複度" value={`${(uchuban.overlapRatio * 100).toFixed(1)}%`} note={RELATIONSHIP_TYPE_NAMES[uchuban.relationshipType]} />
              <Figure label="共通エリア面積" value={uchuban.overlapArea.toFixed(2)} />
              <Figure
                label={`面積比（${layout.selfLabel}：${layout.partnerLabel}）`}
                value={`${uchuban.person1Area.toFixed(1)} : ${uchuban.person2Area.toFixed(1)}`}
              />
            </div>
          </div>
        </>
      ),
      paragraphs: paragraphsOf(text('uchuban')),
      panelEnds: true,
    },
    {
      id: 'nikkan',
      keep: true,
      lead: (
        <>
          {heading(layout.sections.nikkan)}
          <div className="aisho-slice aisho-panel-start">
            <p className="aisho-stems">
              {`${stemGlyph(self.insen.pillars.day.kan)}×${stemGlyph(partner.insen.pillars.day.kan)}`}
              <span className="aisho-badge">{nikkanRelation.label}</span>
            </p>
          </div>
        </>
      ),
      paragraphs: paragraphsOf(text('nikkan')),
      panelEnds: true,
    },
    // The interaction heading opens its first group; each group is kept whole.
    ...groups.map((g, i) => ({
      id: `ihouho_${g.name}`,
      keep: true,
      lead: (
        <>
          {i === 0 && heading(layout.sections.ihouho)}
          <div className={i === 0 ? 'aisho-slice aisho-panel-start' : 'aisho-slice'}>
            <h3 className="aisho-group-title">{`${g.type === 'gohou' ? '✦' : '⚠'} ${g.name}（${g.combinations.join(' ／ ')}）`}</h3>
          </div>
        </>
      ),
      paragraphs: paragraphsOf(text(`ihouho_${g.name}`)),
      panelEnds: i === groups.length - 1,
    })),
    ...corners.map((c, i) => ({
      id: `corner-${c.id}`,
      newPage: i === 0 && textLength > LONG_TEXT_CHARS,
      lead: (
        <>
          {heading(c.title)}
          <div className="aisho-slice aisho-panel-start" />
        </>
      ),
      paragraphs: cornerParagraphs(c.content),
      panelEnds: true,
    })),
  ];

  const footer = (
    <footer className="aisho-footer">
      <div className="aisho-backing">
        {layout.closing.map((line, i) => (
          <p key={i} className="aisho-closing">
            {i === 0 ? `${layout.icon} ${line}` : line}
          </p>
        ))}
        <Ornament />
        <p className="aisho-generated">本鑑定書は HOSHIDO により自動生成されました</p>
      </div>
    </footer>
  );

  return (
    <article className={`aisho-report ${tile ? 'aisho-tiled' : ''}`} style={style} data-layout={layout.id}>
      <header className="aisho-header">
        <div className="aisho-backing">
          <p className="aisho-brand">HOSHIDO</p>
          <h1 className="aisho-title">{`${layout.icon} ${layout.docTitle} ${layout.icon}`}</h1>
          <p className="aisho-subtitle">{layout.subtitle}</p>
          <p className="aisho-people">
            {`${layout.selfLabel}：${name(self.input.name)} ｜ ${layout.partnerLabel}：${name(partner.input.name)} ｜ 鑑定日：${today.year}年${today.month}月${today.day}日`}
          </p>
          <Ornament />
        </div>
      </header>
      {parts.map((part, i) => (
        // The footer ends the last part, so it never stands alone on a sheet.
        <Part key={part.id} part={part} trailer={i === parts.length - 1 ? footer : undefined} />
      ))}
    </article>
  );
}

/** Paragraphs of this report are measured and printed as line groups under this key. */
const PARAGRAPH_DENSITY = 'aisho';

interface PartProps {
  id: string;
  lead: ReactNode;
  paragraphs: readonly string[];
  /** Closes the panel the lead opened (a part may continue the panel of the one before). */
  panelEnds: boolean;
  /** Moved to the next sheet whole when it fits on one. */
  keep?: boolean;
  newPage?: boolean;
}

/**
 * A titled part as blocks that the printer moves whole to the next sheet:
 * the lead opens the first, the panel's end (and the report's footer) closes
 * the last.
 */
function Part({ part, trailer }: { part: PartProps; trailer?: ReactNode }) {
  const { lead, paragraphs, panelEnds, keep = false, newPage = false } = part;
  const closing = (
    <>
      {panelEnds && <div className="aisho-slice aisho-panel-end" />}
      {trailer}
    </>
  );
  return (
    <div className={`aisho-part${keep ? ' aisho-keep' : ''}${newPage ? ' aisho-new-page' : ''}`}>
      {paragraphs.length === 0 ? (
        <div className="report-block report-block-titled">
          {lead}
          {closing}
        </div>
      ) : (
        paragraphs.map((p, i) => (
          <FlowParagraph
            key={i}
            text={p}
            density={PARAGRAPH_DENSITY}
            look="aisho-paragraph aisho-slice"
            lead={i === 0 ? lead : undefined}
            trailer={i === paragraphs.length - 1 ? closing : undefined}
          />
        ))
      )}
    </div>
  );
}

function Ornament() {
  return (
    <div className="aisho-ornament" aria-hidden="true">
      <span />✧<span />
    </div>
  );
}

function Heading({ layout, title }: { layout: AishoLayout; title: string }) {
  return (
    <h2 className="aisho-heading">
      <span className="aisho-backing aisho-heading-line">
        <span className="aisho-hairline" />
        {`${layout.icon} ${title} ${layout.icon}`}
        <span className="aisho-hairline" />
      </span>
    </h2>
  );
}

function Figure({ label, value, note }: { label: string; value: string; note?: string }) {
  return (
    <div className="aisho-figure">
      <p className="aisho-figure-label">{label}</p>
      <p className="aisho-figure-value">{value}</p>
      {note !== undefined && <p className="aisho-figure-note">{note}</p>}
    </div>
  );
}
