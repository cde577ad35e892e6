// Where the canvas and the page's text go. The canvas takes the largest 4:3 size the
// browser's window holds, as the program places it (platform/frame_scaler.cpp: the
// largest whole-number scale that fits, smoothed when even 1:1 does not fit or when the
// player's fill setting is on). The footer
// (#footer: the help line, the rows of controls in #controls, the messages) goes below the
// canvas when it fits there; when it does not, beside the canvas on a wide window, or in
// the room below it, scrolling on its own; and where there is no such room, below the
// window's edge, where the page scrolls to it. It never covers the canvas, however many
// rows it holds.
'use strict';
(function () {
  const root = document.documentElement;
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const footer = document.getElementById('footer');
  const FrameW = 640, FrameH = 480;
  // A footer beside the canvas is at least this wide, and at most this wide; one that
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

  function place(layout, stageW, stageH, footerW, footerH) {
    root.dataset.layout = layout;
    stage.style.width = stageW + 'px';
    stage.style.height = stageH + 'px';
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
    const fit = frame(w, h);
    // Where the page and the footer were scrolled to stays.
    const scrolled = [window.scrollY, footer.scrollTop];
    // The footer's height across the whole width, measured where it would go below.
    place('below', w, h, w, null);
    const footerH = Math.ceil(footer.getBoundingClientRect().height);
    if (footerH <= h - fit.h) {
      place('below', w, h - footerH, w, null);
    } else if (w - fit.w - 1 >= MinSide) {
      const side = Math.min(MaxSide, w - fit.w - 1);
      place('beside', w - side, h, side, h);
    } else if (h - fit.h - 1 >= MinBelow) {
      // A pixel to spare, so that the stage's proportions still make the canvas this size.
      place('below', w, fit.h + 1, w, h - fit.h - 1);
    } else {
      place('scroll', w, h, w, null);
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
  // A line said, a control added or shown: the footer may no longer fit where it is.
  new MutationObserver(later).observe(footer, {childList: true, subtree: true, characterData: true,
                                               attributes: true, attributeFilter: ['hidden']});
  new ResizeObserver(later).observe(footer);
})();
