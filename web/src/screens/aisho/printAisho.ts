// Printing the compatibility report: the shell shows only the report while a
// payload is set, and the print dialog opens over it.
import { flushSync } from 'react-dom';
import type { ChartInput } from '../../core/records';
import { invoke, isDesktop } from '../../platform/bridge';
import { joinParagraphs, splitParagraphs } from '../../report/flowLines';
import { aishoPrintStore, type AishoPrintPayload } from './aishoPrintStore';
import type { AishoLayout } from './layouts';
import type { PrintoutTexts } from './aishoModel';

export type { AishoPrintPayload } from './aishoPrintStore';

const PRINT_DELAY_MS = 300;

/** 本人名様_お相手名様_docTitle, the labels standing in for missing names. */
export function reportFileTitle(selfName: string, partnerName: string, layout: AishoLayout): string {
  const name = (n: string, label: string) => (n.trim() === '' ? label : n);
  return `${name(selfName, layout.selfLabel)}様_${name(partnerName, layout.partnerLabel)}様_${layout.docTitle}`;
}

function setWindowTitle(value: string): void {
  if (!isDesktop()) return;
  invoke('window.setTitle', { label: 'main', value }).catch((err: unknown) => console.warn('[print]', err));
}

// What the screen had when the report was shown, so going back finds it again.
let kept: { partner: ChartInput; customTexts: PrintoutTexts } | null = null;

/** The partner and rewrites of the printout being left, taken once by the screen as it opens again. */
export function takeKeptPrintout(): typeof kept {
  const k = kept;
  kept = null;
  return k;
}

export function printAishoReport(
  payload: Omit<AishoPrintPayload, 'originalDocTitle'>,
  partnerInput: ChartInput,
  layout: AishoLayout,
): void {
  const title = reportFileTitle(payload.selfMeishiki.input.name, payload.partnerMeishiki.input.name, layout);
  const originalDocTitle = document.title;
  kept = { partner: partnerInput, customTexts: payload.customTexts };
  document.title = title;
  setWindowTitle(title);
  aishoPrintStore.getState().setPayload({ ...payload, originalDocTitle });
  window.setTimeout(() => {
    // The report must be set in its own fonts before it goes to paper, and its
    // long paragraphs print as the lines they were laid out in (see flowLines).
    void (document.fonts?.ready ?? Promise.resolve()).then(() => {
      const report = document.querySelector('.aisho-report');
      flushSync(joinParagraphs);
      if (report) flushSync(() => splitParagraphs(report));
      window.print();
    });
  }, PRINT_DELAY_MS);
}

/** Back to the appraisal screen: titles restored, payload cleared. */
export function leaveAishoReport(payload: AishoPrintPayload): void {
  document.title = payload.originalDocTitle;
  setWindowTitle('HOSHIDO');
  aishoPrintStore.getState().setPayload(null);
  joinParagraphs();
}
