import { appraisalStore, useAppraisal } from '../../state/appraisalStore';
import { chartNotesStore, useChartNotes, useSchoolComparison } from '../../state/chartNotesStore';
import { shownSchoolId } from '../shared/formEdits';
import { Card } from '../shared/Card';
import { useTermText } from '../shared/useTermText';
import { DigestTable } from './DigestTable';

const BODY_ID = 'school-comparison-body';

/** The chart under both schools side by side; closed until the appraiser opens it. */
export function SchoolComparisonCard() {
  const open = useChartNotes((s) => s.comparisonOpen);
  const toggle = (
    <button
      type="button"
      aria-expanded={open}
      aria-controls={BODY_ID}
      onClick={() => chartNotesStore().getState().setComparisonOpen(!open)}
      className="rounded-lg px-3 py-1 text-xs font-bold text-indigo-700 ring-1 ring-indigo-200 hover:bg-indigo-50 dark:text-indigo-300 dark:ring-indigo-800 dark:hover:bg-indigo-950"
    >
      {open ? '閉じる' : '両流派を比べる'}
    </button>
  );
  return (
    <Card heading="流派比較" aside={toggle}>
      <div id={BODY_ID}>{open ? <Comparison /> : <p className="text-xs text-stone-500 dark:text-stone-400">流派の違いで命式のどこが変わるかを並べて表示します。</p>}</div>
    </Card>
  );
}

function Comparison() {
  const comparison = useSchoolComparison();
  const current = shownSchoolId(useAppraisal((s) => s.schoolId));
  const terms = useTermText();
  if (comparison === null) return null;
  const same = comparison.differences.length === 0;
  return (
    <>
      <p data-testid="school-comparison-summary"
        className={`mb-3 text-sm ${same ? 'text-stone-600 dark:text-stone-300' : 'font-bold text-amber-800 dark:text-amber-200'}`}>
        {terms.text(comparison.summary)}
      </p>
      <DigestTable
        differences={comparison.differences}
        columns={comparison.schools.map((digest) => ({
          digest,
          heading: digest.schoolLabel,
          action:
            digest.schoolId === current ? (
              <span className="text-xs font-normal text-stone-500 dark:text-stone-400">表示中の流派</span>
            ) : (
              <button
                type="button"
                data-testid={`choose-school-${digest.schoolId}`}
                onClick={() => appraisalStore().getState().setSchool(digest.schoolId)}
                className="rounded-md bg-indigo-600 px-2 py-1 text-xs font-bold text-white hover:bg-indigo-700"
              >
                この流派で表示
              </button>
            ),
        }))}
      />
    </>
  );
}
