/** Where the backup and restore card stands, first on the settings page; it draws nothing until that card exists. */
export function BackupCardSlot() {
  return null;
}
