import type { CivilDate } from '../../core/records';
import { appraisalStore, useAppraisal } from '../../state/appraisalStore';
import { chartNotesStore, useChartNotes, useSummerTime, type SummerTime } from '../../state/chartNotesStore';
import { clockText, clockTimeOf, editPerson } from '../shared/formEdits';

const box = 'mt-4 rounded-lg bg-sky-50 px-3 py-2 text-sm text-sky-900 dark:bg-sky-950 dark:text-sky-100';
const dateText = (d: CivilDate) => `${d.year}年${d.month}月${d.day}日`;

/**
 * Japan kept summer time from 1948 to 1951: a clock time of those summers is
 * one hour ahead of the standard time the chart needs. The note offers to take
 * the hour off, and afterwards says it was done, so the hour is never taken twice.
 */
export function SummerTimeNote() {
  const input = useAppraisal((s) => s.input);
  const bound = useAppraisal((s) => s.activeCustomerId !== null);
  const taken = useChartNotes((s) => s.summerTimeTaken);
  const summerTime = useSummerTime();

  if (taken !== null && taken.input === input && input.time !== undefined) {
    return (
      <p className={box} data-testid="summer-time-note">
        {`夏時刻の ${taken.clockTime} を、1時間戻して標準時の ${clockText(input.time)} に直しました。`}
      </p>
    );
  }
  if (summerTime === null || input.time === undefined) return null;
  const clockTime = clockText(input.time);
  return (
    <div className={box} data-testid="summer-time-note">
      <p>
        {`${dateText(input.date)} ${clockTime} はサマータイム（夏時刻）の実施期間中です。当時の時計は標準時より1時間進んでいたため、命式に使う標準時では ${dateText(summerTime.standard.date)} ${summerTime.standard.time} になります。`}
      </p>
      {summerTime.ambiguous && (
        <p className="mt-1">
          この時刻は、夏時刻が終わり時計を1時間戻した日に2度ありました。記録が夏時刻のものか、戻した後の標準時のものかをご確認ください。
        </p>
      )}
      <div className="mt-2 flex flex-wrap items-center justify-between gap-2">
        <span className="text-xs opacity-80">{`実施期間（当時の時計）: ${summerTime.from} 〜 ${summerTime.until}`}</span>
        <button
          type="button"
          data-testid="summer-time-take"
          disabled={bound}
          title={bound ? '名簿の顧客を表示中は生年月日・時刻を変更できません' : undefined}
          onClick={() => takeSummerHour(summerTime, clockTime)}
          className="rounded-md bg-sky-700 px-3 py-1 text-xs font-bold text-white hover:bg-sky-800 disabled:cursor-not-allowed disabled:opacity-50"
        >
          {`1時間戻して標準時（${summerTime.standard.time}）にする`}
        </button>
      </div>
    </div>
  );
}

function takeSummerHour(summerTime: SummerTime, clockTime: string): void {
  const { standard } = summerTime;
  if (!editPerson({ date: standard.date, time: clockTimeOf(standard.time) })) return;
  // The input just set is the one the note now describes as corrected.
  chartNotesStore().getState().markSummerTimeTaken(appraisalStore().getState().input, clockTime);
}
