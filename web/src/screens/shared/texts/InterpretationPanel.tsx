import { useEffect } from 'react';
import type { InterpretationSection } from '../../../core/records';
import { useTermText } from '../useTermText';
import { loadCustomers, rewriteOf, useBoundCustomer } from '../../../state/boundCustomer';
import { ClientOnlyBadge, Lines, clientOnlyTooltip } from './RewriteControls';
import { useRewriting } from './useRewriting';

/** The coloured bar beside a section heading, by section id. */
export const SECTION_BAR_COLORS: Record<string, string> = {
  honshitsu: 'bg-indigo-500',
  tekishoku: 'bg-amber-500',
  shugoshin: 'bg-emerald-500',
  tenchusatsu: 'bg-rose-500',
  yosen: 'bg-sky-500',
  'jusei-period': 'bg-violet-500',
};

const EDITOR_NOTE =
  'としてカルテ（名簿）に保存され、 画面とPDF鑑定書の両方に反映されます。他の顧客や共通の文章には影響しません （全顧客に共通の文章を変えるには 設定 → 鑑定文の用語辞書）。 空にして確定すると標準の鑑定文に戻ります。';

/** The appraisal text: the composed sections, each rewritable for the open client. */
export function InterpretationPanel({ sections }: { sections: InterpretationSection[] }) {
  const record = useBoundCustomer();
  const terms = useTermText();
  const rewriting = useRewriting(record);
  useEffect(loadCustomers, []);
  if (sections.length === 0) return null;

  return (
    <div className="flex flex-col gap-6">
      {sections.map((section) => {
        const rewrite = rewriteOf(record, section.id);
        const shown = rewrite ?? terms.list(section.paragraphs).join('\n');
        const isEditing = rewriting.isEditing(section.id);
        return (
          <section key={section.id} className="group" data-section={section.id}>
            <div className="flex items-center gap-2">
              <span className={`h-5 w-1 rounded ${SECTION_BAR_COLORS[section.id] ?? 'bg-transparent'}`} />
              <h3 className="font-serif text-base font-bold">{terms.text(section.title)}</h3>
              {rewrite !== undefined && record && (
                <ClientOnlyBadge tooltip={clientOnlyTooltip(record.name)} />
              )}
              {!isEditing && rewriting.controls(section.id, shown, rewrite !== undefined)}
            </div>
            {isEditing ? (
              rewriting.editor(section.id, EDITOR_NOTE)
            ) : (
              <Lines
                text={shown}
                className="mt-2 font-serif text-[15px] leading-[1.9] text-stone-800 dark:text-stone-200"
              />
            )}
          </section>
        );
      })}
    </div>
  );
}
