// The player's settings on the page: four checkboxes under the canvas that do what the
// window's keys do (colour marks, keyboard play, click or tap to move, filling the page),
// kept in the browser's storage from one visit to the next. The game reads them as the
// bits of Module.vortelPage.settings: 1 marks, 2 keyboard, 4 click to move, 8 fill.
'use strict';
(function () {
  const page = Module.vortelPage;
  const StorageKey = 'vortel.settings';
  const names = ['marks', 'keyboard', 'click', 'fill'];
  let kept = {};
  try {
    kept = JSON.parse(localStorage.getItem(StorageKey) || '{}') || {};
  } catch (error) {
    kept = {};  // no storage, or not ours: every setting starts off
  }
  page.settings = 0;
  names.forEach((name, bit) => {
    const box = document.getElementById('set-' + name);
    if (!box) return;
    box.checked = kept[name] === true;
    if (box.checked) page.settings |= 1 << bit;
    box.addEventListener('change', () => {
      page.settings = box.checked ? page.settings | (1 << bit) : page.settings & ~(1 << bit);
      kept[name] = box.checked;
      try {
        localStorage.setItem(StorageKey, JSON.stringify(kept));
      } catch (error) {
        console.warn('vortel: the settings are not kept:', error);
      }
      box.blur();  // keys go on to the game
      if (page.wake) page.wake();  // a resting game takes the change at once
    });
  });
})();
