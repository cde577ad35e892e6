// The game's page in headless Chromium: the canvas read back and compared, as colour
// numbers, with the headless replay of the same input and seed (the main screen, mouse and
// touch drags, the score table after a reload); the clicks through Web Audio, suspended
// while the game rests; a whole game to the name entry; full screen; a drop past the
// board's edge and one jump to the exit button; the closing wipe and the end page; the
// page's recording of a session, replayed natively; a recording opened, dropped and shared
// as a link, watched with the viewer's controls; a phone's screen played with touch and
// the on-screen keys only; and the errors shown on the page. The checks of the page as an
// app (app_checks.mjs) run with these.
//
//   node page_test.mjs WEBDIR REPLAY DATADIR NPMDIR
//
// WEBDIR is the built page (build-web), REPLAY the native vortel-replay, DATADIR the native
// data files (build/run), NPMDIR the folder puppeteer-core is installed in.
import {spawn, spawnSync} from 'node:child_process';
import {createRequire} from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

import {appChecks} from './app_checks.mjs';

const [webDir, replayProgram, dataDir, npmDir] = process.argv.slice(2).map((arg) => path.resolve(arg));
const puppeteer = createRequire(path.join(npmDir, 'package.json'))('puppeteer-core');

const Seed = 4242;
const CellSize = 39;
const IntroMs = 9000;
const ArrowW = 11, ArrowH = 18;
const Palette = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF];

const cellX = (c) => 150 + (CellSize + 3) * (c - 1) + 1 + (CellSize >> 1);
const cellY = (r) => 80 + (CellSize + 3) * (r - 1) + 1 + (CellSize >> 1);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let failures = 0, passes = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAIL'}: ${what}`);
  if (ok) passes++;
  else failures++;
}

// --- The headless replay ------------------------------------------------------------------

// Runs the script `lines` in a fresh copy of the data files, with `files` put beside them
// first; a line "shot" becomes a shot of its own. Returns the last line the replay printed,
// what it said on stderr and the PNG bytes of every shot in order. A replay that fails is
// an error unless `failing` says it may.
function replay(lines, {files = {}, flags = [], failing = false} = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vortel-web-'));
  try {
    for (const name of fs.readdirSync(dataDir)) {
      if (/\.(put|dat|hlp|jhf)$/.test(name)) fs.copyFileSync(path.join(dataDir, name), path.join(dir, name));
    }
    for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), bytes);
    let shot = 0;
    const script = lines.map((line) => (line === 'shot' ? `shot shot${shot++}.png` : line));
    fs.writeFileSync(path.join(dir, 'run.script'), script.join('\n') + '\n');
    const run = spawnSync(replayProgram, [...flags, 'run.script'], {cwd: dir, encoding: 'utf8'});
    if (run.status !== 0 && !failing) throw new Error(`vortel-replay failed: ${run.stdout}${run.stderr}`);
    return {
      last: run.stdout.trimEnd().split('\n').pop(),
      stderr: run.stderr,
      shots: Array.from({length: shot}, (_, i) => fs.readFileSync(path.join(dir, `shot${i}.png`))),
    };
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// The shots of `lines` played after the seed.
const replayShots = (lines, {files = {}, seed = Seed, flags = []} = {}) =>
    replay([`seed ${seed}`, ...lines], {files, flags}).shots;

// The recording's lines with a shot at `atUs` on its clock, its times left as they are.
function withShotAt(text, atUs) {
  const lines = text.trimEnd().split('\n');
  let now = 0;
  for (let i = 0; i < lines.length; i++) {
    const wait = /^wait (\d+)(us)?$/.exec(lines[i]);
    if (!wait) continue;
    const us = wait[2] ? Number(wait[1]) : Number(wait[1]) * 1000;
    if (now + us > atUs) {
      const before = atUs - now;
      const split = [...(before > 0 ? [`wait ${before}us`] : []), 'shot', `wait ${us - before}us`];
      return [...lines.slice(0, i), ...split, ...lines.slice(i + 1)];
    }
    now += us;
  }
  return [...lines, ...(atUs > now ? [`wait ${atUs - now}us`] : []), 'shot'];
}

// The input of a drag of the ball at `from` to `to` (columns and rows), then the drop.
const dragLines = ([c0, r0], [c1, r1]) => [
  `move ${cellX(c0)} ${cellY(r0)}`, 'down left', 'wait 100', `move ${cellX(c1)} ${cellY(r1)}`,
  'wait 100', 'up left', 'wait 1500'];

// --- The page -----------------------------------------------------------------------------

// Colour numbers of the canvas, or of a PNG decoded by the browser (-1: not a palette colour).
async function colours(page, pngBytes) {
  const data = await page.evaluate(async (png, palette) => {
    let canvas = document.getElementById('screen');
    if (png) {
      const image = new Image();
      image.src = 'data:image/png;base64,' + png;
      await image.decode();
      canvas = document.createElement('canvas');
      canvas.width = 640;
      canvas.height = 480;
      canvas.getContext('2d').drawImage(image, 0, 0);
    }
    const rgba = canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
    const index = new Map(palette.map((rgb, i) => [rgb, i]));
    const out = new Int8Array(640 * 480);
    for (let i = 0; i < out.length; i++) {
      const rgb = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
      out[i] = index.has(rgb) ? index.get(rgb) : -1;
    }
    const bytes = new Uint8Array(out.buffer);
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) {
      text += String.fromCharCode(...bytes.subarray(i, i + 8192));
    }
    return btoa(text);
  }, pngBytes ? pngBytes.toString('base64') : null, Palette);
  return Int8Array.from(Buffer.from(data, 'base64'));
}

const pointerOf = (page) => page.evaluate(() => Module.vortelPage.pointer);

// The pixels where the canvas and the reference differ, leaving out the pointer's arrow.
async function differences(page, reference) {
  return differ(await colours(page, null), await pointerOf(page), reference);
}

