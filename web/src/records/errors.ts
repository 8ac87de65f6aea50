// Failures reach the stores as Error objects, host rejections (one string) or
// anything else a facility throws; the stores show one message line.

/** The message a failure carries, or `fallback` when it carries none. */
export function errorMessage(err: unknown, fallback: string): string {
  if (typeof err === 'string') return err !== '' ? err : fallback;
  if (typeof err === 'object' && err !== null && 'message' in err) {
    const { message } = err as { message: unknown };
    if (typeof message === 'string' && message !== '') return message;
  }
  return fallback;
}
