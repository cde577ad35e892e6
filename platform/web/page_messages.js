// The page's messages under the canvas: lines of text that a screen reader reads out and
// the browser can copy or translate (the canvas holds only pictures), each under a key so
// that a message is said once and can be taken back, with the buttons that go with it.
'use strict';
(function () {
  const page = Module.vortelPage;
  const area = document.getElementById('messages');

  // Says `text` under `key` (a line said before under that key is replaced), with buttons
  // given as [label, action] pairs; an action's button is taken away with its line.
  page.say = (key, text, buttons = []) => {
    let line = area.querySelector(`p[data-key="${key}"]`);
    if (!line) {
      line = document.createElement('p');
      line.dataset.key = key;
      area.appendChild(line);
    }
    line.textContent = text;
    for (const [label, action] of buttons) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      button.addEventListener('click', (e) => {
        e.currentTarget.blur();  // keys go on to the game
        action();
      });
      line.append(' ', button);
    }
    area.hidden = false;
    return line;
  };

  page.unsay = (key) => {
    const line = area.querySelector(`p[data-key="${key}"]`);
    if (line) line.remove();
    area.hidden = area.childElementCount === 0;
  };
})();
