// The settings that event handlers write, held while a handler runs so
// that all of one handler's writes reach the store as it ends, in one
// replacement of the file (settings_store.h): a kill at any moment leaves
// the texts from before the handler or every text it wrote.
//
// Contract:
//  - read() gives the text last written for the key, held or stored, or
//    the default when there is none.
//  - write() inside a handler holds the text; outside any handler it stores
//    it at once.
//  - handlerStarts() and handlerEnds() or handlerFailed() bracket every
//    handler. Handlers nest (the dialog's run inside the Load that shows
//    it); the first of them to end stores everything held so far.
//  - handlerEnds() stores what is held, one write of the store for each
//    application, and lets go of it whatever comes of that.
//  - handlerFailed(): an error stopped the handler; what is held is
//    dropped, so a handler stopped halfway stores nothing.
//  - A write that fails tells why in one sentence for the user: "The
//    options were not saved: " and the store's reason. nullopt when
//    everything was stored.
//
// Plain C++, no Qt.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/settings_store.h"

namespace velmora {

class HeldSettingWrites {
 public:
  explicit HeldSettingWrites(SettingsStore store = SettingsStore());

  std::string read(std::string_view application, std::string_view section,
                   std::string_view key, std::string_view defaultValue) const;
  std::optional<std::string> write(std::string_view application, std::string_view section,
                                   std::string_view key, std::string_view value);

  void handlerStarts();
  std::optional<std::string> handlerEnds();
  void handlerFailed();

 private:
  struct Held {
    std::string application;
    SettingText text;
  };

  std::optional<std::string> storeHeld();

  SettingsStore store_;
  std::vector<Held> held_;
  int handlersRunning_ = 0;
};

}  // namespace velmora
