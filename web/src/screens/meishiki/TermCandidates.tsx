import type { TermCandidate, TermCandidates as Candidates } from '../../core/records';
import { DigestTable, type DigestColumn } from './DigestTable';
import { useAppraisal } from '../../state/appraisalStore';
import { useTermCandidates } from '../../state/chartNotesStore';
import { useTermText } from '../shared/useTermText';
import { clockTimeOf, editPerson } from '../shared/formEdits';

type Side = 'before' | 'after';
const SIDES: { side: Side; heading: string }[] = [
  { side: 'before', heading: '節入り前の命式' },
  { side: 'after', heading: '節入り後の命式' },
];

/**
 * Both charts a birth near a solar term's instant can have. Without a birth
 * time on the term's day they stand beside the warning, each with the button
 * that sets a time on its side; with a time close to the instant a quiet note
 * says how close and keeps the same comparison folded.
 */
export function TermCandidates() {
  const candidates = useTermCandidates();
  if (candidates === null) return null;
  return candidates.reason === 'unknownTime' ? <UnknownTime candidates={candidates} /> : <NearTerm candidates={candidates} />;
}

function UnknownTime({ candidates }: { candidates: Candidates }) {
  return (
    <section aria-label="節入り前後の命式" className="mt-3 rounded-lg p-3 ring-1 ring-amber-200 dark:ring-amber-900">
      <p className="mb-1 text-sm">
        節入りの時刻は <strong data-testid="term-instant">{candidates.term.label}</strong>
        です。出生時刻がこれより前か後かで、次のどちらかの命式になります。
      </p>
      <Comparison candidates={candidates} current={null} />
    </section>
  );
}

function NearTerm({ candidates }: { candidates: Candidates }) {
  const minutes = candidates.minutesFromTerm ?? 0;
  const current: Side = minutes >= 0 ? 'after' : 'before';
  return (
    <details className="mt-3 rounded-lg bg-stone-50 px-3 py-2 text-sm text-stone-600 dark:bg-stone-900 dark:text-stone-300">
      <summary className="cursor-pointer" data-testid="near-term-note">
        {`出生時刻は節入り（${candidates.term.label}）の${Math.abs(minutes)}分${minutes >= 0 ? '後' : '前'}です。`}
        記録された時刻が丸められていると、命式が変わることがあります。
      </summary>
      <div className="mt-2">
        <Comparison candidates={candidates} current={current} />
      </div>
    </details>
  );
}

/** The core's summary and the two charts; `current` is the side the given time already lies on. */
function Comparison({ candidates, current }: { candidates: Candidates; current: Side | null }) {
  const terms = useTermText();
  const bound = useAppraisal((s) => s.activeCustomerId !== null);
  const columns: DigestColumn[] = SIDES.map(({ side, heading }) => {
    const candidate = candidates[side];
    return { digest: candidate.digest, heading, action: <Adopt side={side} candidate={candidate} current={side === current} bound={bound} /> };
  });
  return (
    <>
      <p className="mb-2 text-sm font-bold text-amber-800 dark:text-amber-200">{terms.text(candidates.summary)}</p>
      <DigestTable columns={columns} differences={candidates.differences} />
    </>
  );
}

function Adopt({ side, candidate, current, bound }: { side: Side; candidate: TermCandidate; current: boolean; bound: boolean }) {
  const note = 'text-xs font-normal text-stone-500 dark:text-stone-400';
  if (current) return <span className={note}>入力中の時刻の命式</span>;
  const adopt = candidate.adopt;
  if (adopt === null) return <span className={note}>この日にはこちら側の時刻がありません</span>;
  return (
    <button
      type="button"
      data-testid={`adopt-${side}`}
      disabled={bound}
      title={bound ? '名簿の顧客を表示中は生年月日・時刻を変更できません' : undefined}
      onClick={() => editPerson({ date: adopt.date, time: clockTimeOf(adopt.time) })}
      className="rounded-md bg-indigo-600 px-2 py-1 text-xs font-bold text-white hover:bg-indigo-700 disabled:cursor-not-allowed disabled:opacity-50"
    >
      {`${adopt.time} 生まれとして採用`}
    </button>
  );
}
