// Runs one event handler of ours on the Linux runtime.
//
// An error that escapes a handler stops it there: it is reported in one
// line on standard error, naming the event and what failed, and the
// program ends with status 1 before any further event of ours runs.
// ProgramEnded (thrown by endProgram) ends the program with its status.
//
// With settings held (holdSettingWrites), the settings a handler writes
// are stored as it ends, by returning or through endProgram, before that
// end is carried out. When they cannot be stored, the user is told why,
// and an end the handler asked for is not carried out: the program goes on
// as it was, so the dialog stays open to be saved again or cancelled. An
// error that stops the handler drops them.
#pragma once

#include <functional>
#include <string>

namespace velmora {

class HeldSettingWrites;

void runHandler(const char* event, const std::function<void()>& handler);

// writes: where handlers' settings are held; tell shows the user the
// sentence that says why they were not stored. Released, none are held.
void holdSettingWrites(HeldSettingWrites& writes,
                       std::function<void(const std::string& sentence)> tell);
void releaseSettingWrites(const HeldSettingWrites& writes);

// Ends the process at once with the status given; no further event of ours
// runs. A handler's settings are stored before its end is carried out, so
// nothing is lost here.
[[noreturn]] void endProcess(int status);

// Tests of the options dialog replace the end of the process with an action of
// their own (recording the status, closing a dialog). Pass an empty
// function to restore the real end.
void setProgramEndAction(std::function<void(int status)> action);

}  // namespace velmora
