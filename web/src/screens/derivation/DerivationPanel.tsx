// The side panel 算出の根拠: the core's steps from the birth data to the
// chosen figure, shown as they come. The chart stays visible beside it; Esc
// or the close button closes it.
import { useEffect, useMemo, useRef } from 'react';
import { explainFigure } from '../../core/core';
import { useSettings } from '../../records/settingsStore';
import { useAppraisal } from '../../state/appraisalStore';
import { derivationStore, useDerivation } from '../../state/derivationStore';

const PANEL_WIDTH = '24rem';

export function DerivationPanel() {
  const figure = useDerivation((s) => s.figure);
  const input = useAppraisal((s) => s.input);
  const schoolId = useAppraisal((s) => s.schoolId);
  const hasChart = useAppraisal((s) => s.bundle !== null);
  const labelOverrides = useSettings((s) => s.labelOverrides);
  const heading = useRef<HTMLHeadingElement>(null);

  const answer = useMemo(
    () => (figure !== null && hasChart ? explainFigure(input, schoolId, figure, labelOverrides) : null),
    [figure, hasChart, input, schoolId, labelOverrides],
  );

  useEffect(() => {
    if (figure === null) return undefined;
    heading.current?.focus();
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') derivationStore.getState().close();
    };
    document.addEventListener('keydown', onKey);
    // A wide window makes room for the panel, so the whole chart stays in view beside it.
    const makeRoom = window.matchMedia('(min-width: 1024px)').matches;
    if (makeRoom) document.body.style.paddingRight = PANEL_WIDTH;
    return () => {
      document.removeEventListener('keydown', onKey);
      if (makeRoom) document.body.style.paddingRight = '';
    };
  }, [figure]);

  if (figure === null || answer === null) return null;
  const close = () => derivationStore.getState().close();
  return (
    <aside
      role="dialog"
      aria-modal="false"
      aria-labelledby="derivation-heading"
      data-testid="derivation-panel"
      style={{ width: PANEL_WIDTH }}
      className="fixed top-0 right-0 z-40 flex h-full max-w-[92vw] flex-col border-l border-stone-200 bg-white text-stone-900 shadow-2xl dark:border-stone-700 dark:bg-stone-950 dark:text-stone-100"
    >
      <header className="flex items-center justify-between border-b border-stone-200 px-4 py-3 dark:border-stone-700">
        <h2 id="derivation-heading" ref={heading} tabIndex={-1} className="font-serif text-lg font-bold outline-none">
          算出の根拠
        </h2>
        <button
          type="button"
          onClick={close}
          className="rounded-md px-2 py-1 text-sm text-stone-600 hover:bg-stone-100 dark:text-stone-300 dark:hover:bg-stone-800"
        >
          閉じる
        </button>
      </header>
      <div className="flex-1 overflow-y-auto px-4 py-3 text-sm">
        {answer.ok ? (
          <>
            <p className="mb-3" data-testid="derivation-figure">
              <span className="text-stone-500 dark:text-stone-400">{answer.value.title}</span>
              <span className="ml-2 font-serif text-xl font-bold">{answer.value.value}</span>
            </p>
            <ol className="space-y-3">
              {answer.value.steps.map((step, i) => (
                <li
                  key={i}
                  data-testid="derivation-step"
                  className="rounded-lg bg-stone-50 px-3 py-2 dark:bg-stone-900"
                >
                  <div className="font-bold">{`${i + 1}. ${step.label}`}</div>
                  <dl className="mt-1 grid grid-cols-[3rem_1fr] gap-x-2 gap-y-0.5 text-xs">
                    {step.inputs.length > 0 && (
                      <>
                        <dt className="text-stone-500 dark:text-stone-400">入力</dt>
                        <dd>{step.inputs.join(' ／ ')}</dd>
                      </>
                    )}
                    <dt className="text-stone-500 dark:text-stone-400">規則</dt>
                    <dd>{step.rule}</dd>
                    <dt className="text-stone-500 dark:text-stone-400">結果</dt>
                    <dd className="font-serif text-sm font-bold text-indigo-700 dark:text-indigo-300">{step.result}</dd>
                  </dl>
                </li>
              ))}
            </ol>
            {answer.value.schools.length > 0 && (
              <section
                data-testid="derivation-schools"
                className="mt-4 rounded-lg border border-amber-300 bg-amber-50 px-3 py-2 text-xs text-amber-900 dark:border-amber-700 dark:bg-amber-950 dark:text-amber-100"
              >
                <h3 className="mb-1 font-bold">流派による違い</h3>
                <ul className="space-y-1">
                  {answer.value.schools.map((note, i) => (
                    <li key={note.schoolId}>
                      {`${note.schoolLabel}${i === 0 ? '（現在の流派）' : ''}: ${note.rule} → `}
                      <strong>{note.value}</strong>
                    </li>
                  ))}
                </ul>
              </section>
            )}
          </>
        ) : (
          <p role="alert" className="text-rose-700 dark:text-rose-300">
            {answer.error}
          </p>
        )}
      </div>
    </aside>
  );
}
