// The page's on-screen keys, for a screen without a keyboard: Enter, Esc and Tab, and a
// Keyboard button that opens the device's own keyboard on a hidden text field. What the
// player types there reaches the game as the keys it stands for. A key goes to the game as
// a key press and release on the document, where the game hears the keyboard; a tap on a
// key is no touch or mouse event for the game.
'use strict';
(function () {
  const block = document.getElementById('screen-keys');
  const field = document.getElementById('screen-text');
  if (!block || !field) return;

  function send(key) {
    for (const type of ['keydown', 'keyup']) {
      document.dispatchEvent(new KeyboardEvent(type, {key, bubbles: true, cancelable: true}));
    }
  }

  // The field holds a few characters of its own before what was typed, so that Backspace
  // has something to delete even when nothing was typed; `typed` is what the game has of
  // the field's text. Every change of the field goes to the game as Backspaces and
  // characters, also while an input method composes a word (it may replace what it showed).
  const Start = '##';
  let typed = '';
  function reset() {
    typed = '';
    field.value = Start;
    field.setSelectionRange(Start.length, Start.length);
  }
  function sync(composing) {
    const value = field.value;
    let kept = 0;
    const old = Start + typed;
    while (kept < old.length && kept < value.length && old[kept] === value[kept]) kept++;
    for (let i = kept; i < old.length; i++) send('Backspace');
    for (const character of value.slice(kept)) send(character);
    typed = value.startsWith(Start) ? value.slice(Start.length) : '';
    // Between words the field starts over; an input method keeps its word until it is done.
    if (!composing && (!value.startsWith(Start) || typed.length > 16)) reset();
  }
  field.addEventListener('input', (e) => sync(e.isComposing));
  field.addEventListener('compositionend', () => sync(false));
  field.addEventListener('keydown', (e) => {
    // A real key (a keyboard, or a phone that sends its keys) reaches the game by itself,
    // through the document; the field must not also take it as text. An input method's
    // keys have no name: their text comes as input.
    if (e.isComposing || e.key === 'Unidentified' || e.key === 'Process') return;
    if (e.ctrlKey || e.metaKey) return;
    e.preventDefault();
    reset();
  });
  field.addEventListener('blur', reset);
  reset();

  // A tap acts when the finger lifts; its touches are kept from the page, so that no mouse
  // event is made up from them and the field keeps the focus (and the keyboard stays open).
  function onTap(button, action) {
    button.addEventListener('touchstart', (e) => e.preventDefault(), {passive: false});
    button.addEventListener('touchend', (e) => {
      e.preventDefault();
      action();
    }, {passive: false});
    button.addEventListener('click', (e) => {
      action();
      if (document.activeElement === e.currentTarget) e.currentTarget.blur();  // keys go on to the game
    });
  }
  for (const button of block.querySelectorAll('button[data-key]')) {
    onTap(button, () => {
      reset();
      send(button.dataset.key);
    });
  }
  const keyboard = document.getElementById('screen-keyboard');
  if (keyboard) {
    onTap(keyboard, () => {
      if (document.activeElement === field) {
        field.blur();
      } else {
        field.focus({preventScroll: true});
      }
    });
  }

  // The canvas is laid out when the window changes size; the page's own blocks (these
  // keys, the rules opened or closed) change the room left for it too.
  const stage = document.getElementById('stage');
  if (stage && window.ResizeObserver) {
    let width = -1, height = -1;
    new ResizeObserver(() => {
      if (stage.clientWidth === width && stage.clientHeight === height) return;
      width = stage.clientWidth;
      height = stage.clientHeight;
      window.dispatchEvent(new Event('resize'));
    }).observe(stage);
  }
})();
