// Writing the full backup and applying a restore, over the page's stores.
import type { StoreApi } from 'zustand/vanilla';
import type { CustomerRecord } from '../records/customer';
import type { DictionaryState } from '../records/dictionaryStore';
import { errorMessage } from '../records/errors';
import type { MeiboState } from '../records/meiboStore';
import { clampZoom, persistedOf, type PersistedSettings, type SettingsState } from '../records/settingsStore';
import type { Tone } from '../records/settingsTables';
import type { TextMap } from '../records/storageBackend';
import { fullBackupText, skippedLine, type RestoreData } from './backup';
import { fileDateStamp } from './saveFile';
import { whenLoaded } from './storesReady';

export const CARD_FALLBACK_MESSAGE = '処理中にエラーが発生しました';

export interface BackupStores {
  meibo: StoreApi<MeiboState>;
  dictionary: StoreApi<DictionaryState>;
  settings: StoreApi<SettingsState>;
  /** Replaces whole settings fields; the settings store saves itself. */
  replaceSettings(fields: Partial<PersistedSettings>): void;
  tone(): Tone;
  setTone(tone: Tone): void;
  /** The whole dictionary as stored. */
  readDictionary(): Promise<TextMap>;
  save(name: string, text: string, label: string, extension: string): Promise<boolean>;
  now(): number;
}

export interface Status {
  ok: boolean;
  text: string;
  /** Every skipped item, when there were some: the text names only the first three. */
  skipped?: string[];
}

/** Writes the full backup; null when the user cancelled the dialog. */
export async function exportFullBackup(stores: BackupStores): Promise<Status | null> {
  try {
    await whenLoaded(stores.meibo);
    const customers: readonly CustomerRecord[] = stores.meibo.getState().records;
    const dictionary = await stores.readDictionary();
    const text = fullBackupText(
      { customers, dictionary, fortune: persistedOf(stores.settings.getState()), tone: stores.tone() },
      stores.now(),
    );
    const saved = await stores.save(`HOSHIDO_バックアップ_${fileDateStamp()}.json`, text, 'HOSHIDOバックアップ', 'json');
    if (!saved) return null;
    return {
      ok: true,
      text: `バックアップを保存しました（顧客 ${customers.length}件・辞書 ${Object.keys(dictionary).length}項目・設定一式）`,
    };
  } catch (err) {
    return { ok: false, text: `書き出しに失敗しました: ${errorMessage(err, CARD_FALLBACK_MESSAGE)}` };
  }
}

/**
 * Applies restore data in order: register (in chunks, each one write, with
 * progress), dictionary, settings, tone. A failing chunk stops the restore.
 */
export async function applyRestore(
  data: RestoreData,
  stores: BackupStores,
  onProgress?: (done: number, total: number) => void,
): Promise<Status> {
  try {
    await whenLoaded(stores.meibo);
    const saved = await stores.meibo.getState().saveMany(data.customers, onProgress);
    if (saved.error !== null) {
      const left = data.customers.length - saved.saved;
      return { ok: false, text: `復元に失敗しました: ${saved.error}（顧客 ${saved.saved}件を保存済み・残り ${left}件と辞書・設定は復元されていません）` };
    }
    await whenLoaded(stores.dictionary);
    for (const [id, paragraphs] of Object.entries(data.dictionary)) {
      await stores.dictionary.getState().saveText(id, paragraphs);
    }
    if (data.fortune !== null) {
      const fields = { ...data.fortune };
      if (fields.appZoom !== undefined) fields.appZoom = clampZoom(fields.appZoom);
      stores.replaceSettings(fields);
    }
    if (data.tone !== null) stores.setTone(data.tone);
  } catch (err) {
    return { ok: false, text: `復元に失敗しました: ${errorMessage(err, CARD_FALLBACK_MESSAGE)}` };
  }
  const done = `復元が完了しました（顧客 ${data.customers.length}件ほか）`;
  const skipped = skippedLine(data.warnings);
  if (skipped === null) return { ok: true, text: done };
  console.warn('[バックアップ復元] 読み飛ばした項目:', data.warnings);
  return { ok: true, text: `${done}\n${skipped}`, skipped: data.warnings };
}
