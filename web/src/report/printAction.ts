// "PDF鑑定書を出力": names the document after the client, lays the report out
// with its faces loaded, opens the print dialog and restores the titles afterwards.
import { flushSync } from 'react-dom';
import { invoke, isDesktop } from '../platform/bridge';
import { flash } from '../state/notice';
import { appraisalStore } from '../state/appraisalStore';
import { joinParagraphs, splitParagraphs } from './flowLines';
import { reportFileTitle } from './reportPlan';
import { catchUpReport } from './settledBundle';

export const NO_CHART_NOTICE =
  '顧客データが選択されていないか、命式データがまだ読み込まれていません。生年月日を入力してから印刷してください。';
export const PRINT_DELAY_MS = 300;
export const RESTORE_DELAY_MS = 1000;
const PREPARING_CLASS = 'report-preparing';
/**
 * The faces every report uses (report.css) as `document.fonts.load` names them,
 * with text they cover; the faces of other characters load when laid out.
 */
const REPORT_FACES = [
  ['400 12px "HOSHIDO Serif"', '鑑定'],
  ['700 12px "HOSHIDO Serif"', '鑑定'],
  ['12px "HOSHIDO Report Marks"', '✦✧'],
] as const;

async function setWindowTitle(value: string): Promise<void> {
  if (!isDesktop()) return;
  try {
    await invoke('window.setTitle', { label: 'main', value });
  } catch (err) {
    console.warn('[print] window title not set:', err);
  }
}

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** Loads the report's faces; a face that cannot load leaves the fallback face in place. */
export async function loadReportFaces(): Promise<void> {
  if (typeof document.fonts?.load !== 'function') return;
  await Promise.all(
    REPORT_FACES.map(([face, text]) => document.fonts.load(face, text).catch(() => undefined)),
  );
}

/**
 * Lays the report out off screen with every face its text uses, and measures
 * its long paragraphs, which then print as the lines they were laid out in
 * (see flowLines).
 */
async function prepareReport(): Promise<void> {
  const faces = loadReportFaces();
  document.documentElement.classList.add(PREPARING_CLASS);
  const report = document.getElementById('print-report-root');
  // Lay out now, so that the faces of the report's other characters start loading too.
  void report?.offsetHeight;
  await faces;
  await document.fonts?.ready;
  // A face found missing by the layout with the faces just loaded is waited for too:
  // the printer does not wait, and prints text of a face still loading as blank.
  void report?.offsetHeight;
  if (document.fonts?.status === 'loading') await document.fonts.ready;
  performance.mark('report-fonts-ready');
  flushSync(joinParagraphs);
  if (report) flushSync(() => splitParagraphs(report));
}

export async function printReport(): Promise<void> {
  const { bundle, input } = appraisalStore().getState();
  if (!bundle) {
    flash(NO_CHART_NOTICE);
    return;
  }
  flushSync(catchUpReport);
  const fileTitle = reportFileTitle(input.name);
  const previous = document.title;
  document.title = fileTitle;
  // The report is prepared during the pause, so printing starts after 300 ms
  // whenever the preparation is done by then.
  await Promise.all([wait(PRINT_DELAY_MS), setWindowTitle(fileTitle), prepareReport()]);
  performance.mark('report-print-call'); // marks for the print timing of the benchmark and the desktop tests
  window.print();
  await wait(RESTORE_DELAY_MS);
  document.title = previous;
  document.documentElement.classList.remove(PREPARING_CLASS);
  await setWindowTitle('HOSHIDO');
}