// The pixels where a frame of the canvas, with its pointer at `pointer`, and the reference
// differ, leaving out the pointer's arrow.
function differ(canvas, pointer, reference) {
  let count = 0, first = '';
  for (let y = 0; y < 480; y++) {
    for (let x = 0; x < 640; x++) {
      const i = y * 640 + x;
      if (canvas[i] === reference[i]) continue;
      if (pointer && x >= pointer.x && x < pointer.x + ArrowW && y >= pointer.y &&
          y < pointer.y + ArrowH) continue;
      if (count++ === 0) first = `(${x}, ${y}): ${canvas[i]} on the page, ${reference[i]} headless`;
    }
  }
  return {count, first};
}

// Waits until the canvas equals the reference (but for the pointer) and says whether it did.
// When it never does, both pictures are kept beside the page's build files to look at.
async function matches(page, png, timeoutMs) {
  const reference = await colours(page, png);
  const end = Date.now() + timeoutMs;
  let diff;
  do {
    diff = await differences(page, reference);
    if (diff.count === 0) return {ok: true, diff};
    await sleep(250);
  } while (Date.now() < end);
  keepMismatch(await page.evaluate(() => document.getElementById('screen').toDataURL()), png);
  return {ok: false, diff};
}

let mismatches = 0;
function keepMismatch(pageDataUrl, headlessPng) {
  const dir = path.join(webDir, 'cmake', 'page-mismatches');
  fs.mkdirSync(dir, {recursive: true});
  const name = path.join(dir, String(++mismatches));
  fs.writeFileSync(`${name}-page.png`, Buffer.from(pageDataUrl.split(',')[1], 'base64'));
  fs.writeFileSync(`${name}-headless.png`, headlessPng);
  console.log(`kept: ${name}-page.png and ${name}-headless.png`);
}

const detail = (result) => (result.ok ? "" : `; ${result.diff.count} pixels differ, first at ${result.diff.first}`);

// Waits until nothing was painted for `quietMs`.
async function settle(page, quietMs = 600) {
  let last = -1, since = Date.now();
  for (;;) {
    const presents = await page.evaluate(() => Module.vortelPage.presents);
    if (presents !== last) {
      last = presents;
      since = Date.now();
    } else if (Date.now() - since >= quietMs) {
      return;
    }
    await sleep(50);
  }
}

async function canvasOrigin(page) {
  return page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return {x: r.left, y: r.top, scale: r.width / 640};
  });
}

// A page of the game at 1:1; `prepare` runs in it before any of the page's own scripts.
async function open(context, {query = `?seed=${Seed}`, prepare = null} = {}) {
  const page = await context.newPage();
  await page.setViewport({width: 800, height: 640, hasTouch: true});
  page.on('pageerror', (e) => console.log('page error:', e.message));
  if (prepare) await page.evaluateOnNewDocument(prepare);
  await page.goto(`${base}/${query}`);
  return page;
}

// Every oscillator the page starts: its frequency, type, start and stop on the audio clock.
function recordTones() {
  window.vortelTones = [];
  const start = OscillatorNode.prototype.start, stop = OscillatorNode.prototype.stop;
  OscillatorNode.prototype.start = function (when) {
    this.tone = {hz: this.frequency.value, type: this.type, start: when};
    window.vortelTones.push(this.tone);
    return start.call(this, when);
  };
  OscillatorNode.prototype.stop = function (when) {
    if (this.tone) this.tone.stop = when;
    return stop.call(this, when);
  };
}

async function startGame(page) {
  await page.waitForFunction(() => Module.vortelPage && Module.vortelPage.presents > 0);
  await page.keyboard.press('Enter');  // waits in the keyboard for the end of the intro
  await sleep(IntroMs);
  await settle(page);
}

async function drag(page, [c0, r0], [c1, r1], how) {
  const o = await canvasOrigin(page);
  const at = (c, r) => [o.x + cellX(c) * o.scale, o.y + cellY(r) * o.scale];
  const [x0, y0] = at(c0, r0), [x1, y1] = at(c1, r1);
  if (how === 'mouse') {
    await page.mouse.move(x0, y0);
    await page.mouse.down();
    await sleep(100);
    await page.mouse.move(x1, y1, {steps: 6});
    await sleep(100);
    await page.mouse.up();
  } else {
    await page.touchscreen.touchStart(x0, y0);
    await sleep(100);
    await page.touchscreen.touchMove((x0 + x1) / 2, (y0 + y1) / 2);
    await page.touchscreen.touchMove(x1, y1);
    await sleep(100);
    await page.touchscreen.touchEnd();
  }
}

// The board as read from the canvas: 0 empty, else the ball's colour (read beside the
// ball's centre, where a colour mark may be).
async function board(page) {
  const canvas = await colours(page, null);
  const cells = [];
  for (let c = 1; c <= 8; c++) {
    for (let r = 1; r <= 8; r++) {
      const colour = canvas[cellY(r) * 640 + cellX(c) + 8];
      cells.push({c, r, ball: colour >= 8 && colour <= 15 ? colour : 0});
    }
  }
  return cells;
}

// A ball and an empty neighbouring cell for it, chosen by `pick`.
function neighbourMove(cells, pick) {
  const at = (c, r) => cells.find((cell) => cell.c === c && cell.r === r);
  const moves = [];
  for (const cell of cells.filter((cell) => cell.ball)) {
    for (const [dc, dr] of [[1, 0], [-1, 0], [0, 1], [0, -1]]) {
      const to = at(cell.c + dc, cell.r + dr);
      if (to && !to.ball) moves.push([[cell.c, cell.r], [to.c, to.r]]);
    }
  }
  return moves.length ? moves[pick % moves.length] : null;
}

// The name-entry window is up: its title bar, a run of colour 4 longer than any ball.
async function nameEntryShown(page) {
  const canvas = await colours(page, null);
  for (let y = 62; y < 480; y++) {
    let run = 0;
    for (let x = 0; x < 640 && run < 200; x++) run = canvas[y * 640 + x] === 4 ? run + 1 : 0;
    if (run >= 200) return true;
  }
  return false;
}

// --- The checks -----------------------------------------------------------------------------

