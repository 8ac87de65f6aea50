import type { CSSProperties, ReactNode } from 'react';
import { stemGlyph } from '../../core/core';
import { todayInJapan } from '../../platform/clock';
import { enabledSections, useSettings } from '../../records/settingsStore';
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
  return (
    <div className="aisho-report-page">
      <style>{`@page { size: A4 portrait; margin: 0; } @media print { html, body { background: ${paper} !important; } }`}</style>
      <div className="aisho-bar">
        <button type="button" onClick={() => leaveAishoReport(payload)} className="rounded-lg bg-indigo-600 px-4 py-2 text-sm font-bold text-white hover:bg-indigo-500">
          ← 鑑定画面に戻る
        </button>
        <p className="text-xs text-stone-600 dark:text-stone-300">
          印刷ダイアログで「PDFとして保存」まで完了してから戻ってください（下に表示されているのが出力される内容です）。
          もう一度出力するには <kbd className="rounded bg-stone-200 px-1 dark:bg-stone-700">⌘P</kbd> でも印刷できます。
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

  return (
    <article className={`aisho-report ${tile ? 'aisho-tiled' : ''}`} style={style} data-layout={layout.id}>
      <header className="aisho-header aisho-keep">
        <p className="aisho-brand">HOSHIDO</p>
        <h1 className="aisho-title">{`${layout.icon} ${layout.docTitle} ${layout.icon}`}</h1>
        <p className="aisho-subtitle">{layout.subtitle}</p>
        <p className="aisho-people">
          {`${layout.selfLabel}：${name(self.input.name)} ｜ ${layout.partnerLabel}：${name(partner.input.name)} ｜ 鑑定日：${today.year}年${today.month}月${today.day}日`}
        </p>
        <Ornament />
      </header>

      <Section layout={layout} title={layout.sections.uchuban} keep>
        <AishoBoard overlap={uchuban} self={self} partner={partner} labels={[layout.selfLabel, layout.partnerLabel]} className="aisho-board" />
        <div className="aisho-figures">
          <Figure label="行動領域の重複度" value={`${(uchuban.overlapRatio * 100).toFixed(1)}%`} note={RELATIONSHIP_TYPE_NAMES[uchuban.relationshipType]} />
          <Figure label="共通エリア面積" value={uchuban.overlapArea.toFixed(2)} />
          <Figure
            label={`面積比（${layout.selfLabel}：${layout.partnerLabel}）`}
            value={`${uchuban.person1Area.toFixed(1)} : ${uchuban.person2Area.toFixed(1)}`}
          />
        </div>
        <Paragraphs text={text('uchuban')} />
      </Section>

      <Section layout={layout} title={layout.sections.nikkan} keep>
        <p className="aisho-stems">
          {`${stemGlyph(self.insen.pillars.day.kan)}×${stemGlyph(partner.insen.pillars.day.kan)}`}
          <span className="aisho-badge">{nikkanRelation.label}</span>
        </p>
        <Paragraphs text={text('nikkan')} />
      </Section>

      {groups.length > 0 && (
        <Section layout={layout} title={layout.sections.ihouho}>
          {groups.map((g) => (
            <div key={g.name} className="aisho-group aisho-keep">
              <h3 className="aisho-group-title">{`${g.type === 'gohou' ? '✦' : '⚠'} ${g.name}（${g.combinations.join(' ／ ')}）`}</h3>
              <Paragraphs text={text(`ihouho_${g.name}`)} />
            </div>
          ))}
        </Section>
      )}

      {corners.map((c, i) => (
        <Section key={c.id} layout={layout} title={c.title} breakBefore={i === 0 && textLength > LONG_TEXT_CHARS}>
          {cornerParagraphs(c.content).map((p, n) => (
            <p key={n} className="aisho-paragraph">
              {p}
            </p>
          ))}
        </Section>
      ))}

      <footer className="aisho-footer">
        {layout.closing.map((line, i) => (
          <p key={i} className="aisho-closing">
            {i === 0 ? `${layout.icon} ${line}` : line}
          </p>
        ))}
        <Ornament />
        <p className="aisho-generated">本鑑定書は HOSHIDO により自動生成されました</p>
      </footer>
    </article>
  );
}

function Ornament() {
  return (
    <div className="aisho-ornament" aria-hidden="true">
      <span />✧<span />
    </div>
  );
}

function Section({ layout, title, keep = false, breakBefore = false, children }: { layout: AishoLayout; title: string; keep?: boolean; breakBefore?: boolean; children: ReactNode }) {
  return (
    <section className={`aisho-section ${keep ? 'aisho-keep' : ''} ${breakBefore ? 'aisho-new-page' : ''}`}>
      <h2 className="aisho-heading">
        <span className="aisho-hairline" />
        {`${layout.icon} ${title} ${layout.icon}`}
        <span className="aisho-hairline" />
      </h2>
      <div className="aisho-panel">{children}</div>
    </section>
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

function Paragraphs({ text }: { text: string }) {
  return (
    <>
      {paragraphsOf(text).map((p, i) => (
        <p key={i} className="aisho-paragraph">
          {p}
        </p>
      ))}
    </>
  );
}
