// グループ相性: 3–12 clients of the register chosen by search and tick, their
// compatibility matrix from the core (row: the person appraised, column: the
// partner), and per person the partners of the largest and smallest overlap.
// A cell opens that pair in the compatibility screen above.
import { useEffect, useMemo, useState } from 'react';
import { call } from '../../../core/core';
import type { GroupAnswer, GroupCell } from '../../../core/practiceRecords';
import type { CustomerRecord } from '../../../records/customer';
import { recordToInput } from '../../../records/customerRecords';
import { meiboStore, useMeibo } from '../../../records/meiboStore';
import { Card } from '../../shared/Card';
import { appraisalStore, useAppraisal } from '../../../state/appraisalStore';
import { tabStore } from '../../../state/tabStore';
import { RELATIONSHIP_TYPE_NAMES } from '../layouts';

const MIN_PEOPLE = 3;
const MAX_PEOPLE = 12;
const SHOWN_MATCHES = 30;

const inputClass =
  'rounded-lg border border-stone-300 bg-white px-3 py-1.5 text-sm dark:border-stone-700 dark:bg-stone-900';

const percent = (ratio: number) => `${(100 * ratio).toFixed(1)}%`;

/** Person i appraised, partner j: the ordinary compatibility screen, scrolled into view. */
function openPair(person: CustomerRecord, partner: CustomerRecord): void {
  appraisalStore().getState().setInput(recordToInput(person), person.id);
  tabStore.getState().sendPartnerToAisho(recordToInput(partner));
  window.scrollTo({ top: 0 });
}

export function GroupAishoView() {
  const records = useMeibo((s) => s.records);
  const schoolId = useAppraisal((s) => s.schoolId);
  const [query, setQuery] = useState('');
  const [chosenIds, setChosenIds] = useState<string[]>([]);
  useEffect(() => void meiboStore.getState().load(), []);

  const byId = useMemo(() => new Map(records.map((r) => [r.id, r])), [records]);
  const chosen = useMemo(
    () => chosenIds.map((id) => byId.get(id)).filter((r): r is CustomerRecord => r !== undefined),
    [chosenIds, byId],
  );
  const matches = useMemo(() => {
    const q = query.trim().toLowerCase();
    if (q === '') return [];
    return records.filter((r) => r.name.toLowerCase().includes(q) || r.birthday.includes(q)).slice(0, SHOWN_MATCHES);
  }, [records, query]);

  const answer = useMemo(() => {
    if (chosen.length < MIN_PEOPLE) return null;
    return call('groupCompatibility', { people: chosen.map((r) => ({ input: recordToInput(r) })), schoolId });
  }, [chosen, schoolId]);

  const toggle = (id: string) =>
    setChosenIds((ids) => (ids.includes(id) ? ids.filter((x) => x !== id) : ids.length < MAX_PEOPLE ? [...ids, id] : ids));

  return (
    <Card heading="グループ相性（3〜12人の相性を一覧）">
      <div className="flex flex-col gap-3" data-testid="group-aisho">
        <div className="flex flex-wrap items-center gap-2 text-sm">
          <input type="search" aria-label="グループに加える顧客を検索" placeholder="名簿から氏名・生年月日で検索"
            className={`${inputClass} min-w-60 flex-1`} value={query} onChange={(e) => setQuery(e.currentTarget.value)} />
          <span className="text-stone-500">{`選択 ${chosen.length} / ${MAX_PEOPLE} 人（${MIN_PEOPLE}人以上で表示）`}</span>
          {chosen.length > 0 && (
            <button type="button" className="rounded-lg px-2 py-1 text-xs ring-1 ring-stone-300 dark:ring-stone-600"
              onClick={() => setChosenIds([])}>
              選択を解除
            </button>
          )}
        </div>
        {matches.length > 0 && (
          <ul className="max-h-56 overflow-auto rounded-xl p-2 text-sm ring-1 ring-stone-200 dark:ring-stone-700" aria-label="検索結果">
            {matches.map((r) => (
              <li key={r.id}>
                <label className="flex items-center gap-2 py-0.5">
                  <input type="checkbox" checked={chosenIds.includes(r.id)} onChange={() => toggle(r.id)}
                    disabled={!chosenIds.includes(r.id) && chosenIds.length >= MAX_PEOPLE} />
                  <span className="font-bold">{r.name}</span>
                  <span className="text-xs text-stone-500">{r.birthday}</span>
                </label>
              </li>
            ))}
          </ul>
        )}
        {chosen.length > 0 && (
          <ol className="flex flex-wrap gap-2 text-xs" aria-label="選んだ顧客">
            {chosen.map((r, i) => (
              <li key={r.id} className="flex items-center gap-1 rounded-full bg-indigo-50 px-2 py-1 dark:bg-indigo-950">
                {`${i + 1}. ${r.name}`}
                <button type="button" aria-label={`${r.name} を外す`} onClick={() => toggle(r.id)}>×</button>
              </li>
            ))}
          </ol>
        )}
        {answer !== null && !answer.ok && (
          <p role="alert" className="rounded-lg bg-rose-50 px-3 py-2 text-sm text-rose-700 dark:bg-rose-950 dark:text-rose-300">
            {answer.error}
          </p>
        )}
        {answer?.ok && <GroupMatrix people={chosen} group={answer.value} />}
      </div>
    </Card>
  );
}

