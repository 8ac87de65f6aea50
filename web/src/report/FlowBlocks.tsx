import type { ReactNode } from 'react';
import { lineGroups, paragraphKey, useParagraphLines } from './flowLines';

/**
 * A flow leaf: the leaf line, then blocks that the printer never splits but
 * moves whole to the next sheet. Only the content before the first block
 * (`start`) stays out of that rule: it opens the leaf's first sheet.
 */
export function FlowSheet({ leaf, line, className = '', start, children }: { leaf: string; line: string; className?: string; start: ReactNode; children: ReactNode }) {
  return (
    <section className={`report-sheet report-flow ${className}`} data-leaf={leaf}>
      <p className="report-leaf-line">{line}</p>
      <div className="report-flow-start">{start}</div>
      {children}
    </section>
  );
}

/**
 * One paragraph as blocks: whole, or once measured for printing, its line
 * groups. `lead` (a section title) opens the first block, `trailer` (the
 * closing lines) ends the last one, so neither is ever alone on a sheet.
 * `look` adds a class of the caller's own to every piece of the paragraph.
 */
export function FlowParagraph({
  text,
  density,
  lead,
  trailer,
  look,
}: {
  text: string;
  density: string;
  lead?: ReactNode;
  trailer?: ReactNode;
  look?: string;
}) {
  const lines = useParagraphLines(paragraphKey(density, text));
  const opening = lead === undefined ? 'report-block' : 'report-block report-block-titled';
  const paragraph = look === undefined ? 'report-paragraph' : `report-paragraph ${look}`;
  if (lines === undefined) {
    return (
      <div className={opening}>
        {lead}
        <p className={paragraph} data-density={density}>
          {text}
        </p>
        {trailer}
      </div>
    );
  }
  const groups = lineGroups(lines);
  return (
    <>
      {groups.map((group, g) => (
        <div key={g} className={g === 0 ? opening : 'report-block report-block-continued'}>
          {g === 0 && lead}
          <p className={`${paragraph} report-lines${g === 0 ? '' : ' report-continued'}${g === groups.length - 1 ? ' report-lines-end' : ''}`}>
            {group.map((line, i) => (
              <span key={i} className="report-line">
                {line}
              </span>
            ))}
          </p>
          {g === groups.length - 1 && trailer}
        </div>
      ))}
    </>
  );
}

export interface FlowPart {
  key: string;
  /** The part's title (and heading line), kept with its first lines. */
  lead: ReactNode;
  paragraphs: readonly string[];
}

/** Titled parts as blocks, the trailer ending the very last block. */
export function FlowParts({ parts, density, trailer }: { parts: readonly FlowPart[]; density: string; trailer: ReactNode }) {
  if (parts.length === 0) return <div className="report-block">{trailer}</div>;
  return (
    <>
      {parts.map((part, s) => {
        const closing = s === parts.length - 1 ? trailer : undefined;
        if (part.paragraphs.length === 0) {
          return (
            <div key={part.key} className="report-block report-block-titled">
              {part.lead}
              {closing}
            </div>
          );
        }
        return part.paragraphs.map((text, i) => (
          <FlowParagraph
            key={`${part.key}-${i}`}
            text={text}
            density={density}
            lead={i === 0 ? part.lead : undefined}
            trailer={i === part.paragraphs.length - 1 ? closing : undefined}
          />
        ));
      })}
    </>
  );
}
