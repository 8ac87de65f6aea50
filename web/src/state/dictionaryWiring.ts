// The user dictionary is loaded once the screen opens; every change of it
// recomputes the open chart through the appraisal state.
import { dictionaryStore, setOverridesHandler } from '../records/dictionaryStore';
import { appraisalStore } from './appraisalStore';

export function dictionaryHandOver(): void {
  setOverridesHandler((overrides) => appraisalStore().getState().setTextOverrides(overrides));
  void dictionaryStore.getState().load();
}
