// "PDF鑑定書を出力": names the document after the client, waits for the
// report's fonts, opens the print dialog and restores the titles afterwards.
import { flushSync } from 'react-dom';
import { invoke, isDesktop } from '../platform/bridge';
import { flash } from '../screens/shell/notice';
import { appraisalStore } from '../screens/shell/appraisalStore';
import { joinParagraphs, splitParagraphs } from './flowLines';
import { reportFileTitle } from './reportPlan';
import { catchUpReport } from './settledBundle';

export const NO_CHART_NOTICE =
  '顧客データが選択されていないか、命式データがまだ読み込まれていません。生年月日を入力してから印刷してください。';
export const PRINT_DELAY_MS = 300;
export const RESTORE_DELAY_MS = 1000;
const PREPARING_CLASS = 'report-preparing';

async function setWindowTitle(value: string): Promise<void> {
  if (!isDesktop()) return;
  try {
    await invoke('window.setTitle', { label: 'main', value });
  } catch (err) {
    console.warn('[print] window title not set:', err);
  }
}

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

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
  // Lay the report out (off screen) so that its glyphs' font files load before printing.
  document.documentElement.classList.add(PREPARING_CLASS);
  const delay = wait(PRINT_DELAY_MS);
  await setWindowTitle(fileTitle);
  await delay;
  await document.fonts.ready;
  performance.mark('report-fonts-ready');
  // Long paragraphs print as the lines they were laid out in (see flowLines).
  const report = document.getElementById('print-report-root');
  flushSync(joinParagraphs);
  if (report) flushSync(() => splitParagraphs(report));
  performance.mark('report-print-call'); // marks for the print timing of the desktop tests
  window.print();
  await wait(RESTORE_DELAY_MS);
  document.title = previous;
  document.documentElement.classList.remove(PREPARING_CLASS);
  await setWindowTitle('HOSHIDO');
}
