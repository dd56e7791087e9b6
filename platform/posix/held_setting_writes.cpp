/*
 * Queues setting texts in one list and passes them to the store in batches. While the count of
 * running handlers is above zero, a write only appends; the end of a handler, or a write with the
 * count at zero, empties the whole list through storeHeld(). Reads search the list before the
 * store, so a handler sees its own unsaved texts.
 */
#include "platform/posix/held_setting_writes.h"

#include <algorithm>
#include <utility>

namespace velmora {
namespace {

std::string notSaved(const WriteFailure& failure) {
  return "The options were not saved: " + failure.reason + ".";
}

}  // namespace

HeldSettingWrites::HeldSettingWrites(SettingsStore store) : store_(std::move(store)) {}

std::string HeldSettingWrites::read(std::string_view application, std::string_view section,
                                    std::string_view key, std::string_view defaultValue) const {
  // Searched from the back, so the newest of several texts held for one key wins.
  const auto last = std::find_if(held_.rbegin(), held_.rend(), [&](const Held& h) {
    return h.application == application && h.text.section == section && h.text.key == key;
  });
  if (last != held_.rend()) return last->text.value;
  return store_.read(application, section, key, defaultValue);
}

std::optional<std::string> HeldSettingWrites::write(std::string_view application,
                                                    std::string_view section,
                                                    std::string_view key,
                                                    std::string_view value) {
  held_.push_back(Held{std::string(application),
                       SettingText{std::string(section), std::string(key), std::string(value)}});
  if (handlersRunning_ > 0) return std::nullopt;
  return storeHeld();
}

void HeldSettingWrites::handlerStarts() { ++handlersRunning_; }

std::optional<std::string> HeldSettingWrites::handlerEnds() {
  if (handlersRunning_ > 0) --handlersRunning_;
  return storeHeld();
}

void HeldSettingWrites::handlerFailed() {
  if (handlersRunning_ > 0) --handlersRunning_;
  // The list has no mark of which handler wrote what, so texts of an outer handler still running
  // go too.
  held_.clear();
}

std::optional<std::string> HeldSettingWrites::storeHeld() {
  // Each application's texts in the order they were written: a key written
  // twice keeps its last text.
  std::vector<std::pair<std::string, std::vector<SettingText>>> byApplication;
  // The list is emptied before the store is called, so texts whose write fails are not tried again
  // when the next handler ends.
  for (Held& h : std::exchange(held_, {})) {
    auto group = std::find_if(byApplication.begin(), byApplication.end(),
                              [&](const auto& g) { return g.first == h.application; });
    if (group == byApplication.end())
      group = byApplication.insert(byApplication.end(), {h.application, {}});
    group->second.push_back(std::move(h.text));
  }
  std::optional<std::string> failed;
  // A failure for one application does not stop the others; only the first reason is returned.
  for (const auto& [application, texts] : byApplication)
    if (const auto failure = store_.write(application, texts); failure && !failed)
      failed = notSaved(*failure);
  return failed;
}

}  // namespace velmora
