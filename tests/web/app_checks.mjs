// The page as an app, in headless Chromium: two tabs entering names at once both keep
// them; the browser asked to keep the storage once there is a score, and its refusal said;
// a full storage said now and at the next load; a damaged stored table downloaded as
// stored and started afresh; export, refused imports and a whole one; the manifest
// installable, the page offline after one visit and a second release taking over from the
// first; the canvas at every screen size. page_test.mjs runs these with its own.
import {spawnSync} from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const TableName = 'vortel.res';
const RecordSize = 15;

// A score table of ten entries, [name, score] each, as the game stores it.
function table(entries) {
  const bytes = Buffer.alloc(RecordSize * entries.length);
  entries.forEach(([name, score], i) => {
    bytes[i * RecordSize] = name.length;
    bytes.write(name, i * RecordSize + 1, 'latin1');
    bytes.writeInt16LE(score, i * RecordSize + 13);
  });
  return bytes;
}
const entriesOf = (bytes) => Array.from({length: Math.floor(bytes.length / RecordSize)}, (_, i) => {
  const at = i * RecordSize;
  return [bytes.toString('latin1', at + 1, at + 1 + Math.min(bytes[at], 12)), bytes.readInt16LE(at + 13)];
});
// Every entry at 0: any score of a new game beats the leader, and is asked a name for.
const ZeroTable = table(Array.from({length: 10}, () => ['', 0]));
const DefaultTable = table(Array.from({length: 10}, () => ['VORTEL-dev', 10]));

// The score table dialog's inside (its labels), the same whatever the board behind it.
const TableDialog = {x0: 224, y0: 136, x1: 410, y1: 356};

