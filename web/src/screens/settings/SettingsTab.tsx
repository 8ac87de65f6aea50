// The settings page: one scrolling column of cards, in this order. Every
// change takes effect at once and is saved at once; there is no "apply".
import type { ComponentType } from 'react';
import { AgeCard } from './AgeCard';
import { BackupCardSlot } from './BackupCardSlot';
import { CornerEditor } from './CornerEditor';
import { DiagnosisCard } from './DiagnosisCard';
import { DictionaryEditor } from './DictionaryEditor';
import { PrintCard } from './PrintCard';
import { SupportCard } from './SupportCard';
import { TermsCard } from './TermsCard';
import { ToneCard } from './ToneCard';
import { UpdateCard } from './UpdateCard';

const SETTINGS_CARDS: readonly ComponentType[] = [
  BackupCardSlot,
  UpdateCard,
  SupportCard,
  ToneCard,
  AgeCard,
  TermsCard,
  CornerEditor,
  PrintCard,
  DiagnosisCard,
  DictionaryEditor,
];

export function SettingsTab() {
  return (
    <div className="flex flex-col gap-5" data-testid="settings-page">
      {SETTINGS_CARDS.map((Content, i) => (
        <Content key={i} />
      ))}
    </div>
  );
}