async function introAndMainScreen(context) {
  const page = await open(context);
  await startGame(page);
  const [main] = replayShots(['key enter', `wait ${IntroMs}`, 'shot']);
  const result = await matches(page, main, 10000);
  check(result.ok, `the main screen after the intro equals the headless replay${detail(result)}`);
  await page.close();
}

// The page's audio as it is now: 'suspended', 'running', or '' without any.
const audioState = (page) => page.evaluate(() => Module.vortelPage.audio?.ctx.state || '');

async function mouseAndTouchDrags(context) {
  const page = await open(context, {prepare: recordTones});
  await startGame(page);
  await page.waitForFunction(() => Module.vortelPage.audio?.ctx.state === 'suspended',
                             {timeout: 3000}).catch(() => {});
  const restingBefore = await audioState(page);
  const first = neighbourMove(await board(page), 0);
  const tonesBefore = await page.evaluate(() => window.vortelTones.length);
  await drag(page, ...first, 'mouse');
  // Reading the canvas back holds up the page's main thread: not while the drop sounds.
  await settle(page);
  const lines = ['key enter', `wait ${IntroMs}`, ...dragLines(...first), 'shot'];
  let [png] = replayShots(lines);
  let result = await matches(page, png, 5000);
  check(result.ok, `a mouse drag moved the ball and three followed, as headless${detail(result)}`);
  // Each dropped ball clicks: a 1 ms square wave of 100 Hz, the clicks 50 ms apart or more.
  const tones = (await page.evaluate(() => window.vortelTones)).slice(tonesBefore);
  const clicks = tones.filter((t) => t.hz === 100 && t.type === 'square' &&
                                     Math.abs(t.stop - t.start - 0.001) < 0.0001);
  const apart = clicks.every((t, i) => i === 0 || t.start - clicks[i - 1].start >= 0.045);
  const sounded = tones.length === 3 && clicks.length === 3 && apart;
  check(sounded, 'the three drops sounded as three clicks through Web Audio' +
                     (sounded ? '' : `: ${JSON.stringify(tones)}`));
  await page.waitForFunction(() => Module.vortelPage.audio?.ctx.state === 'suspended',
                             {timeout: 3000}).catch(() => {});
  const restingAfter = await audioState(page);
  check(restingBefore === 'suspended' && restingAfter === 'suspended',
        'while the game rests with nothing sounding its audio is suspended, before the clicks ' +
            `and after them (${restingBefore}, ${restingAfter})`);

  const second = neighbourMove(await board(page), 1);
  await drag(page, ...second, 'touch');
  [png] = replayShots([...lines.slice(0, -1), ...dragLines(...second), 'shot']);
  result = await matches(page, png, 5000);
  check(result.ok, `a touch drag moved the ball and three followed, as headless${detail(result)}`);
  await page.close();
}

async function nameKeptAcrossReload(context) {
  const page = await open(context, {query: `?seed=${Seed + 1}`});
  await startGame(page);
  let moves = 0;
  while (!(await nameEntryShown(page)) && moves < 80) {
    const move = neighbourMove(await board(page), moves * 7);
    if (!move) break;
    await drag(page, ...move, 'mouse');
    await settle(page, 400);
    moves++;
  }
  check(await nameEntryShown(page), `the board filled up after ${moves} moves and the name was asked for`);
  // Into the name field, as a player does, then the name with real key events.
  let o = await canvasOrigin(page);
  await page.mouse.click(o.x + 270 * o.scale, o.y + 230 * o.scale);
  await sleep(200);
  // "ester", then back to the start with an arrow (a key of two codes) for the "T".
  await page.keyboard.type('ester', {delay: 30});
  for (let i = 0; i < 5; i++) await page.keyboard.press('ArrowLeft', {delay: 30});
  await page.keyboard.type('T');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => (Module.vortelPage.syncs || 0) >= 2, {timeout: 5000});
  // The whole game, name and table written included, replays from the page's recording.
  await settle(page);
  const frame = await colours(page, null);
  const pointer = await pointerOf(page);
  const [recording, frameUs] = await page.evaluate(() => [
    new TextDecoder().decode(Module.FS.readFile(Module.vortelPage.recordingFile)),
    Math.round(1000 * Module.vortelPage.stats().programMs)]);
  const [shot] = replay(withShotAt(recording, frameUs)).shots;
  const game = {diff: differ(frame, pointer, await colours(page, shot))};
  game.ok = game.diff.count === 0;
  check(game.ok, `the page's recording of the game replays natively to the page's frame${detail(game)}`);
  await page.reload();
  await startGame(page);
  const stored = Buffer.from(await page.evaluate(() =>
      Array.from(Module.FS.readFile('/vortel/vortel.res'))));
  check(stored.includes(Buffer.from('Tester')), 'the score table kept in the browser holds the name');
  o = await canvasOrigin(page);
  await page.mouse.click(o.x + 110 * o.scale, o.y + 15 * o.scale);
  await page.mouse.move(o.x + 600 * o.scale, o.y + 300 * o.scale);
  const [table] = replayShots(['key enter', `wait ${IntroMs}`, 'click 110 15', 'move 600 300',
                               'wait 600', 'shot'],
                              {files: {'vortel.res': stored}, seed: Seed + 1});
  const result = await matches(page, table, 5000);
  check(result.ok, `after a reload the score table dialog shows the name${detail(result)}`);
  await page.close();
}