export function appChecks(kit) {
  const {check, sleep, open, startGame, settle, colours, canvasOrigin, Seed, IntroMs} = kit;

  // --- In the page --------------------------------------------------------------------

  const storeReady = (page) => page.waitForFunction(
      () => Module.vortelPage && Module.vortelPage.store && Module.vortelPage.store.open);

  // The stored bytes of `name` (null: none), read as the game does, under the tabs' lock.
  async function storedFile(page, name = TableName) {
    const text = await page.evaluate(async (name) => {
      const store = Module.vortelPage.store;
      const bytes = await store.locked(() => store.read(name));
      return bytes ? btoa(String.fromCharCode(...bytes)) : null;
    }, name);
    return text === null ? null : Buffer.from(text, 'base64');
  }

  function storeFile(page, bytes, name = TableName) {
    return page.evaluate(async (name, text) => {
      const store = Module.vortelPage.store;
      const bytes = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
      await store.locked(() => store.write(name, bytes));
    }, name, bytes.toString('base64'));
  }

  // A context whose store holds `bytes` as the table before any game starts; `asBefore`:
  // in the record the page's earlier releases wrote (emscripten's IDBFS).
  async function withStoredTable(context, bytes, {asBefore = false} = {}) {
    const page = await open(context);
    await storeReady(page);
    if (!asBefore) {
      await storeFile(page, bytes);
    } else {
      await page.evaluate(async (text) => {
        const contents = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
        const db = await new Promise((resolve, reject) => {
          const request = indexedDB.open('/store', 21);
          request.onsuccess = () => resolve(request.result);
          request.onerror = () => reject(request.error);
        });
        const t = db.transaction(['FILE_DATA'], 'readwrite');
        t.objectStore('FILE_DATA').put({timestamp: new Date(), mode: 33206, contents}, '/store/vortel.res');
        await new Promise((resolve) => (t.oncomplete = resolve));
        db.close();
      }, bytes.toString('base64'));
    }
    await page.close();
  }

  // A page of the context in a window of its own, so that the browser shows (and paints)
  // every one of them at once, as a player's two windows side by side.
  async function openWindow(context, url) {
    const tag = `vortel-window-${crypto.randomUUID()}`;
    const session = await context.browser().target().createCDPSession();
    await session.send('Target.createTarget',
                       {url: `about:blank#${tag}`, browserContextId: context.id, newWindow: true});
    await session.detach();
    const page = await (await context.waitForTarget((t) => t.url().endsWith(tag))).page();
    await page.setViewport({width: 800, height: 640});
    page.on('pageerror', (e) => console.log('page error:', e.message));
    await page.goto(url);
    return page;
  }

  const said = (page) => page.evaluate(() => document.getElementById('footer').innerText);
  const saidLine = (page, key) => page.evaluate(
      (key) => document.querySelector(`#messages p[data-key="${key}"]`)?.textContent || '', key);

  // Clicks a point of the frame (640 x 480 coordinates), the page scrolled back to the
  // canvas first (a button of the footer may have scrolled it away).
  async function clickFrame(page, x, y) {
    await page.evaluate(() => window.scrollTo(0, 0));
    const o = await canvasOrigin(page);
    await page.mouse.click(o.x + x * o.scale, o.y + y * o.scale);
  }

  // A new game asked for on a score that enters the table: the name entry, its field
  // emptied and `name` typed; the Enter that stores it is the caller's.
  async function typeName(page, name) {
    await clickFrame(page, 60, 15);  // the new-game button
    await sleep(500);
    await page.keyboard.press('Enter');  // yes, a new game
    const end = Date.now() + 5000;
    while (!(await kit.nameEntryShown(page))) {
      if (Date.now() > end) throw new Error(`no name entry for ${name}`);
      await sleep(100);
    }
    await settle(page);
    await clickFrame(page, 270, 230);  // into the name field
    await sleep(200);
    await page.keyboard.press('End');
    for (let i = 0; i < 12; i++) await page.keyboard.press('Backspace');
    await page.keyboard.type(name, {delay: 20});
  }

  const syncs = (page) => page.evaluate(() => Module.vortelPage.syncs || 0);

  // The table dialog's inside on the canvas against the headless replay of the dialog
  // over a table holding `bytes` (the board behind it may differ).
  async function tableDialogShows(page, bytes) {
    await clickFrame(page, 110, 15);
    const o = await canvasOrigin(page);
    await page.mouse.move(o.x + 600 * o.scale, o.y + 300 * o.scale);
    await settle(page);
    const [shot] = kit.replayShots(['key enter', `wait ${IntroMs}`, 'click 110 15', 'move 600 300',
                                    'wait 600', 'shot'], {files: {[TableName]: bytes}});
    const [canvas, reference] = [await colours(page, null), await colours(page, shot)];
    let differ = 0;
    for (let y = TableDialog.y0; y < TableDialog.y1; y++) {
      for (let x = TableDialog.x0; x < TableDialog.x1; x++) {
        if (canvas[y * 640 + x] !== reference[y * 640 + x]) differ++;
      }
    }
    if (differ > 0) {
      kit.keepMismatch(await page.evaluate(() => document.getElementById('screen').toDataURL()), shot);
    }
    await page.keyboard.press('Escape');  // the dialog closes
    await settle(page);
    return differ;
  }

  // Every download the page starts, kept in the page (nothing is saved).
  async function lastDownload(page, count) {
    await page.waitForFunction((n) => window.vortelDownloads.length > n, {timeout: 5000}, count);
    return page.evaluate(async () => {
      const download = window.vortelDownloads[window.vortelDownloads.length - 1];
      const bytes = new Uint8Array(await (await fetch(download.href)).arrayBuffer());
      return {name: download.name, base64: btoa(String.fromCharCode(...bytes))};
    });
  }
  const downloads = (page) => page.evaluate(() => window.vortelDownloads.length);

  async function clickButton(page, label) {
    const button = await page.waitForFunction((label) => [...document.querySelectorAll('footer button')]
        .find((b) => b.textContent === label && b.offsetParent !== null), {timeout: 10000}, label);
    await button.click();
  }

  // --- The checks ---------------------------------------------------------------------

  async function twoTabsRace(context) {
    await withStoredTable(context, ZeroTable);
    const url = `${kit.base}/?seed=${Seed}`;
    const tabs = [await openWindow(context, url), await openWindow(context, url)];
    await Promise.all(tabs.map((tab) => startGame(tab)));
    const rounds = 3;
    let kept = 0;
    for (let round = 1; round <= rounds; round++) {
      const names = ['A', 'B'].map((who) => `${who}${round}`);
      for (const [i, tab] of tabs.entries()) await typeName(tab, names[i]);
      const before = await Promise.all(tabs.map(syncs));
      // Both names at once.
      await Promise.all(tabs.map((tab) => tab.keyboard.press('Enter')));
      await Promise.all(tabs.map((tab, i) => tab.waitForFunction(
          (n) => (Module.vortelPage.syncs || 0) > n, {timeout: 10000}, before[i])));
      await Promise.all(tabs.map((tab) => settle(tab)));
      const stored = entriesOf(await storedFile(tabs[0])).map(([name]) => name);
      if (names.every((name) => stored.includes(name))) kept++;
      else console.log(`round ${round}: the table holds ${JSON.stringify(entriesOf(await storedFile(tabs[0])))}`);
    }
    check(kept === rounds, `two tabs entering names at once kept both names in ${kept} of ${rounds} rounds`);
    const stored = await storedFile(tabs[0]);
    const shown = [];
    for (const tab of tabs) shown.push(await tableDialogShows(tab, stored));
    check(shown.every((differ) => differ === 0),
          `each tab's table dialog shows the table as stored (${shown.join(', ')} pixels differ)`);
  }

  // The browser's answers to the page's asking to keep its storage, noted in the page.
  function refusePersist() {
    window.vortelPersistAsked = 0;
    navigator.storage.persisted = async () => false;
    navigator.storage.persist = async () => {
      window.vortelPersistAsked++;
      return false;
    };
  }

  async function persistAskedAndRefused(context) {
    await withStoredTable(context, ZeroTable);
    const page = await open(context, {prepare: refusePersist});
    await startGame(page);
    const early = await page.evaluate(() => window.vortelPersistAsked);
    await typeName(page, 'Keeper');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => (Module.vortelPage.syncs || 0) >= 1, {timeout: 10000});
    await page.waitForFunction(() => window.vortelPersistAsked > 0, {timeout: 5000});
    const line = await saidLine(page, 'persist');
    check(early === 0 && /may clear the scores/.test(line) && /Export scores/.test(line),
          `the page asks to keep its storage once there is a score (not before: ${early}), and ` +
              `says the browser's refusal and how to keep the scores: "${line}"`);
  }

  // In a browser of its own whose profile is on a small disk (small_disk_chromium.sh): its
  // storage, filled with data that does not compress, is full for real.
  async function fullStorage() {
    const mountable = spawnSync('unshare', ['--user', '--map-root-user', '--mount', 'true']);
    if (mountable.status !== 0) {
      console.log('skipped: a full storage (no mount namespace may be made here)');
      return;
    }
    const browser = await kit.launch({executablePath: path.join(kit.sourceDir, 'tests/web/small_disk_chromium.sh')});
    try {
      const context = browser.defaultBrowserContext();
      // A leader of 3: the first drops of a game give a score that is asked a name for.
      const before = table([['Ann', 3], ['Bob', 2], ['Cid', 1], ['', 0], ['', 0], ['', 0], ['', 0],
                            ['', 0], ['', 0], ['', 0]]);
      await withStoredTable(context, before);
      const page = await open(context, {prepare: refusePersist});
      await storeReady(page);
      const filled = await page.evaluate(async () => {
        const db = await new Promise((resolve, reject) => {
          const request = indexedDB.open('filler', 1);
          request.onupgradeneeded = () => request.result.createObjectStore('blobs');
          request.onsuccess = () => resolve(request.result);
          request.onerror = () => reject(request.error);
        });
        let n = 0, total = 0;
        for (let size = 1 << 20; size >= 16; size >>= 2) {
          for (;;) {
            const bytes = new Uint8Array(size);
            for (let at = 0; at < size; at += 65536) crypto.getRandomValues(bytes.subarray(at, at + 65536));
            const ok = await new Promise((resolve) => {
              const t = db.transaction(['blobs'], 'readwrite');
              t.objectStore('blobs').put(bytes, n);
              t.oncomplete = () => resolve(true);
              t.onabort = () => resolve(false);
            });
            if (!ok) break;
            n++;
            total += size;
          }
        }
        return total;
      });
      await startGame(page);
      await typeName(page, 'Tester');
      await page.keyboard.press('Enter');
      await page.waitForFunction(
          () => document.querySelector('#messages p[data-key="full"]'), {timeout: 10000});
      const now = await saidLine(page, 'full');
      const kept = await storedFile(page);
      check(/full \(its quota is used up\)/.test(now) && /Tester with 3 could not be stored/.test(now),
            `a full storage (after ${filled} bytes) is said with the name and score it could not ` +
                `take: "${now}"`);
      check(kept.equals(before), 'the stored table is left as it was');
      await page.reload();
      await storeReady(page);
      const next = await saidLine(page, 'full-before');
      check(/last visit/.test(next) && /Tester with 3 could not be stored/.test(next),
            `the next load says it again: "${next}"`);
    } finally {
      await browser.close();
    }
  }

  async function damagedTable(context) {
    for (const [what, bytes] of [['a 10-byte table', Buffer.from('0123456789')],
                                 ['an empty table', Buffer.alloc(0)]]) {
      await withStoredTable(context, bytes);
      const page = await open(context, {prepare: kit.captureDownloads});
      await startGame(page);
      await page.waitForSelector('#report:not([hidden])', {timeout: 10000});
      const report = await page.evaluate(() => document.getElementById('report').textContent);
      // The window's report of the same table.
      const native = kit.replayReport(['key enter', `wait ${IntroMs}`], {files: {[TableName]: bytes}});
      check(native !== '' && report.trim() === native,
            `${what}: the page shows the runtime error report the window gives: "${report.trim()}"`);
      const count = await downloads(page);
      await clickButton(page, `Download the damaged ${TableName}`);
      const saved = await lastDownload(page, count);
      check(saved.name === TableName && Buffer.from(saved.base64, 'base64').equals(bytes),
            `${what}: the damaged table downloads as stored (${saved.name}, ` +
                `${Buffer.from(saved.base64, 'base64').length} bytes)`);
      await Promise.all([page.waitForNavigation(), clickButton(page, 'Start afresh')]);
      await startGame(page);
      const [main] = kit.replayShots(['key enter', `wait ${IntroMs}`, 'shot']);
      const result = await kit.matches(page, main, 5000);
      const fresh = await storedFile(page);
      check(result.ok && fresh && fresh.equals(DefaultTable),
            `${what}: started afresh, the game plays on the default table${kit.detail(result)}`);
      await page.close();
    }
  }

  async function exportAndImport(context) {
    const mine = table([['Ann', 300], ['Bob', 200], ['Cid', 100], ['Dee', 90], ['Eve', 80],
                        ['Fay', 70], ['Gus', 60], ['Hal', 50], ['Ida', 40], ['Joe', 30]]);
    await withStoredTable(context, mine, {asBefore: true});
    const page = await open(context, {prepare: kit.captureDownloads});
    await startGame(page);
    const played = Buffer.from(await page.evaluate(() => Array.from(Module.FS.readFile('/vortel/vortel.res'))));
    check(played.equals(mine), 'a table stored by the earlier releases of the page is the one the game plays on');
    await page.evaluate(() => localStorage.setItem('vortel.marks', 'on'));
    const count = await downloads(page);
    await page.click('#export');
    const exported = await lastDownload(page, count);
    const text = Buffer.from(exported.base64, 'base64').toString();
    const file = JSON.parse(text);
    const inFile = Buffer.from(file.files[TableName].base64, 'base64');
    check(/^vortel-scores-\d{8}-\d{6}\.json$/.test(exported.name) && inFile.equals(mine) &&
              file.settings['vortel.marks'] === 'on',
          `Export downloads the table as stored and the page's settings (${exported.name})`);

    // Another table meanwhile, and settings changed: what an import must replace.
    const other = table([['Zed', 5], ['', 0], ['', 0], ['', 0], ['', 0], ['', 0], ['', 0],
                         ['', 0], ['', 0], ['', 0]]);
    await storeFile(page, other);
    await page.evaluate(() => localStorage.setItem('vortel.marks', 'off'));
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vortel-import-'));
    const importFile = async (name, contents) => {
      const where = path.join(dir, name);
      fs.writeFileSync(where, contents);
      const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#import')]);
      await chooser.accept([where]);
      await page.waitForFunction((name) => (document.querySelector('#messages p[data-key="import"]')
          ?.textContent || '').includes(name), {timeout: 5000}, name);
      return saidLine(page, 'import');
    };
    try {
      for (const [what, name, contents] of [
        ['a file cut short', 'cut.json', text.slice(0, Math.floor(text.length / 2))],
        ['another kind of file', 'other.json', JSON.stringify({name: 'VORTEL', files: []})],
        ['a file whose table was changed', 'changed.json', text.replace(file.files[TableName].base64,
                                                         other.toString('base64'))],
      ]) {
        const line = await importFile(name, contents);
        const stored = await storedFile(page);
        check(/was refused/.test(line) && /Nothing was changed/.test(line) && stored.equals(other),
              `an import of ${what} is refused and changes nothing: "${line}"`);
      }
      const question = await importFile('whole.json', text);
      const before = await storedFile(page);
      await clickButton(page, 'Replace');
      await page.waitForFunction(() => /is restored/.test(document.querySelector(
          '#messages p[data-key="import"]').textContent), {timeout: 5000});
      const restored = await storedFile(page);
      const setting = await page.evaluate(() => localStorage.getItem('vortel.marks'));
      check(/Replace the score table/.test(question) && /Ann with 300/.test(question) &&
                before.equals(other) && restored.equals(mine) && setting === 'on',
            `a whole import asks first ("${question}"), then restores the table byte for byte ` +
                'and the settings');
      const differ = await tableDialogShows(page, mine);
      check(differ === 0, `the table dialog shows the imported table (${differ} pixels differ)`);
    } finally {
      fs.rmSync(dir, {recursive: true, force: true});
    }
  }

  // --- Installed, offline, a second release -------------------------------------------

  // A server of one folder's top level at a time that can also act as a lost network.
  function releaseServer() {
    const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                   '.webmanifest': 'application/manifest+json', '.png': 'image/png'};
    const server = {root: '', offline: false};
    server.http = http.createServer((request, response) => {
      if (server.offline) {
        request.socket.destroy();
        return;
      }
      let name = decodeURIComponent(new URL(request.url, 'http://x').pathname.slice(1)) || 'index.html';
      const file = path.join(server.root, name);
      if (name.includes('/') || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {'Content-Type': types[path.extname(name)] || 'application/octet-stream'});
      response.end(fs.readFileSync(file));
    });
    return new Promise((resolve) => server.http.listen(0, '127.0.0.1', () => {
      server.base = `http://127.0.0.1:${server.http.address().port}`;
      resolve(server);
    }));
  }

  // The top level of a page folder: every file of the page.
  const pageFiles = (dir) => fs.readdirSync(dir).filter((name) =>
      fs.statSync(path.join(dir, name)).isFile() && name !== 'service_worker.js').sort();

  // The release a tab shows, its files as the tab's release cache holds them (digests), the
  // caches there are, and whether its page is the second release's.
  const releaseOf = (page) => page.evaluate(async () => {
    const caches_ = await caches.keys();
    const files = {};
    const release = window.vortelRelease;
    if (release && caches_.includes(release.cache)) {
      const cache = await caches.open(release.cache);
      for (const request of await cache.keys()) {
        const bytes = await (await cache.match(request)).arrayBuffer();
        const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
        files[new URL(request.url).pathname.slice(1)] =
            Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
      }
    }
    return {version: document.getElementById('version').textContent, caches: caches_, files,
            second: document.documentElement.innerHTML.includes('the second release')};
  });
  const digests = (dir) => Object.fromEntries(pageFiles(dir).map((name) =>
      [name, crypto.createHash('sha256').update(fs.readFileSync(path.join(dir, name))).digest('hex')]));
  const sorted = (files) => JSON.stringify(Object.entries(files).sort());
  const sameFiles = (a, b) => sorted(a) === sorted(b);

  // The state the page's service worker comes to (activated, once it is all in place).
  const workerReady = (page) => page.evaluate(async () => {
    const worker = (await navigator.serviceWorker.ready).active;
    if (worker.state !== 'activated') {
      await new Promise((resolve) => worker.addEventListener('statechange', resolve));
    }
    return worker.state;
  });

  // Opens the page until the tab is served by the release that `wanted` says (a new
  // release takes over only once the browser has let the old one go).
  async function openRelease(context, url, wanted) {
    for (let attempt = 0; attempt < 20; attempt++) {
      const page = await openWindow(context, url);
      await page.waitForFunction(() => Module.vortelPage && Module.vortelPage.presents > 0,
                                 {timeout: 20000});
      const release = await releaseOf(page);
      if (wanted(release)) return {page, release};
      await page.close();
      await sleep(500);
    }
    throw new Error('the release never took over');
  }

  // In the browser's own profile: a page opened in a private window cannot be installed.
  async function installableAndOffline(privateContext) {
    const context = privateContext.browser().defaultBrowserContext();
    const server = await releaseServer();
    const second = fs.mkdtempSync(path.join(os.tmpdir(), 'vortel-release-'));
    try {
      server.root = kit.webDir;
      const url = `${server.base}/?seed=${Seed}`;
      const first = await openWindow(context, url);
      check(await workerReady(first) === 'activated', 'the service worker is active after one visit');
      const cdp = await first.createCDPSession();
      const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
      const manifest = await cdp.send('Page.getAppManifest');
      await cdp.detach();
      const icons = [192, 512].map((size) => {
        const png = fs.readFileSync(path.join(kit.webDir, `icon-${size}.png`));
        return png.readUInt32BE(16) === size && png.readUInt32BE(20) === size;
      });
      check(installabilityErrors.length === 0 && manifest.errors.length === 0 && icons.every(Boolean),
            'the page is installable: no installability or manifest errors, icons of 192 and 512 px ' +
                `(${JSON.stringify(installabilityErrors)} ${JSON.stringify(manifest.errors)})`);
      const one = await releaseOf(first);
      check(sameFiles(one.files, digests(kit.webDir)) && one.caches.length === 1,
            `the release's cache holds every file of the page as served (${Object.keys(one.files).length} files)`);
      check(/^VORTEL \d+\.\d+\.\d+$/.test(one.version), `the page shows its release: "${one.version}"`);

      // Without a network the page loads and plays.
      server.offline = true;
      await first.reload();
      await startGame(first);
      const [main] = kit.replayShots(['key enter', `wait ${IntroMs}`, 'shot']);
      let result = await kit.matches(first, main, 5000);
      check(result.ok && (await releaseOf(first)).version === one.version,
            `offline after one visit the page plays the same${kit.detail(result)}`);

      // A second release on the server: another version, and a page whose files differ.
      for (const name of pageFiles(kit.webDir)) {
        fs.copyFileSync(path.join(kit.webDir, name), path.join(second, name));
      }
      const index = path.join(second, 'index.html');
      fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('</body>',
                                                                      '<!-- the second release --></body>'));
      const version = `${one.version.split(' ')[1]}-second`;
      const made = spawnSync('cmake', [`-DDIR=${second}`, `-DVERSION=${version}`, '-P',
                                       path.join(kit.sourceDir, 'platform/web/page_release.cmake')],
                             {encoding: 'utf8'});
      if (made.status !== 0) throw new Error(`page_release.cmake: ${made.stderr}`);
      server.root = second;
      server.offline = false;
      // While a tab of the first is open, a new tab is still wholly the first release.
      const during = await openWindow(context, url);
      await during.waitForFunction(() => Module.vortelPage && Module.vortelPage.presents > 0);
      await during.waitForFunction(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        return registration && registration.waiting && registration.waiting.state === 'installed';
      }, {timeout: 20000});
      const old = await releaseOf(during);
      const waitingSaid = await said(during);
      check(old.version === one.version && !old.second && sameFiles(old.files, one.files),
            `while the first release's tabs are open, a new tab is the first release (${old.version})`);
      check(/new release of VORTEL is ready/.test(waitingSaid),
            'the page says that a new release is ready for when its tabs are closed');
      await during.close();
      await first.close();
      const {page: next, release: two} = await openRelease(context, url, (r) => r.version !== one.version);
      check(two.version === `VORTEL ${version}` && two.second && sameFiles(two.files, digests(second)) &&
                two.caches.length === 1,
            `once they are closed the second release replaces every file of the first (${two.version}, ` +
                `caches: ${two.caches.join(' ')})`);
      server.offline = true;
      await next.reload();
      await startGame(next);
      result = await kit.matches(next, main, 5000);
      check(result.ok && (await releaseOf(next)).second,
            `offline the second release plays${kit.detail(result)}`);
    } finally {
      server.http.closeAllConnections?.();
      server.http.close();
      fs.rmSync(second, {recursive: true, force: true});
    }
  }

  // --- Screen sizes -------------------------------------------------------------------

  // Where everything is: the canvas's box and look, and every box of the footer's that
  // overlaps it; each control's reachability (scrolled to, it is what is under its centre).
  const layoutOf = (page) => page.evaluate(async () => {
    const canvas = document.getElementById('screen');
    window.scrollTo(0, 0);
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const c = canvas.getBoundingClientRect();
    // What shows of each box: the footer clips what it scrolls.
    const f = document.getElementById('footer').getBoundingClientRect();
    const keys = document.getElementById('screen-keys');
    const k = keys ? keys.getBoundingClientRect() : null;
    const over = [];
    for (const element of document.querySelectorAll('footer, footer *, #screen-keys button')) {
      for (const r of element.getClientRects()) {
        const clip = element.closest('footer') ? f : {left: 0, top: 0, right: innerWidth, bottom: innerHeight};
        const left = Math.max(r.left, clip.left), right = Math.min(r.right, clip.right);
        const top = Math.max(r.top, clip.top), bottom = Math.min(r.bottom, clip.bottom);
        if (left < right && top < bottom && left < c.right && right > c.left && top < c.bottom &&
            bottom > c.top) {
          over.push(element.id || element.tagName);
        }
      }
    }
    const unreachable = [];
    for (const button of document.querySelectorAll('footer button')) {
      if (button.offsetParent === null) continue;
      button.scrollIntoView({block: 'center', inline: 'center'});
      const r = button.getBoundingClientRect();
      const at = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      if (!button.contains(at)) unreachable.push(button.textContent);
    }
    window.scrollTo(0, 0);
    const style = getComputedStyle(canvas);
    const keysIn = !k || (k.left >= 0 && k.top >= 0 && k.right <= innerWidth && k.bottom <= innerHeight);
    return {x: c.left, y: c.top, w: c.width, h: c.height, over, unreachable, keysIn,
            keys: k && {x: k.left, y: k.top, w: k.width, h: k.height},
            smooth: style.imageRendering === 'auto', touchAction: style.touchAction,
            layout: document.documentElement.dataset.layout};
  });

  // The hand moved onto the canvas at (fx, fy) of its width and height: is the game's
  // pointer there, within the frame pixels one pixel of the window covers?
  async function pointerFollows(page, at, fx, fy) {
    await page.mouse.move(at.x + at.w * fx, at.y + at.h * fy);
    await settle(page, 300);
    const pointer = await kit.pointerOf(page);
    const near = Math.max(1, 640 / at.w);
    const want = {x: Math.floor(640 * fx), y: Math.floor(480 * fy)};
    const ok = pointer !== null && Math.abs(pointer.x - want.x) <= near &&
               Math.abs(pointer.y - want.y) <= near;
    return {ok, said: `at ${JSON.stringify(pointer)} for ${JSON.stringify(want)}`};
  }

  async function everyScreenSize(context) {
    // A page on a touch screen (the sizes below keep the touch screen: a change would load
    // the page again).
    const page = await open(context);
    await page.waitForFunction(() => Module.vortelPage && Module.vortelPage.presents > 0);
    // The first tap starts the sound (the browser lets a page sound only after a gesture).
    const box = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return {x: r.left + r.width / 2, y: r.top + r.height / 2};
    });
    const before = await page.evaluate(() => Module.vortelPage.audio?.ctx.state || 'none');
    await page.touchscreen.tap(box.x, box.y);
    await sleep(300);
    const after = await page.evaluate(() => Module.vortelPage.audio?.ctx.state || 'none');
    check(before === 'none' && after === 'running',
          `the first tap starts the page's sound (before: ${before}, after: ${after})`);
    await startGame(page);

    // The canvas's size where the on-screen keys leave it w x h: the largest whole-number
    // scale that fits, or smaller than 1:1 the largest 4:3 size, smoothed.
    const largest = (w, h) => {
      const factor = Math.min(Math.floor(w / 640), Math.floor(h / 480));
      if (factor >= 1) return {w: 640 * factor, h: 480 * factor, smooth: false};
      return w * 480 <= h * 640 ? {w, h: Math.floor(w * 3 / 4), smooth: true}
                                : {w: Math.floor(h * 4 / 3), h, smooth: true};
    };
    const sizes = [
      // width, height, what, the canvas's size where it does not depend on the keys' own
      [200, 150, 'a tiny window', null],
      [640, 100, 'a wide strip', [133, 100]],
      [480, 270, 'a small landscape window', null],
      [740, 360, 'a short landscape phone', [480, 360]],
      [390, 844, 'a phone in portrait', [390, 292]],
      [3840, 2160, 'a 4K desktop', [2560, 1920]],
      [800, 640, 'a desktop window', [640, 480]],
    ];
    for (const [width, height, what, size] of sizes) {
      await page.setViewport({width, height, hasTouch: true});
      const at = await layoutOf(page);
      // The room the keys leave: the window beside their column, or above their row.
      const room = !at.keys ? [width, height]
                   : at.layout === 'beside' ? [at.keys.x, height] : [width, height - at.keys.h];
      const want = largest(...room);
      const [w, h, smooth] = size ? [...size, want.smooth] : [want.w, want.h, want.smooth];
      const inside = at.x >= 0 && at.y >= 0 && at.x + at.w <= width && at.y + at.h <= height;
      // The pointer goes where the hand comes onto the canvas, whatever its size and place;
      // where the page scrolls, also once it has scrolled the canvas under the hand.
      const maps = [await pointerFollows(page, at, 0.75, 0.25)];
      // Over a button of the footer and back.
      const button = await page.evaluate(() => {
        const r = document.getElementById('export').getBoundingClientRect();
        return r.bottom <= innerHeight && r.right <= innerWidth && {x: r.left + 5, y: r.top + 5};
      });
      if (button) {
        await page.mouse.move(button.x, button.y, {steps: 4});
        maps.push(await pointerFollows(page, at, 0.25, 0.5));
      }
      if (at.layout === 'scroll') {
        await page.evaluate(() => window.scrollTo(0, Math.min(40, document.documentElement.scrollHeight)));
        await sleep(100);
        maps.push(await pointerFollows(page, {...at, y: at.y - (await page.evaluate(() => scrollY))}, 0.5, 0.75));
        await page.evaluate(() => window.scrollTo(0, 0));
      }
      const mapped = maps.every((m) => m.ok);
      check(at.w === w && at.h === h && at.w === want.w && at.h === want.h && at.smooth === smooth &&
                inside && at.keysIn && at.over.length === 0 && at.unreachable.length === 0 &&
                at.touchAction === 'none' && mapped,
            `${what} (${width}x${height}): the canvas ${at.w}x${at.h} at (${at.x}, ${at.y}), ` +
                `${at.smooth ? 'smoothed' : 'whole-number scale'}, the footer ${at.layout} it` +
                (at.keysIn ? '' : ', the on-screen keys out of the window') +
                (at.over.length ? `, covered by ${at.over.join(' ')}` : '') +
                (at.unreachable.length ? `, out of reach: ${at.unreachable.join(', ')}` : '') +
                `, the pointer ${maps.map((m) => m.said).join(' and ')}`);
    }

    // The player's fill setting: the canvas as large as the window holds, smoothed.
    await page.click('#set-fill');
    const filled = await layoutOf(page);
    const fillMaps = await pointerFollows(page, filled, 0.75, 0.25);
    await page.click('#set-fill');
    // As large as the room the keys leave holds, in its proportions.
    const fillRoom = filled.layout === 'beside' ? [filled.keys.x, 640] : [800, 640 - filled.keys.h];
    const fillW = Math.min(fillRoom[0], Math.floor(fillRoom[1] * 4 / 3));
    check(filled.w === fillW && filled.h === Math.floor(fillW * 3 / 4) && filled.smooth &&
              filled.over.length === 0 && fillMaps.ok,
          `filling, the canvas is ${filled.w}x${filled.h}, ${filled.smooth ? 'smoothed' : 'whole'}, ` +
              `the footer ${filled.layout} it, the pointer ${fillMaps.said}`);

    // More rows of controls, as other parts of the page add them: the canvas keeps its size
    // and stays clear.
    await page.evaluate(() => {
      for (let i = 0; i < 8; i++) {
        const row = document.createElement('p');
        row.innerHTML = `<button type="button">Control ${i}</button>`;
        document.getElementById('controls').appendChild(row);
      }
    });
    const more = await layoutOf(page);
    check(more.w === 640 && more.h === 480 && more.over.length === 0 && more.unreachable.length === 0,
          `eight more rows of controls leave the canvas at 640x480 and clear, the footer ${more.layout} it` +
              ` (the canvas ${more.w}x${more.h}` + (more.over.length ? `, covered by ${more.over.join(' ')}` : '') +
              (more.unreachable.length ? `, out of reach: ${more.unreachable.join(', ')}` : '') + ')');
  }

  return [twoTabsRace, persistAskedAndRefused, fullStorage, damagedTable, exportAndImport,
          installableAndOffline, everyScreenSize];
}
