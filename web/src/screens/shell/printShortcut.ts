// Ctrl+P (⌘P on a Mac keyboard) prints the document on screen: the
// compatibility report while it is shown, else the appraisal report.
import { useEffect } from 'react';
import { printReport } from '../../report/printAction';
import { reprintAishoReport } from '../aisho/printAisho';
import { aishoPrintStore } from '../aisho/aishoPrintStore';

function onKeyDown(event: KeyboardEvent): void {
  if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey || event.key.toLowerCase() !== 'p') return;
  event.preventDefault();
  if (aishoPrintStore.getState().payload !== null) reprintAishoReport();
  else void printReport();
}

export function usePrintShortcut(): void {
  useEffect(() => {
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);
}
