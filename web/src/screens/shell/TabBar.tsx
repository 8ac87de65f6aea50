import { useLayoutEffect, useRef, type KeyboardEvent } from 'react';
import { TABS } from './tabs';
import { tabStore, useTabs, type TabId } from '../../state/tabStore';

// Keys that move between tabs: the list is one stop of the Tab key, and the
// arrows, Home and End choose the tab (the usual pattern of a tab list).
const STEPS: Record<string, (at: number) => number> = {
  ArrowRight: (at) => (at + 1) % TABS.length,
  ArrowLeft: (at) => (at - 1 + TABS.length) % TABS.length,
  Home: () => 0,
  End: () => TABS.length - 1,
};

export function TabBar() {
  const active = useTabs((s) => s.activeTab);
  const bar = useRef<HTMLDivElement>(null);
  // The register card above the bar comes and goes with the tab: the page
  // scrolls by as much, so the bar stays under the pointer.
  const topBefore = useRef<number | null>(null);
  const choose = (tab: TabId) => {
    topBefore.current = bar.current?.getBoundingClientRect().top ?? null;
    tabStore.getState().setTab(tab);
  };
  useLayoutEffect(() => {
    const before = topBefore.current;
    topBefore.current = null;
    if (before === null || !bar.current) return;
    const moved = bar.current.getBoundingClientRect().top - before;
    if (moved !== 0) window.scrollBy(0, moved);
  }, [active]);
  const onKeyDown = (e: KeyboardEvent<HTMLDivElement>) => {
    const step = STEPS[e.key];
    if (!step || e.altKey || e.ctrlKey || e.metaKey) return;
    e.preventDefault();
    const next = TABS[step(TABS.findIndex((t) => t.id === active))]?.id;
    if (next === undefined) return;
    choose(next);
    e.currentTarget.querySelector<HTMLElement>(`[data-tab="${next}"]`)?.focus();
  };
  return (
    <div
      ref={bar}
      role="tablist"
      aria-label="鑑定結果の切り替え"
      onKeyDown={onKeyDown}
      className="flex gap-1 overflow-x-auto rounded-xl bg-stone-200/70 p-1 print:hidden dark:bg-stone-800/70"
    >
      {TABS.map((tab) => (
        <TabButton
          key={tab.id}
          label={tab.label}
          id={tab.id}
          selected={tab.id === active}
          onChoose={choose}
        />
      ))}
    </div>
  );
}

function TabButton({
  id,
  label,
  selected,
  onChoose,
}: {
  id: TabId;
  label: string;
  selected: boolean;
  onChoose(tab: TabId): void;
}) {
  return (
    <button
      type="button"
      role="tab"
      data-tab={id}
      aria-selected={selected}
      tabIndex={selected ? 0 : -1}
      onClick={() => onChoose(id)}
      className={`shrink-0 rounded-lg px-4 py-2 text-sm font-bold whitespace-nowrap ${
        selected
          ? 'bg-white text-indigo-700 shadow-sm dark:bg-stone-950 dark:text-indigo-300'
          : 'text-stone-600 hover:bg-white/50 dark:text-stone-300 dark:hover:bg-stone-900/50'
      }`}
    >
      {label}
    </button>
  );
}
