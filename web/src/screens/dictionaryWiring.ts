// Loads the user dictionary once the screen opens and hands it to the
// appraisal state. Filled in when the dictionary store is wired.
export function dictionaryHandOver(): void {}