function CellButton({ cell, onOpen, label }: { cell: GroupCell; onOpen(): void; label: string }) {
  const mark = cell.strongest;
  return (
    <button type="button" onClick={onOpen} aria-label={label} title="この2人を相性診断で開く"
      className="flex w-full flex-col items-center gap-0.5 rounded-lg px-1 py-1 hover:bg-indigo-50 dark:hover:bg-indigo-950">
      <span className="font-bold tabular-nums">{percent(cell.overlapRatio)}</span>
      <span className="text-[10px] text-stone-500">{RELATIONSHIP_TYPE_NAMES[cell.relationshipType]}</span>
      <span className="text-[10px]">{`日干 ${cell.nikkanLabel}`}</span>
      {mark !== null && (
        <span className={`text-[10px] font-bold ${mark.type === 'sanpou' ? 'text-rose-600 dark:text-rose-400' : 'text-emerald-700 dark:text-emerald-400'}`}>
          {`${mark.type === 'sanpou' ? '⚠' : '✦'}${mark.name}`}
        </span>
      )}
    </button>
  );
}

function GroupMatrix({ people, group }: { people: CustomerRecord[]; group: GroupAnswer }) {
  return (
    <>
      <div className="overflow-auto">
        <table className="border-collapse text-xs" data-testid="group-matrix">
          <thead>
            <tr>
              <th className="p-1 text-left text-stone-500">本人＼お相手</th>
              {people.map((p) => <th key={p.id} className="max-w-24 truncate p-1 font-bold">{p.name}</th>)}
            </tr>
          </thead>
          <tbody>
            {people.map((person, i) => (
              <tr key={person.id} className="border-t border-stone-200 dark:border-stone-700">
                <th className="max-w-28 truncate p-1 text-left font-bold">{person.name}</th>
                {people.map((partner, j) => {
                  const cell = group.cells[i]?.[j];
                  return (
                    <td key={partner.id} className={`min-w-20 p-0.5 text-center ${i === j ? 'bg-stone-100 dark:bg-stone-800' : ''}`}>
                      {cell && <CellButton cell={cell} label={`${person.name} × ${partner.name}`} onOpen={() => openPair(person, partner)} />}
                    </td>
                  );
                })}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <ul className="grid gap-1 text-sm sm:grid-cols-2" aria-label="重なりの最大と最小">
        {people.map((person, i) => {
          const e = group.extremes[i];
          if (!e) return null;
          const ratio = (j: number) => group.cells[i]?.[j]?.overlapRatio ?? 0;
          return (
            <li key={person.id}>
              <span className="font-bold">{person.name}</span>
              {`: 最も重なる ${people[e.largest]?.name}（${percent(ratio(e.largest))}）／ 最も重ならない ${people[e.smallest]?.name}（${percent(ratio(e.smallest))}）`}
            </li>
          );
        })}
      </ul>
      <p className="text-xs text-stone-500">
        行が本人、列がお相手です。セルの数値は宇宙盤の重複度、✦は合法・⚠は散法のうち最も強い結びつきです。セルを押すとその2人を相性診断で開きます。
      </p>
    </>
  );
}
