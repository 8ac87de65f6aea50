// Edit state shared by the appraisal text and overall diagnosis panels: at
// most one section of a panel is edited at a time, and every write goes to the
// bound client's chart file.
import { useState, type ReactNode } from 'react';
import type { CustomerRecord } from '../../../records/customer';
import { saveRewrite } from '../../../state/boundCustomer';
import { RewriteButtons, RewriteEditor } from './RewriteControls';

export interface Rewriting {
  isEditing(key: string): boolean;
  /** The edit and reset buttons (or the hint without a client) for one section. */
  controls(key: string, shown: string, hasRewrite: boolean): ReactNode;
  /** The editor of the section being edited. */
  editor(key: string, note: string): ReactNode;
}

export function useRewriting(record: CustomerRecord | undefined): Rewriting {
  const [editing, setEditing] = useState<string | null>(null);
  const [draft, setDraft] = useState('');
  return {
    isEditing: (key) => editing === key && record !== undefined,
    controls: (key, shown, hasRewrite) => (
      <span className="ml-auto opacity-0 transition-opacity group-hover:opacity-100 focus-within:opacity-100">
        <RewriteButtons
          record={record}
          hasRewrite={hasRewrite}
          onEdit={() => {
            setEditing(key);
            setDraft(shown);
          }}
          onReset={() => {
            if (record) saveRewrite(record, key, '');
            if (editing === key) setEditing(null);
          }}
        />
      </span>
    ),
    editor: (key, note) =>
      record && editing === key ? (
        <RewriteEditor
          clientName={record.name}
          note={note}
          draft={draft}
          onDraft={setDraft}
          onCancel={() => setEditing(null)}
          onConfirm={() => {
            saveRewrite(record, key, draft);
            setEditing(null);
          }}
        />
      ) : null,
  };
}
