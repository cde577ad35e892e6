// Figures of the page in headless Chromium: time from load to the first intro frame, CPU of
// the page's renderer while idle on the main screen and while the pointer moves, the
// cost of one event-loop turn there, how fast the page's recording grows while the pointer
// moves; and two screenshots of the page (phone, large) when asked for.
//
//   node measure_page.mjs WEBDIR NPMDIR [SHOTDIR]
import {spawn} from 'node:child_process';
import {createRequire} from 'node:module';
import path from 'node:path';

const [webDir, npmDir, shotDir] = process.argv.slice(2).map((arg) => path.resolve(arg));
const puppeteer = createRequire(path.join(npmDir, 'package.json'))('puppeteer-core');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const IntroMs = 9000, MeasureMs = 10000;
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

const percent = (share) =>
  Object.entries(share).map(([type, p]) => `${type} ${p.toFixed(1)}%`).join(', ');

try {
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

  const page = await browser.newPage();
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

  const statsBefore = await page.evaluate(() => Module.vortelPage.stats());
  const idle = await cpuOver(MeasureMs);
  const stats = await page.evaluate(() => Module.vortelPage.stats());
  console.log(`idle on the main screen, ${MeasureMs / 1000} s: ${percent(idle)} of one core`);
  const turns = ((stats.programMs - statsBefore.programMs) / 1000) * TurnsPerSecond;
  const runUs = ((stats.runMs - statsBefore.runMs) * 1000) / turns;
  const perTurnUs = ((idle.renderer / 100) * (MeasureMs / 1000) * 1e6) / turns;
  console.log(`one event-loop turn in the page: ${runUs.toFixed(2)} us of program run ` +
              `(Asyncify build), ${perTurnUs.toFixed(1)} us of renderer CPU with the yields to ` +
              `the browser (${turns.toFixed(0)} turns)`);

  const presentsBefore = await page.evaluate(() => Module.vortelPage.presents);
  const recorded = () => page.evaluate(() => (Module.vortelPage.recordingFile ?
      Module.FS.stat(Module.vortelPage.recordingFile).size : 0));
  const recordedBefore = await recorded();
  const moving = await cpuOver(MeasureMs, async () => {
    const end = Date.now() + MeasureMs;
    for (let t = 0; Date.now() < end; t++) {
      const a = t / 20;
      await page.mouse.move(r.x + 300 + 100 * Math.cos(a), r.y + 250 + 100 * Math.sin(a));
      await sleep(16);
    }
  });
  const presents = (await page.evaluate(() => Module.vortelPage.presents)) - presentsBefore;
  console.log(`pointer moving, ${MeasureMs / 1000} s: ${percent(moving)} of one core, ` +
              `${(presents / (MeasureMs / 1000)).toFixed(0)} paints/s`);
  const perSecond = ((await recorded()) - recordedBefore) / (MeasureMs / 1000);
  if (perSecond > 0) {
    console.log(`the recording while the pointer moves: ${perSecond.toFixed(0)} bytes/s ` +
                `(16 MiB in ${((16 << 20) / perSecond / 3600).toFixed(1)} hours)`);
  }
  await page.close();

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
