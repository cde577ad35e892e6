// The program's directory in the page: the data files built into the page, and a store in
// the browser's IndexedDB that keeps the files the program replaces (the score table)
// across visits. Without storage (private mode, no quota) the files live in memory only,
// and the page says once that scores will not be kept. Used by the page back-end only.
#pragma once

#include <string>

namespace platform {

class PageStorage {
 public:
  // The directory the data files are built into; the program runs in it.
  static constexpr const char* Directory = "/vortel";

  // Makes `Directory` the current one and brings back the kept files. Waits for the
  // browser's storage (a wait point for the page, not for the program).
  void Open();
  // Keeps the current contents of `name` (in the current directory) in the store: written
  // beside the kept copy, renamed over it, and the store saved to IndexedDB before the
  // program goes on.
  void Keep(const std::string& name);

  bool Durable() const { return durable_; }

 private:
  bool durable_ = false;
};

}  // namespace platform
