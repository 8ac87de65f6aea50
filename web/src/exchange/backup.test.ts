import { describe, expect, it } from 'vitest';
import { defaultSettings } from '../records/settingsStore';
import { sampleRecord } from '../records/testing/customers';
import {
  fullBackupText,
  meiboBackupText,
  normaliseRecords,
  readFortune,
  readRestoreFile,
  restoreSummary,
  skippedLine,
} from './backup';

const at = () => 42;
const exportedAt = Date.UTC(2024, 4, 3, 9, 15);

describe('backup documents', () => {
  it('write members in order, two-space indentation, LF, no final break', () => {
    const record = sampleRecord({ interpretationOverrides: { honshitsu: '本文' } });
    const meibo = meiboBackupText([record], exportedAt);
    expect(meibo.startsWith('{\n  "app": "hoshido",\n  "kind": "meibo-backup",\n  "version": 1,\n  "exportedAt": "2024-05-03T09:15:00.000Z",\n  "records": [\n    {\n      "id": "c1",')).toBe(true);
    expect(meibo.endsWith('}')).toBe(true);
    expect(meibo).not.toMatch(/\r|\uFEFF/);
    const full = JSON.parse(
      fullBackupText({ customers: [record], dictionary: { 'a.1': ['x'] }, fortune: defaultSettings(), tone: 'gentle' }, exportedAt),
    ) as Record<string, unknown>;
    expect(Object.keys(full)).toEqual(['app', 'kind', 'version', 'exportedAt', 'customers', 'dictionary', 'settings']);
    expect(Object.keys((full.settings as { fortune: object }).fortune)).toEqual(Object.keys(defaultSettings()));
  });
});

describe('normaliseRecords', () => {
  it('skips elements lacking required fields and fills the rest', () => {
    const { records, warnings } = normaliseRecords(
      [
        { name: '性別なし', birthday: '1990-01-01' },
        'not an object',
        {
          id: '',
          name: '佐藤',
          birthday: 'x',
          gender: 'male',
          birthtime: 5,
          createdAt: 1e300,
          nikkan: 3,
          kakuryoku: ['a', 1],
          kanteiDates: 'no',
          memo: null,
          cachedTags: { 'takao-standard': { nikkan: '甲', kakuryoku: [] } },
          interpretationOverrides: { honshitsu: '本文', yosen: '', tekishoku: 1, __proto__: 'x' },
        },
        { id: 'k', name: '空', birthday: 'b', gender: 'female', interpretationOverrides: ['list'] },
      ],
      at,
    );
    expect(warnings).toEqual(['1件目: 必須項目が欠けているため読み飛ばしました', '2件目: 必須項目が欠けているため読み飛ばしました']);
    expect(records[0]).toEqual({
      id: expect.stringMatching(/^[0-9a-f-]{36}$/),
      name: '佐藤',
      birthday: 'x',
      gender: 'male',
      createdAt: 42,
      nikkan: '',
      kakuryoku: ['a'],
      kanteiDates: [],
      memo: '',
      interpretationOverrides: { honshitsu: '本文' },
    });
    expect(records[1]).not.toHaveProperty('interpretationOverrides');
    expect(normaliseRecords({}, at)).toEqual({ records: [], warnings: ['顧客データが配列ではありません'] });
  });
});

describe('readRestoreFile', () => {
  const full = (members: Record<string, unknown>) => JSON.stringify({ app: 'hoshido', kind: 'full-backup', version: 1, ...members });

  it.each([
    ['not JSON', '{', 'JSONの解析に失敗しました'],
    ['a list', '[]', 'バックアップファイルの形式が不正です'],
    ['null', 'null', 'バックアップファイルの形式が不正です'],
    ['another product', JSON.stringify({ app: 'other', kind: 'full-backup' }), 'HOSHIDOのバックアップファイルではありません'],
    ['an unknown kind', JSON.stringify({ app: 'hoshido', kind: 'x' }), 'HOSHIDOのバックアップファイルではありません'],
  ])('%s is refused', (_, text, error) => {
    expect(readRestoreFile(text, at)).toEqual({ ok: false, errors: [error] });
  });

  it('a register backup restores clients only, whatever its app', () => {
    const read = readRestoreFile(JSON.stringify({ app: 'other', kind: 'meibo-backup', records: [sampleRecord()] }), at);
    if (!read.ok) throw new Error();
    expect(read.data).toMatchObject({ dictionary: {}, fortune: null, tone: null, warnings: [] });
    expect(restoreSummary(read.data)).toBe('顧客 1件・辞書 0項目・設定 なし・文体 なし');
  });

  it('checks the dictionary, the settings fields and the tone', () => {
    const read = readRestoreFile(
      full({
        dictionary: { ok: ['段落'], empty: [], text: '文', mixed: ['a', 1] },
        settings: {
          tone: 'assertive',
          fortune: {
            appZoom: 2.0,
            appTheme: 'blue',
            pdfTheme: 'mystic-purple',
            outputSettings: { basicPersonality: false, keyPersons: 'yes' },
            customTexts: { a: ['x', 'y'], b: 'l1\n\n  \nl2', c: 3, d: '' },
            labelOverrides: { nikkan: '日主', x: 1 },
            customSections: [
              { id: 's', target: 'sogo', title: 't', content: 'c', isEnabled: true },
              { id: 's2', target: 'other', title: 't', content: 'c', isEnabled: true },
            ],
            aishoLayoutId: '',
            ageDisplayMode: 'kazoedoshi',
            unknownField: 1,
          },
        },
      }),
      at,
    );
    if (!read.ok) throw new Error();
    expect(read.data.dictionary).toEqual({ ok: ['段落'] });
    expect(read.data.tone).toBe('assertive');
    expect(read.data.fortune).toEqual({
      outputSettings: { basicPersonality: false },
      customTexts: { a: ['x', 'y'], b: ['l1', 'l2'] },
      pdfTheme: 'mystic-purple',
      appZoom: 2.0,
      ageDisplayMode: 'kazoedoshi',
      labelOverrides: { nikkan: '日主' },
      customSections: [{ id: 's', target: 'sogo', title: 't', content: 'c', isEnabled: true }],
    });
    expect(read.data.warnings).toEqual([
      '辞書「empty」は形式が不正のため読み飛ばしました',
      '辞書「text」は形式が不正のため読み飛ばしました',
      '辞書「mixed」は形式が不正のため読み飛ばしました',
      '設定「outputSettings」の不正な1件を読み飛ばしました',
      '設定「customTexts」の不正な2件を読み飛ばしました',
      '設定「appTheme」は形式が不正のため現在の値を維持します',
      '設定「aishoLayoutId」は形式が不正のため現在の値を維持します',
      '設定「labelOverrides」の不正な1件を読み飛ばしました',
      '設定「customSections」の不正な1件を読み飛ばしました',
    ]);
    expect(restoreSummary(read.data)).toBe('顧客 0件・辞書 1項目・設定 あり・文体 あり');
  });

  it('settings that give no accepted field count as none', () => {
    expect(readFortune({ appTheme: 'blue' }).fortune).toBeNull();
    expect(readFortune('x')).toEqual({ fortune: null, warnings: [] });
  });
});

describe('skippedLine', () => {
  it.each([
    [[], null],
    [['a'], '読み飛ばし: a'],
    [['a', 'b', 'c'], '読み飛ばし: a ／ b ／ c'],
    [['a', 'b', 'c', 'd', 'e'], '読み飛ばし: a ／ b ／ c ほか2件'],
  ])('%j', (warnings, expected) => {
    expect(skippedLine(warnings)).toBe(expected);
  });
});
