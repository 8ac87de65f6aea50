/** The eight overall-diagnosis modules, in their fixed order. */
export const FORTUNE_MODULE_IDS = [
  'basicPersonality',
  'innerEssence',
  'insenGogyo',
  'daiunStart',
  'lifeBiorhythm',
  'wealthFortune',
  'keyPersons',
  'majorTurningPoints',
] as const;
export type FortuneModuleId = (typeof FORTUNE_MODULE_IDS)[number];
