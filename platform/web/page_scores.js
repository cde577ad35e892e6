// The score table as the page looks after it: asking the browser to keep the page's
// storage once the player has a score, saying what a full storage could not take (now and
// at the next load), the repair of a stored table the game cannot read, and the Export and
// Import buttons that move the table (and the page's settings) to a file and back.
'use strict';
(function () {
  const page = Module.vortelPage;
  const TableName = 'vortel.res';
  // The table's records: a name's length, 12 name bytes, a little-endian 16-bit score.
  const RecordSize = 15, Entries = 10, NameBytes = 12;
  // The game reads at most this much of a table.
  const MaxTableBytes = 1 << 20, MaxImportBytes = 4 << 20;
  const ExportKind = 'VORTEL scores and settings', ExportFormat = 1;
  // Settings are the page's localStorage entries under this prefix; the page's own notes
  // (NotePrefix) stay in the browser they were made in.
  const SettingPrefix = 'vortel', NotePrefix = 'vortel-note.';
  const UnstoredNote = NotePrefix + 'unstored';
  // The upper half of code page 437, the characters names are typed in.
  const Cp437High =
      'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐' +
      '└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0';

  const two = (n) => String(n).padStart(2, '0');
  const stamp = (d) => `${d.getFullYear()}${two(d.getMonth() + 1)}${two(d.getDate())}-` +
                       `${two(d.getHours())}${two(d.getMinutes())}${two(d.getSeconds())}`;

  // The table's entries, best first, as {name, score}.
  function entries(bytes) {
    const list = [];
    for (let at = 0; at + RecordSize <= bytes.length && list.length < Entries; at += RecordSize) {
      let name = '';
      for (let i = 0; i < Math.min(bytes[at], NameBytes); i++) {
        const c = bytes[at + 1 + i];
        name += c >= 128 ? Cp437High[c - 128] : c >= 32 && c < 127 ? String.fromCharCode(c) : '?';
      }
      const score = (bytes[at + 13] | (bytes[at + 14] << 8)) << 16 >> 16;
      list.push({name, score});
    }
    return list;
  }
  const said = (entry) => `${entry.name || '(no name)'} with ${entry.score}`;
  const sayAll = (list) => list.map(said).join(', ');

  // The entries of `bytes` that `before` does not hold (each counted as often as it is there).
  function added(bytes, before) {
    const old = entries(before).map(said);
    return entries(bytes).filter((entry) => {
      const i = old.indexOf(said(entry));
      if (i < 0) return true;
      old.splice(i, 1);
      return false;
    });
  }

  function download(fileName, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], {type}));
    const link = document.createElement('a');
    link.href = url;
    link.download = fileName;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // The names the store keeps for the program (never a data file built into the page).
  const keptName = (name) => !name.includes('/') && !name.endsWith('.tmp') &&
                             !(page.dataFiles && page.dataFiles.has(name));

  // --- Kept, and not kept -----------------------------------------------------------------

  let persistAsked = false;
  async function askPersist() {
    if (persistAsked) return;
    persistAsked = true;
    let kept = false;
    try {
      kept = (await navigator.storage.persisted()) || (await navigator.storage.persist());
    } catch (error) {
    }
    if (!kept) {
      page.say('persist', 'This browser may clear the scores it keeps for this page when it ' +
                          'runs short of room. To keep them, save a copy with Export scores.');
    }
  }

  // A stored table replaced by a new one: the player has a score to keep.
  page.fileKept = (name, bytes, before) => {
    if (name === TableName && before) askPersist();
  };

  page.fileNotKept = (name, bytes, error) => {
    if (!error || error.name !== 'QuotaExceededError') {
      page.say('not-kept', `The browser could not store the score table (${error && error.name || error}): ` +
                           'the scores of this visit are not kept after you leave.');
      return;
    }
    const before = error.stored && error.stored.get(name);
    const lost = name === TableName && before ? added(bytes, before) : [];
    const what = lost.length ? sayAll(lost) : `the score table ${name}`;
    page.say('full', `The browser's storage for this page is full (its quota is used up): ${what} ` +
                     'could not be stored. The table stored before is left as it was.');
    if (!lost.length) return;
    try {
      const note = JSON.parse(localStorage.getItem(UnstoredNote) || '[]');
      localStorage.setItem(UnstoredNote, JSON.stringify(note.concat(lost)));
    } catch (e) {
    }
  };

  // What a full storage could not take at the last visit, said once more.
  try {
    const note = localStorage.getItem(UnstoredNote);
    if (note) {
      localStorage.removeItem(UnstoredNote);
      page.say('full-before', 'At your last visit the browser\'s storage for this page was full: ' +
                              `${sayAll(JSON.parse(note))} could not be stored.`);
    }
  } catch (e) {
  }

  // --- A stored file the game cannot read -------------------------------------------------

  // The runtime error report names the file: "vortel: runtime error N: ... in 'FILE'".
  // Code 5 is a lock that never came: the file is not damaged.
  async function offerRepair(text) {
    const found = /runtime error (\d+): [^\n]* in '([^'\n]+)'/.exec(text);
    if (!found || Number(found[1]) === 5 || !page.store.open) return;
    const name = found[2].split('/').pop();
    if (!keptName(name)) return;
    const bytes = await page.store.locked(() => page.store.read(name));
    if (!bytes) return;
    const what = name === TableName ? `The score table ${name}` : `The file ${name}`;
    const line = page.say('damaged', `${what} stored in this browser (${bytes.length} bytes) cannot be read. ` +
                        'Save it as it is stored, so that nothing is lost, and start afresh ' +
                        'with a new table:',
             [[`Download the damaged ${name}`, () => download(name, bytes, 'application/octet-stream')],
              ['Start afresh', async () => {
                 await page.store.locked(() => page.store.remove(name));
                 location.reload();
               }]]);
    page.reveal(line);
  }

  const report = page.report;
  page.report = (text) => {
    report(text);
    page.stopped = true;
    offerRepair(text).catch((error) => console.warn('vortel:', error));
  };

  // --- Export and import ------------------------------------------------------------------

  const crcTable = Array.from({length: 256}, (_, n) => {
    for (let k = 0; k < 8; k++) n = n & 1 ? 0xEDB88320 ^ (n >>> 1) : n >>> 1;
    return n >>> 0;
  });
  function crc32(bytes) {
    let crc = 0xFFFFFFFF;
    for (const b of bytes) crc = crcTable[(crc ^ b) & 0xFF] ^ (crc >>> 8);
    return ((crc ^ 0xFFFFFFFF) >>> 0).toString(16).padStart(8, '0');
  }
  function base64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) {
      text += String.fromCharCode(...bytes.subarray(i, i + 8192));
    }
    return btoa(text);
  }
  const unbase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

  // The files to export: as stored, or this visit's copies where nothing is stored.
  async function keptFiles() {
    const files = new Map();
    if (page.store.open) {
      for (const [name, bytes] of await page.store.locked(() => page.store.readAll())) {
        if (keptName(name)) files.set(name, bytes);
      }
    }
    const copy = `${page.storeDir}/${TableName}`;
    if (!files.has(TableName) && page.storeDir && Module.FS && Module.FS.analyzePath(copy).exists) {
      files.set(TableName, Module.FS.readFile(copy));
    }
    return files;
  }

  function settings() {
    const all = {};
    for (let i = 0; i < localStorage.length; i++) {
      const key = localStorage.key(i);
      if (key.startsWith(SettingPrefix) && !key.startsWith(NotePrefix)) {
        all[key] = localStorage.getItem(key);
      }
    }
    return all;
  }

  async function exportScores() {
    const files = await keptFiles();
    if (!files.has(TableName)) {
      page.say('export', 'There is no score table to export yet: it is made when the first game starts.');
      return;
    }
    let kept = {};
    try {
      kept = settings();
    } catch (e) {
    }
    const now = new Date();
    const file = {
      kind: ExportKind,
      format: ExportFormat,
      release: window.vortelRelease ? window.vortelRelease.version : '',
      saved: now.toISOString(),
      files: Object.fromEntries([...files].map(([name, bytes]) =>
          [name, {size: bytes.length, crc32: crc32(bytes), base64: base64(bytes)}])),
      settings: kept,
    };
    const fileName = `vortel-scores-${stamp(now)}.json`;
    download(fileName, JSON.stringify(file, null, 1) + '\n', 'application/json');
    page.say('export', `The score table was saved as ${fileName}.`);
  }

  // The files and settings of an export, or throws with why the file is refused.
  function readExport(text) {
    let file;
    try {
      file = JSON.parse(text);
    } catch (e) {
      throw new Error('it is cut short or not an export at all');
    }
    if (!file || file.kind !== ExportKind) throw new Error('it is not an export of VORTEL');
    if (file.format !== ExportFormat) throw new Error(`it is of another form (${file.format})`);
    if (!file.files || typeof file.files !== 'object' || !file.files[TableName]) {
      throw new Error('it holds no score table');
    }
    const files = new Map();
    for (const [name, entry] of Object.entries(file.files)) {
      if (!keptName(name)) throw new Error(`it names a file the page does not keep (${name})`);
      let bytes;
      try {
        bytes = unbase64(entry.base64);
      } catch (e) {
        throw new Error(`its ${name} is damaged`);
      }
      if (bytes.length !== entry.size) {
        throw new Error(`its ${name} is cut short (${bytes.length} of ${entry.size} bytes)`);
      }
      if (crc32(bytes) !== entry.crc32) throw new Error(`its ${name} does not match its check sum`);
      files.set(name, bytes);
    }
    const table = files.get(TableName);
    if (table.length < RecordSize * Entries || table.length > MaxTableBytes) {
      throw new Error(`its score table is ${table.length} bytes, not a table of ten entries`);
    }
    const kept = file.settings || {};
    for (const [key, value] of Object.entries(kept)) {
      if (!key.startsWith(SettingPrefix) || key.startsWith(NotePrefix) || typeof value !== 'string') {
        throw new Error(`its setting ${key} is not one of the page's`);
      }
    }
    return {files, settings: kept, saved: String(file.saved || '')};
  }

  async function restore(fileName, wanted) {
    try {
      await page.store.locked(async () => {
        if (page.store.open) await page.store.writeAll(wanted.files);
        for (const [name, bytes] of wanted.files) {
          if (page.storeDir) Module.FS.writeFile(`${page.storeDir}/${name}`, bytes);
        }
      });
    } catch (error) {
      const why = error.name === 'QuotaExceededError'
                      ? 'the browser\'s storage for this page is full (its quota is used up)'
                      : `the browser could not store it (${error.name || error})`;
      page.say('import', `The score table from ${fileName} was not restored: ${why}. Nothing was changed.`);
      return;
    }
    try {
      for (const [key, value] of Object.entries(wanted.settings)) localStorage.setItem(key, value);
    } catch (e) {
    }
    page.say('import', `The score table from ${fileName} is restored.`);
    if (page.stopped) location.reload();  // the game starts again with it
  }

  async function importScores(file) {
    let wanted;
    try {
      if (file.size > MaxImportBytes) throw new Error('it is far larger than any export');
      wanted = readExport(await file.text());
    } catch (error) {
      page.say('import', `${file.name} was refused: ${error.message}. Nothing was changed.`);
      return;
    }
    const best = entries(wanted.files.get(TableName))[0];
    page.say('import', `Replace the score table stored in this browser by the one in ${file.name}` +
                       ` (saved ${wanted.saved || 'at an unknown time'}; first: ${said(best)})?`,
             [['Replace', () => restore(file.name, wanted)], ['Keep mine', () => page.unsay('import')]]);
  }

  const picker = document.getElementById('import-file');
  document.getElementById('export').addEventListener('click', (e) => {
    e.currentTarget.blur();  // keys go on to the game
    exportScores().catch((error) => page.say('export', `The export failed: ${error}.`));
  });
  document.getElementById('import').addEventListener('click', (e) => {
    e.currentTarget.blur();
    picker.click();
  });
  picker.addEventListener('change', () => {
    const file = picker.files[0];
    picker.value = '';
    if (file) importScores(file);
  });
})();