async function quitToEndPage(context) {
  const page = await open(context);
  // Every full paint of the canvas: the colour of a corner and of the centre.
  await page.evaluateOnNewDocument(() => {
    window.vortelPaints = [];
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (image, x, y, ...dirty) {
      if (dirty.length === 0) {
        const d = image.data, centre = 4 * (240 * 640 + 320);
        window.vortelPaints.push([d[4 * (10 * 640 + 10)], d[centre], d[centre + 1], d[centre + 2]]);
      }
      return put.call(this, image, x, y, ...dirty);
    };
  });
  await page.reload();
  await startGame(page);
  // Alt+Enter and the button take the page to full screen, Alt+Enter back (in full screen the
  // button is out of sight with the rest of the page).
  const fullscreen = () => page.evaluate(() => document.fullscreenElement?.id || '');
  const altEnter = async () => {
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
    await sleep(300);
    return fullscreen();
  };
  const states = [await altEnter(), await altEnter()];
  await page.click('#fullscreen');
  await sleep(300);
  states.push(await fullscreen(), await altEnter());
  check(states.join() === 'stage,,stage,',
        `Alt+Enter and the full-screen button switch the page to full screen and back (${states})`);
  await settle(page);
  await page.keyboard.press('Escape');
  await sleep(600);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => getComputedStyle(document.getElementById('end')).display !== 'none',
                             {timeout: 5000});
  const paints = await page.evaluate(() => window.vortelPaints);
  const wiping = paints.some(([corner, r, g, b]) => corner === 0 && r + g + b > 0);
  const last = paints[paints.length - 1];
  check(wiping && last[1] + last[2] + last[3] === 0,
        'Esc then Enter: the screen turned black from the edges inward');
  const text = await page.evaluate(() => document.getElementById('end').innerText);
  check(/Thanks for playing/.test(text) && /New session/.test(text),
        'the end page thanks the player and offers a new session');
  await page.click('#again');
  await page.waitForFunction(() => Module.vortelPage && Module.vortelPage.presents > 0);
  check(true, 'the new-session button starts the game again');
  await page.close();
}

async function dropPastTheEdgeAndJump(context) {
  const page = await open(context);
  await startGame(page);
  const ball = (await board(page)).find((cell) => cell.ball);
  const o = await canvasOrigin(page);
  const x0 = o.x + cellX(ball.c) * o.scale, y0 = o.y + cellY(ball.r) * o.scale;
  // Dragged left past the board's edge to above the tool bar and dropped there, then the
  // hand jumps to the exit button in one motion and clicks.
  await page.mouse.move(x0, y0);
  await page.mouse.down();
  await sleep(100);
  for (let x = x0 - 20; x > o.x + 15 * o.scale; x -= 20) {
    await page.mouse.move(x, y0);
    await sleep(20);
  }
  await page.mouse.move(o.x + 15 * o.scale, y0);
  await page.mouse.up();
  await page.mouse.move(o.x + 15 * o.scale, o.y + 15 * o.scale);
  await sleep(300);
  await page.mouse.down();
  await page.mouse.up();
  await sleep(1000);
  await page.keyboard.press('Enter');
  const ended = await page.waitForFunction(
      () => getComputedStyle(document.getElementById('end')).display !== 'none',
      {timeout: 5000}).then(() => true, () => false);
  check(ended, 'after a drop past the board\'s edge, one jump to the exit button and a click ' +
                   'open the quit question (Enter ends the game)');
  await page.close();
}

// Every download the page starts: its file name and its Blob address (nothing is saved).
function captureDownloads() {
  window.vortelDownloads = [];
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (!this.download) return click.call(this);
    window.vortelDownloads.push({name: this.download, href: this.href});
  };
}

// Clicks the recording link in `where` (the footer or the end page) and reads what it
// downloaded.
async function downloadRecording(page, where) {
  const before = await page.evaluate(() => window.vortelDownloads.length);
  await page.click(`${where} button.recording`);
  await page.waitForFunction((n) => window.vortelDownloads.length > n, {timeout: 5000}, before);
  return page.evaluate(async () => {
    const download = window.vortelDownloads[window.vortelDownloads.length - 1];
    const text = await (await fetch(download.href)).text();
    return {name: download.name, text, focused: document.activeElement?.tagName};
  });
}

async function recordingReplays(context) {
  // No seed in the address: the page takes one from the clock, and the recording keeps it.
  const page = await open(context, {query: '', prepare: captureDownloads});
  // The key comes while the intro waits for one.
  await page.waitForFunction(() => Module.vortelPage && Module.vortelPage.presents > 0);
  await sleep(IntroMs);
  await page.keyboard.press('Enter');
  await sleep(3000);
  await settle(page);
  for (let i = 0; i < 2; i++) {
    const move = neighbourMove(await board(page), i * 3);
    await drag(page, ...move, 'mouse');
    await settle(page, 400);
  }
  await page.keyboard.press('Tab');
  await settle(page);
  const during = await downloadRecording(page, '#footer');
  await settle(page);
  const frame = await colours(page, null);
  const pointer = await pointerOf(page);
  const frameUs = Math.round(1000 * (await page.evaluate(() => Module.vortelPage.stats().programMs)));
  await page.keyboard.press('Escape');
  await sleep(600);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => getComputedStyle(document.getElementById('end')).display !== 'none',
                             {timeout: 5000});
  const after = await downloadRecording(page, '#end');

  const named = [during, after].every((d) => /^vortel-\d{8}-\d{6}\.rec$/.test(d.name));
  check(named, `the recording downloads as vortel-YYYYMMDD-HHMMSS.rec (${during.name}, ${after.name})`);
  const presses = after.text.split('\n').filter((line) => line === 'down left').length;
  check(during.focused !== 'BUTTON' && presses === 2 && after.text.startsWith(during.text) &&
            after.text.length > during.text.length,
        'during play the link downloads the recording so far, its click no press in the game ' +
            'and the keys left with the game; on the end page all of it ' +
            `(${presses} presses recorded, focus on ${during.focused})`);
  const replayed = replay(withShotAt(after.text, frameUs));
  check(replayed.last === 'quit 0', `the recording replays natively to the quit: "${replayed.last}"`);
  const result = {diff: differ(frame, pointer, await colours(page, replayed.shots[0]))};
  result.ok = result.diff.count === 0;
  check(result.ok, `the replay shows the page's last frame before the quit${detail(result)}`);
  await page.close();
}

// The page's frame against the headless replay of the page's own recording so far, with a
// shot at the page's program time.
async function replaysToFrame(page) {
  await settle(page);
  const frame = await colours(page, null);
  const pointer = await pointerOf(page);
  const [recording, frameUs] = await page.evaluate(() => [
    new TextDecoder().decode(Module.FS.readFile(Module.vortelPage.recordingFile)),
    Math.round(1000 * Module.vortelPage.stats().programMs)]);
  const [shot] = replay(withShotAt(recording, frameUs)).shots;
  const result = {diff: differ(frame, pointer, await colours(page, shot))};
  result.ok = result.diff.count === 0;
  return result;
}

