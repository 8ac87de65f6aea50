import { afterEach, describe, expect, it } from 'vitest';
import { setClock } from '../platform/clock';
import { sampleRecord } from '../records/testing/customers';
import { headerField, parseCsv, readBirthday, readBirthtime, readCustomerCsv, readGender, writeCustomerCsv } from './csv';

afterEach(() => setClock());

describe('writeCustomerCsv', () => {
  it('writes the ten columns, quotes only where needed, CR LF and no final break', () => {
    const text = writeCustomerCsv([
      sampleRecord({
        id: 'a',
        name: '山田, "花子"',
        birthtime: '07:05',
        gender: 'male',
        nikkan: '丙',
        kakuryoku: ['一気格', '従旺格'],
        kanteiDates: ['2024-05-03', '2024-06-01'],
        memo: '一行目\r\n二行目\n三行目',
        createdAt: Date.UTC(2024, 4, 3, 9, 15),
      }),
      sampleRecord({ id: 'b', name: '無印', memo: ' 前後の空白 ' }),
    ]);
    expect(text.split('\r\n')[0]).toBe('id,氏名,生年月日,出生時刻,性別,日干,格局,鑑定日,メモ,登録日時');
    expect(text).toBe(
      'id,氏名,生年月日,出生時刻,性別,日干,格局,鑑定日,メモ,登録日時\r\n' +
        'a,"山田, ""花子""",1985-04-12,07:05,男性,丙,一気格・従旺格,2024-05-03・2024-06-01,"一行目\r\n二行目\n三行目",2024-05-03T09:15:00.000Z\r\n' +
        'b,無印,1985-04-12,,女性,甲,,2024-05-03, 前後の空白 ,2023-11-14T22:13:20.000Z',
    );
  });

  // A spreadsheet would run these as formulas or links; the apostrophe makes them text.
  const formulaLike = ['=1+1', "+cmd|' /C calc'!A0", '-1+1', '@SUM(1)', '=HYPERLINK("http://x","y")', '\tTAB', '\r=CR', "'=quoted"];

  it('a cell a spreadsheet would run gets a leading apostrophe, which the import removes again', () => {
    const records = formulaLike.map((text, i) => sampleRecord({ id: `r${i}`, name: text, memo: text }));
    const text = writeCustomerCsv(records);
    const rows = parseCsv(text).slice(1);
    for (const [i, row] of rows.entries()) {
      expect(text).toContain(`'${formulaLike[i]!.replaceAll('"', '""')}`);
      expect([row[1], row[8]]).toEqual([formulaLike[i], formulaLike[i]]);
    }
    // Only the one apostrophe of the export goes; other cells keep theirs.
    expect(parseCsv("'=x,''=y,'plain,a'=b")).toEqual([['=x', "'=y", "'plain", "a'=b"]]);
  });

  it('an instant no date can hold is written empty instead of failing the export', () => {
    expect(writeCustomerCsv([sampleRecord({ createdAt: 1e300 })]).endsWith(',')).toBe(true);
  });
});

describe('parseCsv', () => {
  it.each([
    ['CR, LF and CR LF breaks', 'a,b\rc,d\ne,f\r\ng,h', [['a', 'b'], ['c', 'd'], ['e', 'f'], ['g', 'h']]],
    ['a leading byte-order mark', '\uFEFFa,b', [['a', 'b']]],
    ['quotes opening mid-field', 'ab"c,d"e,f', [['abc,de', 'f']]],
    ['doubled quotes and breaks in quotes', '"say ""hi""\r\nthere",x', [['say "hi"\r\nthere', 'x']]],
    ['blank records dropped', 'a\r\n\r\n , \r\nb\r\n', [['a'], ['b']]],
    ['an unterminated quote runs to the end', '"abc\ndef', [['abc\ndef']]],
    ['a trailing comma keeps its empty field', 'a,', [['a', '']]],
  ])('%s', (_, text, expected) => {
    expect(parseCsv(text)).toEqual(expected);
  });
});

describe('header aliases', () => {
  it.each([
    ['Name', 'name'],
    ['NAME', 'name'],
    [' 名前 ', 'name'],
    ['KanteiDates', 'kanteiDates'],
    ['Kantei Dates', undefined],
    ['格・局', 'kakuryoku'],
    ['登録日', 'createdAt'],
    ['CreatedAt', 'createdAt'],
    ['時刻', 'birthtime'],
  ])('%s → %s', (cell, field) => {
    expect(headerField(cell)).toBe(field);
  });
});

