// Behaviour of the form's numeric fields, apart from the component.

/** Full-width digits become ASCII; everything else that is not a digit is dropped. */
export function normaliseDigits(text: string): string {
  return text.replace(/[０-９]/g, (c) => String.fromCharCode(c.charCodeAt(0) - 0xfee0)).replace(/[^0-9]/g, '');
}

/** While typing: the value to commit at once, or null when there is none in range. */
export function valueWhileTyping(text: string, min: number, max: number): number | null {
  const digits = normaliseDigits(text);
  if (digits === '') return null;
  const value = Number.parseInt(digits, 10);
  return value >= min && value <= max ? value : null;
}

/** On leaving the field: empty gives the minimum, anything else is clamped. */
export function valueOnBlur(text: string, min: number, max: number): number {
  const digits = normaliseDigits(text);
  if (digits === '') return min;
  return Math.min(max, Math.max(min, Number.parseInt(digits, 10)));
}

/**
 * The note shown beside a field whose typed number was out of range and was
 * clamped on leaving it, or null when the typed text stands as it was.
 */
export function clampNote(text: string, min: number, max: number): string | null {
  const digits = normaliseDigits(text);
  if (digits === '') return null;
  const typed = Number.parseInt(digits, 10);
  if (typed >= min && typed <= max) return null;
  return `${valueOnBlur(text, min, max)} に補正しました（入力: ${text.trim()}）`;
}