// A phone's screen, touch only: not one key event comes from outside the page. The intro,
// a new game's name entry and the quit question are passed with the on-screen keys and the
// phone's keyboard (text input on the hidden field), each step as the headless replay shows
// it, and the recording the end page offers replays to the quit.
async function touchOnlyPhone(context) {
  const page = await context.newPage();
  await page.setViewport({width: 390, height: 844, deviceScaleFactor: 2, isMobile: true,
                          hasTouch: true});
  page.on('pageerror', (e) => console.log('page error:', e.message));
  await page.evaluateOnNewDocument(captureDownloads);
  await page.evaluateOnNewDocument(() => {
    window.vortelKeyEvents = {outside: 0, page: 0};
    for (const type of ['keydown', 'keyup', 'keypress']) {
      document.addEventListener(type, (e) => window.vortelKeyEvents[e.isTrusted ? 'outside' : 'page']++,
                                true);
    }
  });
  await page.goto(`${base}/?seed=${Seed}`);
  await page.waitForFunction(() => Module.vortelPage && Module.vortelPage.presents > 0);

  const layout = await page.evaluate(() => {
    const canvas = document.getElementById('screen').getBoundingClientRect();
    const keys = [...document.querySelectorAll('#screen-keys button')].map((button) => {
      const r = button.getBoundingClientRect();
      return {label: button.textContent, top: r.top, bottom: r.bottom, left: r.left, right: r.right};
    });
    return {canvasBottom: canvas.bottom, keys, width: innerWidth, height: innerHeight,
            text: document.body.innerText};
  });
  const labels = layout.keys.map((key) => key.label).join();
  const placed = layout.keys.every((key) => key.top >= layout.canvasBottom && key.left >= 0 &&
                                            key.right <= layout.width && key.bottom <= layout.height);
  check(labels === 'Enter,Esc,Tab,Keyboard' && placed,
        `the keys ${labels} are below the canvas and inside the screen (${JSON.stringify(layout.keys)})`);
  check(!layout.text.includes('Alt+Enter') && /How to play/.test(layout.text),
        'on a touch screen the page says nothing of Alt+Enter, and offers how to play');

  // A tap in the middle of the first element that `find` picks among those of `selector`.
  const tap = async (selector, find = () => true) => {
    const r = await page.$$eval(selector, (elements, find) => {
      const box = elements.find(new Function('e', `return (${find})(e);`)).getBoundingClientRect();
      return {x: box.left + box.width / 2, y: box.top + box.height / 2};
    }, find.toString());
    await page.touchscreen.tap(r.x, r.y);
    await sleep(150);
  };
  const tapKey = (label) => tap('#screen-keys button', `(e) => e.textContent === '${label}'`);
  const tapCanvas = async (x, y) => {
    const o = await canvasOrigin(page);
    await page.touchscreen.tap(o.x + x * o.scale, o.y + y * o.scale);
    await sleep(150);
  };

  await tapKey('Enter');  // while the intro plays: it waits for the end of the intro
  await sleep(IntroMs);
  await settle(page);
  const [main] = replayShots(['key enter', `wait ${IntroMs}`, 'shot']);
  let result = await matches(page, main, 10000);
  check(result.ok, `the on-screen Enter passed the intro, as headless${detail(result)}`);

  // Three moves: the score, 12, leads the default table, so a new game asks for the name.
  for (let i = 0; i < 3; i++) {
    await drag(page, ...neighbourMove(await board(page), i * 3), 'touch');
    await settle(page, 400);
  }
  result = await replaysToFrame(page);
  check(result.ok, `three balls dragged by a finger, as the recording replays${detail(result)}`);

  await tapCanvas(60, 15);  // new game
  await settle(page);
  await tapKey('Enter');  // yes
  await settle(page);
  const asked = await nameEntryShown(page);
  await tapCanvas(270, 230);  // into the name field
  await tapKey('Keyboard');
  const focused = await page.evaluate(() => document.activeElement?.id);
  for (const character of 'Kimm') {
    await page.keyboard.sendCharacter(character);  // text input, as a phone's keyboard sends it
    await sleep(80);
  }
  await page.evaluate(() => document.execCommand('delete'));  // the phone's backspace
  await sleep(300);
  // Tab ends the edit (the focus goes on to the field) and two more bring it back to OK.
  await tapKey('Tab');
  const named = await replaysToFrame(page);
  await tapKey('Tab');
  await tapKey('Tab');
  await tapKey('Enter');  // presses OK
  await page.waitForFunction(() => (Module.vortelPage.syncs || 0) >= 2, {timeout: 5000});
  const stored = Buffer.from(await page.evaluate(() =>
      Array.from(Module.FS.readFile('/vortel/vortel.res'))));
  check(asked && focused === 'screen-text' && named.ok && stored.includes(Buffer.from('Kim\0')),
        'the name entry asked, the Keyboard button focused the text field, and "Kimm" and a ' +
            `backspace typed there entered "Kim", as the recording replays${detail(named)}`);
  result = await replaysToFrame(page);
  check(result.ok, `after the name the new game, as the recording replays${detail(result)}`);

  // The quit question: Tab to Cancel and Enter keep the game; Esc and Enter quit.
  await tapKey('Esc');
  await settle(page);
  await tapKey('Tab');
  await tapKey('Enter');
  result = await replaysToFrame(page);
  check(result.ok, `Esc, Tab and Enter answered the quit question with no, as the recording ` +
                       `replays${detail(result)}`);
  await tapKey('Esc');
  await settle(page);
  // The question's title bar, as the name entry's is.
  const quitAsked = await nameEntryShown(page);
  if (!quitAsked) {
    const recording = await page.evaluate(() =>
        new TextDecoder().decode(Module.FS.readFile(Module.vortelPage.recordingFile)));
    console.log(`no quit question; the recording ends:\n${recording.split('\n').slice(-12).join('\n')}`);
  }
  check(quitAsked, 'Esc asked the quit question again');
  await tapKey('Enter');
  await page.waitForFunction(() => getComputedStyle(document.getElementById('end')).display !== 'none',
                             {timeout: 10000});
  await tap('#end button.recording');
  await page.waitForFunction(() => window.vortelDownloads.length > 0, {timeout: 5000});
  const text = await page.evaluate(async () =>
      (await fetch(window.vortelDownloads[window.vortelDownloads.length - 1].href)).text());
  const replayed = replay(text.trimEnd().split('\n'));
  check(replayed.last === 'quit 0', `the recording downloaded on the end page replays to the quit: ` +
                                         `"${replayed.last}"`);
  // Each tap on a key is that one key; only the canvas's touches are the pointer's.
  const keys = text.split('\n').filter((line) => /^(key|code) /.test(line)).join();
  const expected = ['key enter', 'key enter', 'key K', 'key i', 'key m', 'key m', 'key backspace',
                    'key tab', 'key tab', 'key tab', 'key enter', 'key esc', 'key tab', 'key enter',
                    'key esc', 'key enter'].join();
  const presses = text.split('\n').filter((line) => line === 'down left').length;
  const events = await page.evaluate(() => window.vortelKeyEvents);
  check(keys === expected && presses === 5 && events.outside === 0,
        `the game got exactly the keys tapped and typed (${keys}), the pointer only the ` +
            `canvas's ${presses} touches, and the page no key event from outside (${events.outside})`);
  await page.close();
}

