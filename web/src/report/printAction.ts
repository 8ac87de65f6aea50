// "PDF鑑定書を出力": prints the hidden appraisal report under the client's file
// title and restores the titles once the print has ended.
import { flushSync } from 'react-dom';
import type { PrintOutcome } from '../platform/bridge';
import { flash } from '../state/notice';
import { appraisalStore } from '../state/appraisalStore';
import { APP_TITLE, isPrinting, printDocument, setWindowTitle, type FaceRequest } from './printDocument';
import { reportFileTitle } from './reportPlan';
import { breakSheets } from './sheetBreaks';
import { catchUpReport } from './settledBundle';

export const NO_CHART_NOTICE =
  '顧客データが選択されていないか、命式データがまだ読み込まれていません。生年月日を入力してから印刷してください。';
const PREPARING_CLASS = 'report-preparing';
/** The faces every report uses (report.css); the faces of other characters load when laid out. */
export const REPORT_FACES: readonly FaceRequest[] = [
  ['400 12px "HOSHIDO Serif"', '鑑定'],
  ['700 12px "HOSHIDO Serif"', '鑑定'],
  ['12px "HOSHIDO Report Marks"', '✦✧'],
];

export async function printReport(): Promise<PrintOutcome | undefined> {
  const { bundle, input } = appraisalStore().getState();
  if (!bundle) {
    flash(NO_CHART_NOTICE);
    return undefined;
  }
  // The titles and the layout belong to the print in progress.
  if (isPrinting()) return 'busy';
  flushSync(catchUpReport);
  const previous = document.title;
  document.documentElement.classList.add(PREPARING_CLASS);
  const outcome = await printDocument({
    fileTitle: reportFileTitle(input.name),
    root: () => document.getElementById('print-report-root'),
    faces: REPORT_FACES,
    arrange: breakSheets,
  });
  document.documentElement.classList.remove(PREPARING_CLASS);
  document.title = previous;
  await setWindowTitle(APP_TITLE);
  return outcome;
}
