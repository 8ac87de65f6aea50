// The text a user pastes into a support message: what the program is and
// where it runs, never anything about clients or appraisals.

export const DIAGNOSTIC_HEADING = '── HOSHIDO 診断情報（お問い合わせに添付してください）──';

export interface DiagnosticFacts {
  /** The application version, or null while it is not known. */
  version: string | null;
  /** The web view's user-agent text, or null when there is none. */
  userAgent: string | null;
  /** When the text is made. */
  at: Date;
}

export function diagnosticText({ version, userAgent, at }: DiagnosticFacts): string {
  return [
    DIAGNOSTIC_HEADING,
    `アプリバージョン: ${version || '不明'}`,
    `OS: ${userAgent || '不明'}`,
    `日時: ${at.toLocaleString('ja-JP')}`,
  ].join('\n');
}