// A whole game on seed 7 (tests/install/game_over.script): opened from a file, dropped on
// the page, and shared as a link that a fresh browser plays; the viewer's controls.
async function watchingARecording(context, browser) {
  const scriptFile = path.join(path.dirname(fileURLToPath(import.meta.url)), '../install/game_over.script');
  const text = fs.readFileSync(scriptFile, 'utf8');
  const lines = text.trimEnd().split('\n');
  const [last] = replay([...lines, 'shot']).shots;
  // The recording's length: its waits, a click's hold and gap, 50 ms for each key typed.
  const endMs = lines.reduce((ms, line) => {
    const wait = /^wait (\d+)(us)?$/.exec(line);
    if (wait) return ms + (wait[2] ? Number(wait[1]) / 1000 : Number(wait[1]));
    if (/^click /.test(line)) return ms + 440;
    const typed = /^type (.*)$/.exec(line);
    return typed ? ms + 50 * typed[1].length : ms;
  }, 0);
  const clock = (ms) => `${Math.floor(ms / 60000)}:${String(Math.floor(ms / 1000) % 60).padStart(2, '0')}`;
  const viewerState = (page) => page.evaluate(() => Module.vortelPage.viewer || null);
  const waitFor = (page, test, what, ...args) =>
    page.waitForFunction(test, {timeout: 20000}, ...args).catch(async () => {
      throw new Error(`the viewer never came to ${what}: ${JSON.stringify(await viewerState(page))}`);
    });
  // Until the page, reloaded into watching, shows the viewer (the reload may come after the
  // address's fragment changed).
  const watching = async (page) => {
    const end = Date.now() + 20000;
    while (Date.now() < end) {
      try {
        if (await page.evaluate(() => location.hash.startsWith('#rec=') &&
                                      !document.getElementById('viewer').hidden &&
                                      !!Module.vortelPage.viewer)) return;
      } catch (error) {
        // the page is loading again
      }
      await sleep(100);
    }
    throw new Error('the page never watched the recording');
  };
  const toEnd = async (page) => {
    await waitFor(page, () => Module.vortelPage.viewer, 'a position');
    await page.click('#viewer-end');
    await waitFor(page, () => Module.vortelPage.viewer && Module.vortelPage.viewer.ended, 'the end');
    await settle(page);
  };

  // Opened from a file while a game plays: the page starts again and watches it.
  const page = await open(context);
  await page.waitForFunction(() => Module.vortelPage && Module.vortelPage.presents > 0);
  const input = await page.$('#open-file');
  await input.uploadFile(scriptFile);
  await watching(page);
  check(/^#rec=[A-Za-z0-9_-]+$/.test(await page.evaluate(() => location.hash)),
        'an opened file reloads the page into watching, the recording in its address');
  await toEnd(page);
  let result = await matches(page, last, 5000);
  check(result.ok, `End runs the recording to its last picture, as headless${detail(result)}`);
  const shown = await page.evaluate(() => [document.getElementById('viewer-position').textContent,
                                          Number(document.getElementById('viewer-seek').max)]);
  check(shown[0].startsWith(`${clock(endMs)} / ${clock(endMs)}`) && Math.abs(shown[1] - endMs) < 2,
        `the progress reads m:ss of m:ss and the slider spans the recording (${shown}, ${endMs} ms)`);
  await page.click('#viewer-previous');
  await waitFor(page, () => Module.vortelPage.viewer && !Module.vortelPage.viewer.ended &&
                             !Module.vortelPage.viewer.fast, 'a move back');
  const back = await viewerState(page);
  await page.click('#viewer-previous');
  await waitFor(page, (turn) => Module.vortelPage.viewer.turn === turn - 1 && !Module.vortelPage.viewer.fast,
                'the move before', back.turn);
  await page.click('#viewer-next');
  await waitFor(page, (turn) => Module.vortelPage.viewer.turn === turn && !Module.vortelPage.viewer.fast,
                'the next move', back.turn);
  const stepped = await viewerState(page);
  check(back.turn === 24 && back.paused && stepped.turn === 24 && stepped.paused,
        `Previous and Next step a move back and forth and pause (${back.turn}, ${stepped.turn})`);
  await page.select('#viewer-speed', '5');
  await page.$eval('#viewer-seek', (seek) => {
    seek.value = '12000';
    seek.dispatchEvent(new Event('change'));
  });
  await waitFor(page, () => Module.vortelPage.viewer.speed === 5 && !Module.vortelPage.viewer.fast &&
                             Math.abs(Module.vortelPage.viewer.nowMs - 12000) < 100, 'the moment sought');
  check(true, 'the slider seeks back to a moment and the speed goes to 16x');
  check(!(await page.evaluate(() => Module.FS.analyzePath('/vortel/vortel.res').exists)),
        'watching a game with its name entry leaves the player\'s table alone');

  // Shared as a link: a fresh browser plays it.
  await page.click('#share');
  await waitFor(page, () => document.getElementById('share-link').value, 'a link');
  const link = await page.$eval('#share-link', (field) => field.value);
  check(link.startsWith(`${base}/#rec=`), `Share gives a link with the recording (${link.length} characters)`);
  const fresh = await browser.createBrowserContext();
  try {
    const other = await fresh.newPage();
    await other.setViewport({width: 800, height: 640});
    await other.goto(link);
    await watching(other);
    await toEnd(other);
    result = await matches(other, last, 5000);
    check(result.ok, `the link opened in a fresh browser plays the recording to its end${detail(result)}`);
  } finally {
    await fresh.close();
  }
  await page.close();

  // Dropped on a page, and the link of a session played: the recording deflated raw, in
  // base64url.
  const dropped = await open(context);
  await dropped.waitForFunction(() => Module.vortelPage && Module.vortelPage.presents > 0);
  const played = await dropped.evaluate(async () => {
    const link = await Module.vortelPage.shareLink();
    return link.slice(link.indexOf('#rec=') + 5);
  });
  const session = zlib.inflateRawSync(Buffer.from(played, 'base64url')).toString();
  check(session.startsWith('# vortel ') && session.includes('\nseed 4242\n'),
        'during play Share gives the session so far, deflated raw in base64url');
  await dropped.evaluate((contents) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([contents], 'game.rec'));
    document.getElementById('stage').dispatchEvent(
        new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
  }, text);
  await watching(dropped);
  await toEnd(dropped);
  result = await matches(dropped, last, 5000);
  check(result.ok, `a dropped file is watched to its end${detail(result)}`);
  await dropped.close();

  const broken = await context.newPage();
  await broken.goto(`${base}/#rec=AAAA`);
  await broken.waitForSelector('#report:not([hidden])', {timeout: 10000});
  const said = await broken.evaluate(() => [document.getElementById('report').textContent,
                                           document.getElementById('viewer').hidden]);
  check(/the link holds no recording/.test(said[0]) && said[1],
        `a link without a recording is said on the page, and the game is played: "${said[0]}"`);
  await broken.close();
}

