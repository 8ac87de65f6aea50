// Installed by the host at document start in its own pages. Keys and pointer
// presses reach the page by separate queues, so on a busy page a click can
// overtake keys typed before it, or keys typed after a click can overtake it.
// Ahead of every press the host calls __hoshidoPress with the number of keys
// (other than modifiers) typed before it since the page loaded; this script
// puts keys and presses back in that order:
// - a press that arrives before keys typed ahead of it keeps the focus where
//   it is (its mouse-down default is prevented) until those keys have been
//   handled, then moves the focus as the press would have;
// - keys typed after a press that has not arrived yet are held and typed into
//   whatever that press focuses.
(() => {
  if (window.__hoshidoPress) return;
  const MODIFIERS = new Set(['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock', 'NumLock', 'ScrollLock',
    'Fn', 'FnLock', 'Hyper', 'Super', 'Symbol', 'SymbolLock', 'OS']);
  // Longest wait for an event the host announced; past it, whatever is held is let go.
  const GIVE_UP_MS = 10000;

  let keysSeen = 0;
  const pressesAhead = []; // keys typed before each announced press not seen here yet
  const focusQueue = []; // presses seen here early: { target, keysBefore }
  const heldKeys = []; // keys typed after a press not seen here yet: { index, key, shiftKey, shortcut }
  let giveUpTimer = 0;

  const focusableOf = (node) => {
    const el = node instanceof Element ? node : node && node.parentElement;
    const label = el && el.closest('label');
    if (label && label.control) return label.control;
    return el && el.closest('input, select, textarea, button, a[href], [tabindex], [contenteditable]');
  };
  const focusAsPressed = ({ target }) => {
    const el = focusableOf(target);
    if (!el || el.disabled) {
      if (document.activeElement instanceof HTMLElement) document.activeElement.blur();
      return;
    }
    el.focus();
    // A click into a text puts the caret there; the end is the nearest we know.
    // Numeric fields select their whole text on focus, as a click does.
    if (el instanceof HTMLInputElement && el.type === 'text' && el.inputMode !== 'numeric') {
      el.setSelectionRange(el.value.length, el.value.length);
    }
  };
  const tabFrom = (el, backwards) => {
    const all = [...document.querySelectorAll('input, select, textarea, button, a[href], [tabindex]')].filter(
      (x) => x.tabIndex >= 0 && !x.disabled && x.getClientRects().length > 0,
    );
    const next = all[all.indexOf(el) + (backwards ? -1 : 1)];
    if (next) next.focus();
  };
  const typeKey = ({ key, shiftKey, shortcut }) => {
    if (shortcut) return; // a shortcut's moment has passed
    if (key === 'Tab') tabFrom(document.activeElement, shiftKey);
    else if (key === 'Backspace') document.execCommand('delete');
    else if (key === 'Delete') document.execCommand('forwardDelete');
    else if (key.length === 1 || key === 'Enter') document.execCommand('insertText', false, key === 'Enter' ? '\n' : key);
  };

  // Moves the focus for presses whose earlier keys are all handled, then types
  // the held keys that belong after them.
  const settle = () => {
    let moved = false;
    while (focusQueue.length > 0 && focusQueue[0].keysBefore <= keysSeen) {
      focusAsPressed(focusQueue.shift());
      moved = true;
    }
    if (focusQueue.length > 0) return moved;
    const upTo = pressesAhead.length > 0 ? pressesAhead[0] : Infinity;
    while (heldKeys.length > 0 && heldKeys[0].index <= upTo) typeKey(heldKeys.shift());
    return moved;
  };
  const waiting = () => pressesAhead.length > 0 || focusQueue.length > 0 || heldKeys.length > 0;
  const watch = () => {
    clearTimeout(giveUpTimer);
    if (!waiting()) return;
    const due = performance.now() + GIVE_UP_MS;
    const check = () => {
      // A timer that runs late shows a page still busy with what came before: wait on.
      if (performance.now() - due > 250) return watch();
      // An announced event never came (or the counts disagree): let everything go.
      pressesAhead.length = 0;
      for (const press of focusQueue) keysSeen = Math.max(keysSeen, press.keysBefore);
      settle();
    };
    giveUpTimer = setTimeout(check, GIVE_UP_MS);
  };

  window.__hoshidoPress = (keysBefore) => {
    pressesAhead.push(keysBefore);
    watch();
  };

  addEventListener(
    'keydown',
    (e) => {
      if (!e.isTrusted || MODIFIERS.has(e.key)) return;
      // Every key before this one is handled by now. A focus moved here came
      // too late for this key's own target: it is typed where the focus went.
      const focusMoved = settle();
      keysSeen += 1;
      const typedAfterUnseenPress = pressesAhead.length > 0 && keysSeen > pressesAhead[0];
      if (focusMoved || typedAfterUnseenPress || heldKeys.length > 0) {
        e.preventDefault();
        e.stopImmediatePropagation();
        heldKeys.push({ index: keysSeen, key: e.key, shiftKey: e.shiftKey, shortcut: e.ctrlKey || e.metaKey || e.altKey });
      }
      if (focusQueue.length > 0 || heldKeys.length > 0) setTimeout(settle, 0);
      watch();
    },
    true,
  );

  addEventListener(
    'mousedown',
    (e) => {
      if (!e.isTrusted) return;
      const keysBefore = pressesAhead.length > 0 ? pressesAhead.shift() : keysSeen;
      const heldAfter = heldKeys.filter((k) => k.index > keysBefore).length;
      // More keys here than the host counted before this press, none held:
      // the counts disagree (a key the host did not see); follow the host's.
      if (focusQueue.length === 0 && keysSeen - heldAfter > keysBefore) keysSeen = keysBefore + heldAfter;
      if (keysSeen < keysBefore || focusQueue.length > 0) {
        e.preventDefault(); // the focus stays for the keys still on their way
        focusQueue.push({ target: e.target, keysBefore });
      }
      setTimeout(settle, 0); // after the press has moved the focus
      watch();
    },
    true,
  );
})();
