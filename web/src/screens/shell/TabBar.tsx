import { TABS } from './tabs';
import { tabStore, useTabs } from '../../state/tabStore';

export function TabBar() {
  const active = useTabs((s) => s.activeTab);
  return (
    <div
      role="tablist"
      aria-label="鑑定結果の切り替え"
      className="flex gap-1 overflow-x-auto rounded-xl bg-stone-200/70 p-1 print:hidden dark:bg-stone-800/70"
    >
      {TABS.map((tab) => {
        const selected = tab.id === active;
        return (
          <button
            key={tab.id}
            type="button"
            role="tab"
            aria-selected={selected}
            onClick={() => tabStore.getState().setTab(tab.id)}
            className={`shrink-0 rounded-lg px-4 py-2 text-sm font-bold whitespace-nowrap ${
              selected
                ? 'bg-white text-indigo-700 shadow-sm dark:bg-stone-950 dark:text-indigo-300'
                : 'text-stone-600 hover:bg-white/50 dark:text-stone-300 dark:hover:bg-stone-900/50'
            }`}
          >
            {tab.label}
          </button>
        );
      })}
    </div>
  );
}