async function errorsOnThePage(context) {
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    window.Module = {onRuntimeInitialized: () => Module.FS.unlink('/vortel/vortel.dat')};
  });
  await page.goto(`${base}/?seed=1`);
  await page.waitForSelector('#report:not([hidden])', {timeout: 20000});
  let report = await page.evaluate(() => document.getElementById('report').textContent);
  check(/runtime error 2: file not found in 'vortel\.dat'/.test(report),
        `a missing data file is reported on the page: "${report}"`);
  await page.close();

  // Bytes the report cannot show are written out, so that none cuts it short.
  for (const [query, shown] of [['12x', "'12x'"], ['%00', "'\\x00'"],
                                ['7%0A%E2%82%AC', "'7\\x0a\\xe2\\x82\\xac'"]]) {
    const bad = await open(context, {query: `?seed=${query}`});
    await bad.waitForSelector('#report:not([hidden])', {timeout: 10000});
    report = await bad.evaluate(() => document.getElementById('report').textContent);
    check(report.includes(`bad seed ${shown} in the address (a whole number from 0 to 4294967295)`),
          `a bad seed ${query} is reported on the page in full: "${report}"`);
    await bad.close();
  }

  const closed = await context.newPage();
  await closed.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'indexedDB', {get: () => undefined});
    delete window.AudioContext;
    delete window.webkitAudioContext;
  });
  await closed.goto(`${base}/?seed=1`);
  await closed.waitForFunction(() => Module.vortelPage && Module.vortelPage.presents > 0,
                               {timeout: 10000});
  const [hidden, text] = await closed.evaluate(() => {
    const notice = document.getElementById('notice');
    return [notice.hidden, notice.textContent];
  });
  check(!hidden && /scores will not be kept/.test(text),
        'without storage the game plays and the page says scores will not be kept');
  await closed.keyboard.press('Enter');
  await sleep(IntroMs);
  await settle(closed);
  const [main] = replayShots(['key enter', `wait ${IntroMs}`, 'shot'], {seed: 1});
  const result = await matches(closed, main, 5000);
  check(result.ok, `without storage and without Web Audio the game plays the same${detail(result)}`);
  await closed.close();
}

