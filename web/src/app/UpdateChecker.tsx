/** Place of the automatic update check and its corner card. */
export function UpdateChecker() {
  return null;
}
