// The page-wide stores as the backup and restore functions use them.
import { dictionaryStore } from '../records/dictionaryStore';
import { meiboStore } from '../records/meiboStore';
import { settingsStore } from '../records/settingsStore';
import { getAllTexts } from '../records/storage';
import { now } from '../platform/clock';
import { appraisalStore } from '../state/appraisalStore';
import type { BackupStores } from './fullBackup';
import { saveFileAs } from './saveFile';

export function pageBackupStores(): BackupStores {
  return {
    meibo: meiboStore,
    dictionary: dictionaryStore,
    settings: settingsStore,
    replaceSettings: (fields) => settingsStore.getState().replaceFields(fields),
    tone: () => appraisalStore().getState().tone,
    setTone: (tone) => appraisalStore().getState().setTone(tone),
    readDictionary: getAllTexts,
    save: saveFileAs,
    now,
  };
}