// The four settings under the canvas: each does what the window's key does, the same
// pictures as vortel-replay with the same settings, kept across reloads.
async function settingsOnThePage(context) {
  const page = await open(context);
  const boxes = () => page.evaluate(() =>
      ['marks', 'keyboard', 'click', 'fill'].map((n) => document.getElementById('set-' + n).checked));
  check(String(await boxes()) === 'false,false,false,false', 'every setting starts off');
  await page.waitForFunction(() => Module.vortelPage && Module.vortelPage.presents > 0);
  await page.click('#set-marks');
  const focus = await page.evaluate(() => document.activeElement?.tagName);
  await startGame(page);
  const start = ['key enter', `wait ${IntroMs}`];
  let [png] = replayShots([...start, 'shot'], {flags: ['--marks']});
  let result = await matches(page, png, 10000);
  check(result.ok && focus !== 'INPUT',
        `with marks the canvas equals vortel-replay --marks, the keys left with the game${detail(result)}`);

  // Kept: after a reload marks are on from the start.
  await page.reload();
  await startGame(page);
  check(String(await boxes()) === 'true,false,false,false', 'after a reload the marks box is ticked');
  result = await matches(page, png, 10000);
  check(result.ok, `after a reload marks are on from the start${detail(result)}`);
  const recorded = await page.evaluate(() =>
      new TextDecoder().decode(Module.FS.readFile(Module.vortelPage.recordingFile)));
  check(/\ntable [^\n]*\nmarks on\n/.test(recorded), 'the page records that marks were on');

  // Keyboard play: the cursor walks to a ball, Space picks it up, Enter puts it down.
  await page.click('#set-keyboard');
  const move = neighbourMove(await board(page), 2);
  const keys = [];
  const walk = ([c0, r0], [c1, r1]) => {
    for (let c = c0; c < c1; c++) keys.push('ArrowRight');
    for (let c = c0; c > c1; c--) keys.push('ArrowLeft');
    for (let r = r0; r < r1; r++) keys.push('ArrowDown');
    for (let r = r0; r > r1; r--) keys.push('ArrowUp');
  };
  keys.push('ArrowDown');  // shows the cursor on the top left cell
  walk([1, 1], move[0]);
  keys.push(' ');
  walk(move[0], move[1]);
  keys.push('Enter');
  const scriptName = {ArrowRight: 'right', ArrowLeft: 'left', ArrowDown: 'down', ArrowUp: 'up',
                      ' ': 'space', Enter: 'enter'};
  for (const key of keys) {
    await page.keyboard.press(key);
    await sleep(120);
  }
  await settle(page);
  const played = [...start, 'keyboard on', ...keys.flatMap((k) => [`key ${scriptName[k]}`, 'wait 120']),
                  'wait 1500'];
  [png] = replayShots([...played, 'shot'], {flags: ['--marks']});
  result = await matches(page, png, 5000);
  const cellAt = (cells, [c, r]) => cells.find((cell) => cell.c === c && cell.r === r).ball;
  const moved = cellAt(await board(page), move[1]);
  check(result.ok && moved !== 0,
        `a move by keyboard play on the page is the move vortel-replay makes${detail(result)}`);

  // Tap to move: one tap picks the ball up, the next puts it down.
  await page.click('#set-keyboard');
  await page.click('#set-click');
  const tap = neighbourMove(await board(page), 5);
  const o = await canvasOrigin(page);
  for (const [c, r] of tap) {
    await page.touchscreen.tap(o.x + cellX(c) * o.scale, o.y + cellY(r) * o.scale);
    await sleep(300);
  }
  await settle(page);
  const tapped = [...played, 'keyboard off', 'click-to-move on',
                  ...tap.flatMap(([c, r]) => [`click ${cellX(c)} ${cellY(r)}`]), 'wait 1500', 'shot'];
  [png] = replayShots(tapped, {flags: ['--marks']});
  result = await matches(page, png, 5000);
  check(result.ok && cellAt(await board(page), tap[1]) !== 0,
        `two taps move a ball with click to move, as vortel-replay does${detail(result)}`);

  // Fill: the canvas takes the stage in its own proportions, smoothed.
  await page.click('#set-fill');
  await sleep(300);
  const fitted = await page.evaluate(() => {
    const stage = document.getElementById('stage').getBoundingClientRect();
    const canvas = document.getElementById('screen');
    const r = canvas.getBoundingClientRect();
    return {sw: stage.width, sh: stage.height, w: r.width, h: r.height,
            smooth: canvas.style.imageRendering === 'auto'};
  });
  const fills = (Math.abs(fitted.w - fitted.sw) <= 1 || Math.abs(fitted.h - fitted.sh) <= 1) &&
                Math.abs(fitted.w * 3 - fitted.h * 4) <= 4 && fitted.smooth;
  check(fills, `fill: the canvas fills the page in its proportions (${JSON.stringify(fitted)})`);
  await page.reload();
  await page.waitForFunction(() => Module.vortelPage && Module.vortelPage.presents > 0);
  check(String(await boxes()) === 'true,false,true,true', 'after a reload the ticked boxes are kept');
  await page.close();
}

// --- The run --------------------------------------------------------------------------------

// What the checks of the page as an app use from here.
const kit = {
  check, sleep, launch, open, startGame, settle, colours, matches, detail, canvasOrigin, pointerOf,
  nameEntryShown, replayShots, captureDownloads, keepMismatch, Seed, IntroMs, webDir,
  sourceDir: path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..'),
  // The runtime error report the replay of `lines` (after the seed) stops with.
  replayReport: (lines, {files = {}} = {}) =>
      replay([`seed ${Seed}`, ...lines], {files, failing: true}).stderr.trim(),
  get base() {
    return base;
  },
};

const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                 '--directory', webDir], {stdio: ['ignore', 'pipe', 'ignore']});
const port = await new Promise((resolve, reject) => {
  server.stdout.on('data', (chunk) => {
    const found = /port (\d+)/.exec(chunk.toString());
    if (found) resolve(found[1]);
  });
  server.on('exit', () => reject(new Error('the web server did not start')));
});
const base = `http://127.0.0.1:${port}`;
// The browser of the checks; `options` add to (or replace) its settings.
function launch(options = {}) {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    // As browsers do for a page: no sound before the player's first gesture.
    args: ['--no-sandbox', '--autoplay-policy=user-gesture-required'],
    ...options,
  });
}
const browser = await launch();
try {
  const only = process.env.VORTEL_PAGE_TEST;
  const tests = [introAndMainScreen, mouseAndTouchDrags, nameKeptAcrossReload, quitToEndPage,
                 dropPastTheEdgeAndJump, recordingReplays, watchingARecording, touchOnlyPhone,
                 errorsOnThePage, settingsOnThePage, ...appChecks(kit)]
                    .filter((test) => !only || only.split(',').includes(test.name));
  // Each check in its own browser context: its own IndexedDB, so no table carries over. One
  // after the other, so that no page competes with another for the processor. A check that
  // hangs fails under its name after a few times the longest one's usual time (40 s).
  const limitMs = 150_000;
  for (const test of tests) {
    const context = await browser.createBrowserContext();
    let timer;
    try {
      const limit = new Promise((resolve, reject) => {
        timer = setTimeout(() => reject(new Error(`still running after ${limitMs / 1000} s`)),
                           limitMs);
      });
      await Promise.race([test(context, browser), limit]);
    } catch (error) {
      check(false, `${test.name}: ${error.stack}`);
    } finally {
      clearTimeout(timer);
      await context.close();
    }
  }
} finally {
  await browser.close();
  server.kill();
}
console.log(`page checks: ${passes} passed, ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
