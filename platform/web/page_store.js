// The page's store of the files the program replaces (the score table vortel.res): one
// record per file in the browser's IndexedDB, in the form the page has always kept them
// (database "/store", object store "FILE_DATA", key "/store/NAME", the bytes in the
// record's "contents", its "name" the file's), so that a table stored by any release is
// found and can be looked at by hand; and the Web Lock shared by every tab of the page,
// so that one tab at a time reads, changes and writes them.
'use strict';
(function () {
  const page = Module.vortelPage;
  const Database = '/store', Files = 'FILE_DATA', Version = 21;
  const LockName = 'vortel files';
  // A wait for the lock longer than this is said on the page.
  const LockNoteMs = 1000;
  const keyOf = (name) => '/store/' + name;
  const nameOf = (key) => String(key).slice('/store/'.length);

  const result = (request) => new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  const finished = (transaction) => new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onabort = transaction.onerror = () =>
        reject(transaction.error || new Error('the transaction was aborted'));
  });

  let db = null;
  const releases = [];  // the program's turns held, oldest first

  const store = {
    get open() {
      return db !== null;
    },

    // Opens the database; throws where the browser keeps no data for the page.
    async openDatabase() {
      if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB');
      const request = indexedDB.open(Database, Version);
      request.onupgradeneeded = () => {
        const files = request.result.objectStoreNames.contains(Files)
                          ? request.transaction.objectStore(Files)
                          : request.result.createObjectStore(Files);
        if (!files.indexNames.contains('timestamp')) {
          files.createIndex('timestamp', 'timestamp', {unique: false});
        }
      };
      db = await result(request);
      // A later release that changes the database's form gets it.
      db.onversionchange = () => {
        db.close();
        db = null;
      };
    },

    // Every stored file: a Map of its name to its bytes.
    async readAll() {
      const transaction = db.transaction([Files], 'readonly');
      const files = transaction.objectStore(Files);
      const [keys, records] = await Promise.all([result(files.getAllKeys()), result(files.getAll())]);
      const all = new Map();
      keys.forEach((key, i) => {
        const contents = records[i] && records[i].contents;
        if (contents instanceof Uint8Array) all.set(nameOf(key), contents);
      });
      return all;
    },

    // The stored bytes of `name`, or null.
    async read(name) {
      const record = await result(db.transaction([Files], 'readonly').objectStore(Files).get(keyOf(name)));
      return record && record.contents instanceof Uint8Array ? record.contents : null;
    },

    // Replaces the stored copies of the files in `named` (a Map of names to bytes) in one
    // transaction: all of them or, on any failure, none. Returns what was stored before
    // (a Map of the same names to bytes or null). A failure throws with the error's name
    // (QuotaExceededError when the storage is full) and `stored`, what is still stored.
    async writeAll(named) {
      const transaction = db.transaction([Files], 'readwrite');
      const files = transaction.objectStore(Files);
      const before = new Map();
      const done = finished(transaction);
      try {
        for (const [name, bytes] of named) {
          files.get(keyOf(name)).onsuccess = (e) => {
            const old = e.target.result;
            before.set(name, old && old.contents instanceof Uint8Array ? old.contents : null);
          };
          files.put({timestamp: new Date(), mode: 0o100666, contents: new Uint8Array(bytes), name},
                    keyOf(name));
        }
        await done;
      } catch (error) {
        done.catch(() => {});
        if (transaction.error === null) {
          try {
            transaction.abort();
          } catch (e) {
          }
        }
        error.stored = before;
        throw error;
      }
      return before;
    },

    async write(name, bytes) {
      return (await store.writeAll(new Map([[name, bytes]]))).get(name);
    },

    async remove(name) {
      const transaction = db.transaction([Files], 'readwrite');
      transaction.objectStore(Files).delete(keyOf(name));
      await finished(transaction);
    },

    // Runs `task` (an async function) while this tab holds the lock. Where the browser has
    // no Web Locks (a page not served from a secure origin) it runs at once.
    async locked(task) {
      if (!navigator.locks) return task();
      return navigator.locks.request(LockName, () => task());
    },

    // The program's turn: waits up to `waitMs` for the lock and holds it until give().
    // False: the lock did not come in time.
    take(waitMs) {
      if (!navigator.locks) return Promise.resolve(true);
      return new Promise((resolve) => {
        const abort = new AbortController();
        const note = setTimeout(() => page.say('lock',
            'Waiting for another tab of VORTEL to finish with the score table…'), LockNoteMs);
        const giveUp = setTimeout(() => abort.abort(), waitMs);
        const stopWaiting = () => {
          clearTimeout(note);
          clearTimeout(giveUp);
          page.unsay('lock');
        };
        navigator.locks.request(LockName, {signal: abort.signal}, () => {
          stopWaiting();
          resolve(true);
          return new Promise((release) => releases.push(release));
        }).catch(() => {
          stopWaiting();
          resolve(false);
        });
      });
    },

    give() {
      const release = releases.shift();
      if (release) release();
    },

    // A program that stopped inside its turn gives it back, so that other tabs go on.
    giveAll() {
      while (releases.length) store.give();
    },
  };
  page.store = store;

  const aborted = Module.onAbort;
  Module.onAbort = (what) => {
    store.giveAll();
    if (aborted) aborted(what);
  };
})();
