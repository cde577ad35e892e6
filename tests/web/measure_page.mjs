// Figures of the page in headless Chromium: time from load to the first intro frame, CPU
// of the page while idle on the main screen against a blank page, CPU while the pointer
// moves, the animation frames that paint the pointer's events (in the frame they came in,
// or one later), the cost of one event-loop turn, how fast the page's recording grows
// while the pointer moves; and two screenshots of the page (phone, large) when asked for.
//
//   node measure_page.mjs WEBDIR NPMDIR [SHOTDIR]
//   VORTEL_MEASURE=rest,pointer  only these figures (load, rest, pointer)
import {spawn} from 'node:child_process';
import {createRequire} from 'node:module';
import path from 'node:path';

const [webDir, npmDir, shotDir] = process.argv.slice(2).map((arg) => path.resolve(arg));
const puppeteer = createRequire(path.join(npmDir, 'package.json'))('puppeteer-core');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const IntroMs = 9000, MeasureMs = 10000;
// The hand moves about as often as the screen shows a frame.
const PointerEveryMs = 12;
// The program's event loop is paced at one turn per 1.5 ms of program time.
const TurnsPerSecond = 1000 / 1.5;

const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                 '--directory', webDir], {stdio: ['ignore', 'pipe', 'ignore']});
const port = await new Promise((resolve) => {
  server.stdout.on('data', (chunk) => {
    const found = /port (\d+)/.exec(chunk.toString());
    if (found) resolve(found[1]);
  });
});
const url = `http://127.0.0.1:${port}/?seed=1`;
const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true,
                                        args: ['--no-sandbox']});
const system = await browser.target().createCDPSession();

// CPU seconds so far of each kind of process (renderer, gpu, browser, ...).
async function cpuByType() {
  const {processInfo} = await system.send('SystemInfo.getProcessInfo');
  const out = {};
  for (const p of processInfo) out[p.type] = (out[p.type] || 0) + p.cpuTime;
  return out;
}

async function cpuOver(ms, during = async () => sleep(ms)) {
  const before = await cpuByType();
  const start = Date.now();
  await during();
  const seconds = (Date.now() - start) / 1000;
  const after = await cpuByType();
  const share = {};
  for (const type of Object.keys(after)) {
    share[type] = (100 * (after[type] - (before[type] || 0))) / seconds;
  }
  return share;
}

// The whole browser's CPU at rest, the median of several windows: the browser's own
// occasional work (a network request, a timer of its own) lands in one of them.
async function restingCpu(windows = 5, ms = 4000) {
  const shares = [];
  for (let i = 0; i < windows; i++) shares.push(await cpuOver(ms));
  const sum = (share) => Object.values(share).reduce((a, b) => a + b, 0);
  shares.sort((a, b) => sum(a) - sum(b));
  return shares[windows >> 1];
}

const percent = (share) =>
  Object.entries(share).map(([type, p]) => `${type} ${p.toFixed(2)}%`).join(', ');
const total = (share) => Object.values(share).reduce((a, b) => a + b, 0);
const wanted = (name) => !process.env.VORTEL_MEASURE || process.env.VORTEL_MEASURE.split(',').includes(name);

// In the page, before its own scripts: when the pointer's events come and when the canvas
// is painted (the page's clock), and, once started, the start of every animation frame.
function watchFrames() {
  const log = window.vortelWatch = {moves: [], paints: [], frames: [], on: false};
  document.addEventListener('mousemove', () => log.on && log.moves.push(performance.now()),
                            {capture: true, passive: true});
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (log.on) log.paints.push(performance.now());
    return put.apply(this, args);
  };
  log.start = () => {
    log.on = true;
    const tick = () => {
      if (!log.on) return;
      log.frames.push(performance.now());
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  };
  log.stop = () => {
    log.on = false;
    return {moves: log.moves, paints: log.paints, frames: log.frames};
  };
}

// Of the animation frames a pointer event came in for (the first frame to start after it),
// how many painted, in that frame or by the next; and of the events, how many were painted
// in the frame they came in.
function framesPainted({moves, paints, frames}) {
  const frameOf = (t) => frames.findIndex((f) => f >= t);  // -1: after the last frame
  const painted = new Set(paints.map((t) => frameOf(t + 1e-6) - 1).filter((k) => k >= 0));
  const eventFrames = moves.map(frameOf).filter((k) => k >= 0 && k + 1 < frames.length);
  const distinct = [...new Set(eventFrames)];
  const inFrame = distinct.filter((k) => painted.has(k)).length;
  const byNext = distinct.filter((k) => painted.has(k) || painted.has(k + 1)).length;
  const same = eventFrames.filter((k) => painted.has(k)).length;
  return {frames: distinct.length, inFrame, byNext, events: eventFrames.length, same};
}