describe('field rules', () => {
  it.each([
    ['1990年6月15日', '1990-06-15'],
    ['1990/6/5', '1990-06-05'],
    [' 1990-02-31 ', '1990-02-31'],
    ['90-06-15', null],
    ['1990-13-01', null],
    ['1990-06-00', null],
    ['1990-06-15x', null],
    ['１９９０-06-15', null],
  ])('birthday %s → %s', (text, expected) => {
    expect(readBirthday(text)).toBe(expected);
  });

  it.each([
    ['9時5分', '09:05'],
    ['23:59', '23:59'],
    ['24:00', undefined],
    ['12:60', undefined],
    ['noon', undefined],
    ['', undefined],
    // As spreadsheets write back a recognised time (LibreOffice Calc, Excel).
    ['09:30:00', '09:30'],
    ['09:30:00 AM', '09:30'],
    ['11:59:00 PM', '23:59'],
    ['12:05:00 AM', '00:05'],
    ['12:05:00 PM', '12:05'],
    ['午後 3:07:00', '15:07'],
    ['13:00:00 PM', undefined],
    ['0:10:00 AM', undefined],
    ['午前 9:30:00 PM', undefined],
    ['24:00:00', undefined],
  ])('birthtime %s → %s', (text, expected) => {
    expect(readBirthtime(text)).toBe(expected);
  });

  it.each([
    ['M', 'male'],
    ['f', 'female'],
    [' 男 ', 'male'],
    ['女性', 'female'],
    ['男の子', null],
    ['constructor', null],
  ])('gender %s → %s', (text, expected) => {
    expect(readGender(text)).toBe(expected);
  });
});

describe('readCustomerCsv', () => {
  it.each([
    ['only a header', 'id,氏名,生年月日', 'データ行がありません（ヘッダ行＋1行以上が必要です）'],
    ['nothing', '', 'データ行がありません（ヘッダ行＋1行以上が必要です）'],
    ['no birthday column', '氏名,性別\r\n山田,女', 'ヘッダに「氏名」「生年月日」列が見つかりません'],
    ['mojibake header', '\uFFFD\uFFFD,\uFFFD\uFFFD\r\nx,y', 'ヘッダに「氏名」「生年月日」列が見つかりません'],
  ])('%s gives the error', (_, text, error) => {
    expect(readCustomerCsv(text)).toEqual({ ok: false, error });
  });

  it('converts rows and warns for each skipped one by its number', () => {
    setClock(() => 1_000);
    const text = [
      'Name,birthday,gender,時刻,id,日干,格局,鑑定日,memo,登録日時,extra',
      '  山田 ,1990年6月15日,f,9時5分,,丙 , 一気格 ;従旺格|,2024-05-03、2024-06-01, メモ ,2024-05-03T09:15:00.000Z,x',
      '',
      ' ,1990/6/5,男性,24:00,id-2,,,,,not a date,',
      '鈴木,90-06-15,男,,,,,,,,',
      ',1990-01-01,男の子,,,,,,,,',
    ].join('\r\n');
    const read = readCustomerCsv(text);
    if (!read.ok) throw new Error(read.error);
    expect(read.warnings).toEqual([
      '4行目: 生年月日または性別が不正のため読み飛ばしました（鈴木）',
      '5行目: 生年月日または性別が不正のため読み飛ばしました（無名）',
    ]);
    expect(read.records).toEqual([
      {
        id: expect.stringMatching(/^[0-9a-f-]{36}$/),
        name: '山田',
        birthday: '1990-06-15',
        birthtime: '09:05',
        gender: 'female',
        createdAt: Date.UTC(2024, 4, 3, 9, 15),
        nikkan: '丙',
        kakuryoku: ['一気格', '従旺格'],
        kanteiDates: ['2024-05-03', '2024-06-01'],
        memo: ' メモ ',
      },
      {
        id: 'id-2',
        name: '（無名）',
        birthday: '1990-06-05',
        gender: 'male',
        createdAt: 1_000,
        nikkan: '',
        kakuryoku: [],
        kanteiDates: [],
        memo: '',
      },
    ]);
  });

  it('a short record reads missing cells as empty', () => {
    const read = readCustomerCsv('氏名,生年月日,性別,メモ\r\n山田,1990-01-01,女');
    expect(read.ok && read.records[0]!.memo).toBe('');
  });
});
