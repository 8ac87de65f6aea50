import type { CalendarDay, MonthCalendar } from '../../core/records';

const WEEKDAYS = [
  { label: '月', colour: 'text-stone-500' },
  { label: '火', colour: 'text-stone-500' },
  { label: '水', colour: 'text-stone-500' },
  { label: '木', colour: 'text-stone-500' },
  { label: '金', colour: 'text-stone-500' },
  { label: '土', colour: 'text-sky-600 dark:text-sky-400' },
  { label: '日', colour: 'text-rose-600 dark:text-rose-400' },
];
const SHOWN_CHIPS = 2;

/** Stars without their final 星, joined by ・ (貫索・天報). */
const shortStars = (day: CalendarDay) => `${day.juudaiStar.replace(/星$/, '')}・${day.juunidaiStar.replace(/星$/, '')}`;

interface Props {
  calendar: MonthCalendar;
  today: string;
  selected: string | null;
  onSelect(day: CalendarDay): void;
}

/** Weeks from Monday; one button per day with its pillar, stars and interactions. */
export function CalendarGrid({ calendar, today, selected, onSelect }: Props) {
  return (
    <div className="mt-4 grid grid-cols-7 gap-1" data-testid="calendar-grid">
      {WEEKDAYS.map((w) => (
        <div key={w.label} className={`py-1 text-center text-xs font-bold ${w.colour}`}>
          {w.label}
        </div>
      ))}
      {/* Cells are keyed by place, so paging rewrites them instead of building new ones. */}
      {calendar.days.map((day, place) => (
        <DayCell key={place} day={day} isToday={day.dateString === today} isSelected={day.dateString === selected} onSelect={onSelect} />
      ))}
    </div>
  );
}

function DayCell({ day, isToday, isSelected, onSelect }: { day: CalendarDay; isToday: boolean; isSelected: boolean; onSelect(day: CalendarDay): void }) {
  const more = day.ihouhoMatches.length - SHOWN_CHIPS;
  const number = isToday
    ? 'rounded-full bg-indigo-600 px-1.5 text-white'
    : day.isTenchusatsu
      ? 'text-rose-600 dark:text-rose-400'
      : '';
  return (
    <button
      type="button"
      aria-label={`${day.dateString} ${day.kanjiKake}`}
      aria-pressed={isSelected}
      onClick={() => onSelect(day)}
      className={`flex min-h-[4.6rem] flex-col items-start gap-0.5 rounded-lg p-1.5 text-left ring-1 ring-stone-200 hover:bg-stone-50 dark:ring-stone-800 dark:hover:bg-stone-900 ${
        day.isCurrentMonth ? '' : 'opacity-35'
      } ${day.isTenchusatsu ? 'bg-rose-50 dark:bg-rose-950/40' : ''} ${isSelected ? 'shadow-[inset_0_0_0_2px_#f59e0b]' : ''}`}
    >
      <span className="flex items-baseline gap-1">
        <span className={`text-sm font-bold ${number}`}>{day.dayNum}</span>
        <span className="font-serif text-[11px] text-stone-500 dark:text-stone-400">{day.kanjiKake}</span>
      </span>
      <span className="text-[10px] leading-tight text-stone-600 dark:text-stone-300">{shortStars(day)}</span>
      {day.ihouhoMatches.length > 0 && (
        <span className="flex flex-wrap items-center gap-0.5">
          {day.ihouhoMatches.slice(0, SHOWN_CHIPS).map((m, i) => (
            <span
              key={i}
              className={`rounded px-1 text-[10px] leading-tight ${
                m.type === 'gohou'
                  ? 'bg-emerald-100 text-emerald-700 dark:bg-emerald-950 dark:text-emerald-300'
                  : 'bg-rose-100 text-rose-700 dark:bg-rose-950 dark:text-rose-300'
              } ${m.isHoushoukyu ? 'font-bold underline' : ''}`}
            >
              {m.name}
            </span>
          ))}
          {more > 0 && <span className="text-[10px] text-stone-500">{`+${more}`}</span>}
        </span>
      )}
    </button>
  );
}
