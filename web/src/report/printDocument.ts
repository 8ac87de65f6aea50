// Printing a document of the page (the appraisal report, the compatibility
// report): names it after its file title, lays it out for paper with its faces
// loaded during a fixed pause, prints one document at a time and tells when
// the print has ended, so the title that names the PDF stays until then.
import { flushSync } from 'react-dom';
import { invoke, isDesktop, type PrintOutcome } from '../platform/bridge';
import { joinParagraphs, splitParagraphs } from './flowLines';

export const PRINT_DELAY_MS = 300;
export const APP_TITLE = 'HOSHIDO';

/** A face as `document.fonts.load` names it, with text it covers. */
export type FaceRequest = readonly [face: string, text: string];

export interface PrintRequest {
  /** Names the PDF: the document title (the PDF's Title) and the proposed file name. */
  fileTitle: string;
  /** The document's root, laid out and measured for paper before printing. */
  root: () => Element | null;
  /** Faces the document uses everywhere; faces of its other characters load when laid out. */
  faces: readonly FaceRequest[];
  /** Last step of the preparation, on the document laid out in its print lines (sheet breaks). */
  arrange?: (root: Element) => void;
}

let current: Promise<PrintOutcome> | null = null;

/** Sets the window title on the desktop; a failure there is logged only. */
export async function setWindowTitle(title: string): Promise<void> {
  if (!isDesktop()) return;
  try {
    await invoke('window.setTitle', { label: 'main', value: title });
  } catch (err) {
    console.warn('[print] window title not set:', err);
  }
}

/** Names the document (its title) and the window after it. */
export function nameDocument(title: string): Promise<void> {
  document.title = title;
  return setWindowTitle(title);
}

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** Loads the given faces; a face that cannot load leaves the fallback face in place. */
export async function loadFaces(faces: readonly FaceRequest[]): Promise<void> {
  if (typeof document.fonts?.load !== 'function') return;
  await Promise.all(faces.map(([face, text]) => document.fonts.load(face, text).catch(() => undefined)));
}

/**
 * Lays the document out with every face its text uses and measures its long
 * paragraphs, which then print as the lines they were laid out in (see flowLines).
 */
async function prepareForPaper(request: PrintRequest): Promise<void> {
  const faces = loadFaces(request.faces);
  // Lay out now, so that the faces of the document's other characters start loading too.
  void (request.root() as HTMLElement | null)?.offsetHeight;
  await faces;
  await document.fonts?.ready;
  // A face found missing by the layout with the faces just loaded is waited for too:
  // the printer does not wait, and prints text of a face still loading as blank.
  const root = request.root();
  void (root as HTMLElement | null)?.offsetHeight;
  if (document.fonts?.status === 'loading') await document.fonts.ready;
  performance.mark('report-fonts-ready');
  flushSync(joinParagraphs);
  if (root) flushSync(() => splitParagraphs(root));
  if (root) request.arrange?.(root);
}

/** The page's print function: on the desktop the host's print operation, which answers when it has ended. */
async function printPage(): Promise<PrintOutcome> {
  performance.mark('report-print-call'); // the print timing of the benchmark and the desktop tests
  if (!isDesktop()) {
    window.print(); // a browser returns once its dialog has closed
    return 'finished';
  }
  try {
    return await invoke('webview.print', {});
  } catch (err) {
    console.warn('[print]', err);
    return 'failed';
  }
}

async function run(request: PrintRequest): Promise<PrintOutcome> {
  // The pause lets the button's press paint; the document is prepared during it.
  await Promise.all([wait(PRINT_DELAY_MS), nameDocument(request.fileTitle), prepareForPaper(request)]);
  return printPage();
}

/**
 * Prints the document under its file title; resolves with how the print
 * ended. A request while another print runs is dropped ("busy"): the titles
 * and the layout belong to the print in progress.
 */
export function printDocument(request: PrintRequest): Promise<PrintOutcome> {
  if (current) return Promise.resolve('busy');
  const printing = run(request).finally(() => {
    current = null;
  });
  current = printing;
  return printing;
}

export const isPrinting = () => current !== null;

/** Resolves once no print is running: what names the PDF must not change before. */
export async function printEnded(): Promise<void> {
  while (current) await current.catch(() => undefined);
}
