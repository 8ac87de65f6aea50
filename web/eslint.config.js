import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import { readdirSync } from 'node:fs';

// The floors of the page, lowest first (docs/architecture.md): platform, core,
// records and texts, state, exchange, screens/shared, report, the tab folders,
// the shell, app. Each folder may import only from floors below it; the rules
// below name what a folder must not reach, read from the import's path.
const screenFolders = readdirSync(`${import.meta.dirname}/src/screens`, { withFileTypes: true })
  .filter((e) => e.isDirectory() && e.name !== 'shared')
  .map((e) => e.name);
const tabFolders = screenFolders.filter((name) => name !== 'shell');
const either = (names) => `(${names.join('|')})`;
const layer = (files, regex, message) => ({
  files,
  ignores: ['**/*.test.{ts,tsx}'],
  rules: { 'no-restricted-imports': ['error', { patterns: [{ regex, message }] }] },
});
const layers = [
  layer(['src/platform/**'], '^\\.\\./', 'platform/ imports nothing of the page.'),
  layer(['src/core/**'], '^\\.\\./(?!platform/)', 'core/ imports only platform/.'),
  layer(
    ['src/records/**', 'src/texts/**'],
    '(^|/)(state|exchange|screens|report|app)/',
    'records/ and texts/ import only core/ and platform/.',
  ),
  layer(['src/state/**'], '(^|/)(exchange|screens|report|app)/', 'state/ never imports screens/, report/ or app/.'),
  layer(['src/exchange/**'], '(^|/)(screens|report|app)/', 'exchange/ never imports screens/, report/ or app/.'),
  layer(
    ['src/screens/shared/**'],
    `(^|/)(app|report)/|^(\\.\\./){1,2}${either(screenFolders)}/`,
    'screens/shared/ never imports a tab folder, the shell, report/ or app/.',
  ),
  layer(['src/report/**'], `(^|/)app/|(^|/)screens/${either(screenFolders)}/`, 'report/ imports screens/shared/, never a tab or the shell.'),
  ...tabFolders.map((tab) =>
    layer(
      [`src/screens/${tab}/**`],
      `(^|/)app/|^\\.\\./${either(screenFolders.filter((name) => name !== tab))}/`,
      `screens/${tab}/ imports screens/shared/ and lower floors, never another tab folder, the shell or app/.`,
    ),
  ),
];

export default tseslint.config(
  { ignores: ['dist', 'node_modules'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    // Browser tests run in node and hand functions to the page.
    files: ['e2e/**/*.mjs', 'bench/**/*.mjs'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
  {
    files: ['public/**/*.js'],
    languageOptions: { globals: globals.serviceworker },
  },
  {
    files: ['**/*.{ts,tsx}'],
    plugins: { 'react-hooks': reactHooks },
    rules: {
      ...reactHooks.configs.recommended.rules,
      '@typescript-eslint/no-unused-vars': ['error', { varsIgnorePattern: '^_', argsIgnorePattern: '^_' }],
    },
  },
  ...layers,
);