try {
  if (wanted('load')) {
    // Load to the first intro frame, three fresh loads.
    const loads = [];
    for (let i = 0; i < 3; i++) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForFunction(() => Module.vortelPage && Module.vortelPage.firstFrameMs);
      loads.push(await page.evaluate(() => Module.vortelPage.firstFrameMs));
      await context.close();
    }
    loads.sort((a, b) => a - b);
    console.log(`load to first intro frame: ${loads.map((ms) => ms.toFixed(0)).join(', ')} ms ` +
                `(median ${loads[1].toFixed(0)} ms)`);
  }

  if (wanted('rest') || wanted('pointer')) {
    // A blank page for the browser's own cost at rest.
    let blank = null;
    if (wanted('rest')) {
      const empty = await browser.newPage();
      await empty.goto('about:blank');
      await sleep(1000);
      blank = await restingCpu();
      await empty.close();
      console.log(`a blank page (median of 5 times 4 s): ${percent(blank)} of one core`);
    }

    const page = await browser.newPage();
    await page.evaluateOnNewDocument(watchFrames);
    await page.setViewport({width: 800, height: 640});
    await page.goto(url);
    await page.waitForFunction(() => Module.vortelPage && Module.vortelPage.presents > 0);
    await page.keyboard.press('Enter');
    await sleep(IntroMs + 2000);
    const r = await page.evaluate(() => {
      const b = document.getElementById('screen').getBoundingClientRect();
      return {x: b.left, y: b.top};
    });
    // The pointer rests on the board, where no hint comes up.
    await page.mouse.move(r.x + 300, r.y + 300);
    await sleep(1000);

    if (wanted('rest')) {
      const idle = await restingCpu();
      console.log(`idle on the main screen (median of 5 times 4 s): ${percent(idle)} of one core; ` +
                  `${(total(idle) - total(blank) + 0).toFixed(2)}% more than the blank page`);
    }

    if (wanted('pointer')) {
      const presentsBefore = await page.evaluate(() => Module.vortelPage.presents);
      const recorded = () => page.evaluate(() => (Module.vortelPage.recordingFile ?
          Module.FS.stat(Module.vortelPage.recordingFile).size : 0));
      const recordedBefore = await recorded();
      const turnsFrom = await page.evaluate(() => Module.vortelPage.stats());
      await page.evaluate(() => window.vortelWatch.start());
      const moving = await cpuOver(MeasureMs, async () => {
        const end = Date.now() + MeasureMs;
        for (let t = 0; Date.now() < end; t++) {
          const a = t / 20;
          await page.mouse.move(r.x + 300 + 100 * Math.cos(a), r.y + 250 + 100 * Math.sin(a));
          await sleep(PointerEveryMs);
        }
      });
      const watched = await page.evaluate(() => window.vortelWatch.stop());
      const stats = await page.evaluate(() => Module.vortelPage.stats());
      const presents = (await page.evaluate(() => Module.vortelPage.presents)) - presentsBefore;
      console.log(`pointer moving, ${MeasureMs / 1000} s: ${percent(moving)} of one core, ` +
                  `${(presents / (MeasureMs / 1000)).toFixed(0)} paints/s, ` +
                  `${(watched.moves.length / (MeasureMs / 1000)).toFixed(0)} pointer events/s`);
      const f = framesPainted(watched);
      const share = (n, of) => `${(100 * n / of).toFixed(1)}%`;
      console.log(`animation frames with a pointer event: ${f.frames}, painted in that frame ` +
                  `${share(f.inFrame, f.frames)} (by the next ${share(f.byNext, f.frames)}); ` +
                  `pointer events painted in the frame they came in: ${f.same} of ${f.events} ` +
                  `(${share(f.same, f.events)})`);
      const turns = ((stats.programMs - turnsFrom.programMs) / 1000) * TurnsPerSecond;
      if (turns > 0) {
        const runUs = ((stats.runMs - turnsFrom.runMs) * 1000) / turns;
        console.log(`one event-loop turn in the page: ${runUs.toFixed(2)} us of program run ` +
                    `(Asyncify build, ${turns.toFixed(0)} turns while the pointer moved)`);
      }
      const perSecond = ((await recorded()) - recordedBefore) / (MeasureMs / 1000);
      if (perSecond > 0) {
        console.log(`the recording while the pointer moves: ${perSecond.toFixed(0)} bytes/s ` +
                    `(16 MiB in ${((16 << 20) / perSecond / 3600).toFixed(1)} hours)`);
      }
    }
    await page.close();
  }

  if (shotDir) {
    for (const [name, viewport] of [['web_phone.png', {width: 390, height: 844, hasTouch: true,
                                                       isMobile: true}],
                                    ['web_large.png', {width: 1920, height: 1080}]]) {
      const shot = await browser.newPage();
      await shot.setViewport(viewport);
      await shot.goto(url);
      await shot.waitForFunction(() => Module.vortelPage && Module.vortelPage.presents > 0);
      await shot.keyboard.press('Enter');
      await sleep(IntroMs + 1500);
      await shot.screenshot({path: path.join(shotDir, name)});
      console.log(`screenshot ${name} at ${viewport.width}x${viewport.height}`);
      await shot.close();
    }
  }
} finally {
  await browser.close();
  server.kill();
}
