// Printing the compatibility report: the shell shows only the report while a
// payload is set, and the print dialog opens over it; the titles stay the
// report's until the user goes back.
import type { ChartInput } from '../../core/records';
import { joinParagraphs } from '../../report/flowLines';
import { APP_TITLE, isPrinting, nameDocument, printDocument, printEnded, setWindowTitle, type FaceRequest } from '../../report/printDocument';
import { aishoPrintStore, type AishoPrintPayload } from './aishoPrintStore';
import type { AishoLayout } from './layouts';
import type { PrintoutTexts } from './aishoModel';

export type { AishoPrintPayload } from './aishoPrintStore';

/** The faces the report uses everywhere (aishoReport.css); faces of other characters load when laid out. */
const AISHO_FACES: readonly FaceRequest[] = [
  ['400 12px "HOSHIDO Serif"', '相性'],
  ['700 12px "HOSHIDO Serif"', '相性'],
  ['400 12px "HOSHIDO Sans"', '相性'],
  ['700 12px "HOSHIDO Sans"', '相性'],
];

/** 本人名様_お相手名様_docTitle, the labels standing in for missing names. */
export function aishoFileTitle(selfName: string, partnerName: string, layout: AishoLayout): string {
  const name = (n: string, label: string) => (n.trim() === '' ? label : n);
  return `${name(selfName, layout.selfLabel)}様_${name(partnerName, layout.partnerLabel)}様_${layout.docTitle}`;
}

// What the screen had when the report was shown, so going back finds it again.
let kept: { partner: ChartInput; customTexts: PrintoutTexts } | null = null;

/** The partner and rewrites of the printout being left, taken once by the screen as it opens again. */
export function takeKeptPrintout(): typeof kept {
  const k = kept;
  kept = null;
  return k;
}

/** Prints the report on screen again (the bar's shortcut), under the title it was shown with. */
export function reprintAishoReport(): void {
  void printDocument({ fileTitle: document.title, root: () => document.querySelector('.aisho-report'), faces: AISHO_FACES });
}

export function printAishoReport(
  payload: Omit<AishoPrintPayload, 'originalDocTitle'>,
  partnerInput: ChartInput,
  layout: AishoLayout,
): void {
  if (isPrinting()) return; // the page and its titles belong to the print in progress
  const title = aishoFileTitle(payload.selfMeishiki.input.name, payload.partnerMeishiki.input.name, layout);
  const originalDocTitle = document.title;
  kept = { partner: partnerInput, customTexts: payload.customTexts };
  void nameDocument(title);
  aishoPrintStore.getState().setPayload({ ...payload, originalDocTitle });
  void printDocument({ fileTitle: title, root: () => document.querySelector('.aisho-report'), faces: AISHO_FACES });
}

/** Back to the appraisal screen once no print is running: titles restored, payload cleared. */
export async function leaveAishoReport(payload: AishoPrintPayload): Promise<void> {
  await printEnded();
  document.title = payload.originalDocTitle;
  void setWindowTitle(APP_TITLE);
  aishoPrintStore.getState().setPayload(null);
  joinParagraphs();
}
