// Where the canvas, the on-screen keys and the page's text go. The canvas takes the
// largest 4:3 size the browser's window holds beside the keys, as the program places it
// (platform/frame_scaler.cpp: the largest whole-number scale that fits, smoothed when even
// 1:1 does not fit or when the player's fill setting is on). The keys (#screen-keys) stay
// in the window, right below the canvas, or at the top of a column beside it where that
// makes the canvas larger (a wide, short window). The footer (#footer: the help line, the
// rows of controls in #controls, the messages) follows them where it fits; where it does
// not, it scrolls on its own in the room left, and where there is none it goes past the
// window's edge, where the page scrolls to it. Nothing ever covers the canvas, however
// many rows the footer holds.
'use strict';
(function () {
  const root = document.documentElement;
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const keys = document.getElementById('screen-keys');
  const footer = document.getElementById('footer');
  const FrameW = 640, FrameH = 480;
  // A column beside the canvas is at least this wide, and at most this wide; a footer that
  // scrolls below it at least this high.
  const MinSide = 200, MaxSide = 480, MinBelow = 64;
  // The fill setting's bit in the page's settings (page_settings.js).
  const FillBit = 8;
  const filling = () => ((Module.vortelPage.settings || 0) & FillBit) !== 0;

  // The canvas's size in a window of w x h, as the program works it out.
  function frame(w, h) {
    w = Math.max(w, 1);
    h = Math.max(h, 1);
    const factor = Math.min(Math.floor(w / FrameW), Math.floor(h / FrameH));
    if (factor >= 1 && !filling()) return {w: FrameW * factor, h: FrameH * factor};
    if (w * FrameH <= h * FrameW) return {w, h: Math.max(1, Math.floor(w * FrameH / FrameW))};
    return {w: Math.max(1, Math.floor(h * FrameW / FrameH)), h};
  }

  // The height of a part of the page when it is `width` wide (0 for one the page lacks).
  function heightAt(element, width) {
    if (!element || element.hidden) return 0;
    element.style.width = width + 'px';
    element.style.height = '';
    // A part that scrolls may be squeezed where it is measured: its content counts.
    return Math.ceil(Math.max(element.getBoundingClientRect().height, element.scrollHeight));
  }

  function place(layout, [stageW, stageH], keysW, [footerW, footerH]) {
    root.dataset.layout = layout;
    stage.style.width = stageW + 'px';
    stage.style.height = stageH + 'px';
    if (keys) keys.style.width = keysW + 'px';
    footer.style.width = footerW + 'px';
    footer.style.height = footerH === null ? '' : footerH + 'px';
    // Where the program puts the canvas in the stage (it does so again while it runs).
    const c = frame(stageW, stageH);
    canvas.style.left = Math.floor((stageW - c.w) / 2) + 'px';
    canvas.style.top = Math.floor((stageH - c.h) / 2) + 'px';
    canvas.style.width = c.w + 'px';
    canvas.style.height = c.h + 'px';
    canvas.style.imageRendering = c.w % FrameW !== 0 || c.h % FrameH !== 0 ? 'auto' : '';
  }

  let stageSize = '';
  function arrange() {
    if (document.fullscreenElement) return;  // the stage fills the screen
    if (stage.hidden) {
      delete root.dataset.layout;
      return;
    }
    const w = window.innerWidth, h = window.innerHeight;
    // Where the page and the footer were scrolled to stays.
    const scrolled = [window.scrollY, footer.scrollTop];
    // The keys and the footer across the whole width, measured where they would go below.
    root.dataset.layout = 'below';
    const keysBelow = heightAt(keys, w);
    const footerBelow = heightAt(footer, w);
    const below = frame(w, h - keysBelow);
    // Beside: the canvas as high as the window, the column as wide as it leaves.
    const besideFit = frame(w - MinSide - 1, h);
    const side = Math.min(MaxSide, w - besideFit.w - 1);
    const keysBeside = side >= MinSide ? heightAt(keys, side) : Infinity;
    if (side >= MinSide && keysBeside <= h && besideFit.w > below.w) {
      place('beside', [w - side, h], side, [side, h - keysBeside]);
    } else {
      const room = h - keysBelow - below.h;
      if (footerBelow <= room) {
        // The room to spare goes below the footer, so that the keys stay right under the
        // canvas (on a phone in portrait, within reach of the thumbs) and nothing opens a
        // gap between them. A pixel to spare, as below.
        place('below', [w, below.h + 1], w, [w, null]);
      } else if (room - 1 >= MinBelow) {
        // A pixel to spare, so that the stage's proportions still make the canvas this size.
        place('below', [w, below.h + 1], w, [w, room - 1]);
      } else {
        place('scroll', [w, h - keysBelow], w, [w, null]);
      }
    }
    footer.scrollTop = scrolled[1];
    window.scrollTo(window.scrollX, scrolled[0]);
    // The program places the canvas again when the window's size changes: it is told so
    // when only the stage's changed.
    const size = stage.style.width + ' ' + stage.style.height;
    if (size !== stageSize) {
      stageSize = size;
      arranging = true;
      window.dispatchEvent(new Event('resize'));
      arranging = false;
    }
  }

  let arranging = false, due = false;
  function later() {
    if (arranging || due) return;
    due = true;
    requestAnimationFrame(() => {
      due = false;
      arrange();
    });
  }

  // Brings a line of the footer into sight, with the footer where it now goes.
  Module.vortelPage.reveal = (element) => {
    arrange();
    element.scrollIntoView({block: 'nearest'});
  };

  arrange();
  window.addEventListener('resize', () => arranging || arrange());
  document.addEventListener('fullscreenchange', later);
  const fill = document.getElementById('set-fill');
  if (fill) fill.addEventListener('change', later);
  // A line said, a control added or shown: the parts may no longer fit where they are.
  for (const part of [keys, footer]) {
    if (!part) continue;
    new MutationObserver(later).observe(part, {childList: true, subtree: true, characterData: true,
                                               attributes: true, attributeFilter: ['hidden']});
    new ResizeObserver(later).observe(part);
  }
})();
