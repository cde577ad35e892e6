// The program's directory in the page: the data files built into the page, and a store in
// the browser's IndexedDB that keeps the files the program replaces (the score table)
// across visits, shared by every tab of the page, which take turns at it. Without storage
// (private mode) the files live in memory only, and the page says once that scores will
// not be kept. Used by the page back-end only.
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
  // Waits for the program's turn at the store (a Web Lock every tab of the page shares),
  // then makes the program's copies of the stored files again from the store, since
  // another tab may have written them. False: the turn did not come in time.
  bool TakeTurn();
  void GiveTurn();
  // Keeps the current contents of `name` (in the current directory) in the store, in one
  // step, before the program goes on. A failure leaves the stored copy as it was, and the
  // page says what could not be kept.
  void Keep(const std::string& name);

  bool Durable() const { return durable_; }
  // Whether `name` is one of the files the store keeps: a file of `Directory`, named
  // without a folder (the program runs there).
  static bool Holds(const std::string& name) { return name.find('/') == std::string::npos; }

 private:
  bool durable_ = false;
};

}  // namespace platform
