// The IndexedDB-backed store of replaced files (IDBFS), and the in-memory fallback.
#include "platform/web/page_storage.h"

#include <emscripten.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

namespace {

constexpr const char* NotKeptNotice =
    "This browser does not let the page keep data: scores will not be kept after you leave.";

// Every wait for the browser's storage ends after this long, so that a storage that
// never answers costs the scores, never the game.
constexpr int StorageWaitMs = 5000;

// clang-format off
// 1 when the store is there (kept files copied into `dir`), 0 when it is not.
EM_ASYNC_JS(int, vortel_storage_open, (const char* dirText, int waitMs), {
  const dir = UTF8ToString(dirText);
  const page = Module.vortelPage;
  try {
    if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB');
    FS.mkdir('/store');
    FS.mount(IDBFS, {}, '/store');
    await page.withTimeout(new Promise((resolve, reject) =>
        FS.syncfs(true, (error) => error ? reject(error) : resolve())), waitMs);
    // Kept files come back beside the data files, never over one of them.
    for (const name of FS.readdir('/store')) {
      const kept = '/store/' + name;
      if (name.endsWith('.tmp') || !FS.isFile(FS.stat(kept).mode)) continue;
      if (FS.analyzePath(dir + '/' + name).exists) continue;
      FS.writeFile(dir + '/' + name, FS.readFile(kept));
    }
    return 1;
  } catch (error) {
    console.warn('vortel: no storage:', error);
    return 0;
  }
});

EM_ASYNC_JS(int, vortel_storage_keep, (const char* dirText, const char* nameText, int waitMs), {
  const dir = UTF8ToString(dirText);
  const name = UTF8ToString(nameText);
  try {
    const temporary = '/store/' + name + '.tmp';
    FS.writeFile(temporary, FS.readFile(dir + '/' + name));
    FS.rename(temporary, '/store/' + name);
    await Module.vortelPage.withTimeout(new Promise((resolve, reject) =>
        FS.syncfs(false, (error) => error ? reject(error) : resolve())), waitMs);
    Module.vortelPage.syncs = (Module.vortelPage.syncs || 0) + 1;
    return 1;
  } catch (error) {
    console.warn('vortel: cannot keep ' + name + ':', error);
    return 0;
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

void PageStorage::Keep(const std::string& name) {
  if (!durable_ || name.find('/') != std::string::npos) return;
  if (vortel_storage_keep(Directory, name.c_str(), StorageWaitMs) == 0) {
    durable_ = false;
    vortel_storage_notice(NotKeptNotice);
  }
}

}  // namespace platform
