// The page's store of replaced files (platform/web/page_store.js, in IndexedDB), the Web
// Lock of the program's turns, and the in-memory fallback.
#include "platform/web/page_storage.h"

#include <emscripten.h>
#include <unistd.h>

#include <cstdio>

#include "platform/folder_lock.h"

namespace platform {

namespace {

constexpr const char* NotKeptNotice =
    "This browser does not let the page keep data: scores will not be kept after you leave.";

// Every wait for the browser's storage ends after this long, so that a storage that
// never answers costs the scores, never the game.
constexpr int StorageWaitMs = 5000;
// Another tab rewrites the table in milliseconds; one that holds the lock as long as an
// instance waits for another's folder lock has stopped inside its turn.
constexpr int TurnWaitMs = static_cast<int>(FolderLock::Patience.count());

// clang-format off
// 1 when the store is there (kept files copied into `dir`), 0 when it is not.
EM_ASYNC_JS(int, vortel_storage_open, (const char* dirText, int waitMs), {
  const dir = UTF8ToString(dirText);
  const page = Module.vortelPage;
  // Kept files come back beside the data files, never over one of them.
  page.dataFiles = new Set(FS.readdir(dir));
  page.storeDir = dir;
  page.copyStoredFiles = (files) => files.forEach((bytes, name) => {
    if (name.includes('/') || name.endsWith('.tmp') || page.dataFiles.has(name)) return;
    FS.writeFile(dir + '/' + name, bytes);
  });
  try {
    await page.withTimeout(page.store.openDatabase(), waitMs);
    page.copyStoredFiles(await page.withTimeout(page.store.readAll(), waitMs));
    return 1;
  } catch (error) {
    console.warn('vortel: no storage:', error);
    return 0;
  }
});

// 1 once the lock is held and the program's copies of the stored files are those another
// tab may have written meanwhile, 0 when the lock did not come.
EM_ASYNC_JS(int, vortel_storage_take_turn, (int durable, int turnWaitMs, int waitMs), {
  const page = Module.vortelPage;
  if (!(await page.store.take(turnWaitMs))) return 0;
  if (durable && page.store.open) {
    try {
      page.copyStoredFiles(await page.withTimeout(page.store.readAll(), waitMs));
    } catch (error) {
      console.warn('vortel: cannot read the stored files again:', error);
    }
  }
  return 1;
});

EM_JS(void, vortel_storage_give_turn, (), {
  Module.vortelPage.store.give();
});

// 1 kept, 0 not kept (the store is not used any more), 2 not kept for lack of room (a
// later, or smaller, write may fit). The page says what was not kept.
EM_ASYNC_JS(int, vortel_storage_keep, (const char* dirText, const char* nameText, int waitMs), {
  const dir = UTF8ToString(dirText);
  const name = UTF8ToString(nameText);
  const page = Module.vortelPage;
  const bytes = FS.readFile(dir + '/' + name);
  try {
    const before = await page.withTimeout(page.store.write(name, bytes), waitMs);
    page.syncs = (page.syncs || 0) + 1;
    page.fileKept(name, bytes, before);
    return 1;
  } catch (error) {
    console.warn('vortel: cannot keep ' + name + ':', error);
    page.fileNotKept(name, bytes, error);
    return error && error.name === 'QuotaExceededError' ? 2 : 0;
  }
});

EM_JS(void, vortel_storage_notice, (const char* text), {
  Module.vortelPage.notice(UTF8ToString(text));
});
// clang-format on

}  // namespace

void PageStorage::Open() {
  if (chdir(Directory) != 0) std::perror("vortel: data directory");
  durable_ = vortel_storage_open(Directory, StorageWaitMs) != 0;
  if (!durable_) vortel_storage_notice(NotKeptNotice);
}

bool PageStorage::TakeTurn() {
  return vortel_storage_take_turn(durable_, TurnWaitMs, StorageWaitMs) != 0;
}

void PageStorage::GiveTurn() {
  vortel_storage_give_turn();
}

void PageStorage::Keep(const std::string& name) {
  if (!durable_ || !Holds(name)) return;
  if (vortel_storage_keep(Directory, name.c_str(), StorageWaitMs) == 0) durable_ = false;
}

}  // namespace platform
