#pragma once
// Every parameter group of the backup folder in one table: its file, its save
// memo, its hidden read-all and write-all buttons, and its read-all. A group
// takes part in backups once its read-all is entered here.

#include "parameters/core/parameter_group.h"
#include "parameters/core/read_steps.h"

#include <span>

namespace doralix::parameters {

// Runs the group's reads (an observer may follow them) and returns its lines.
using GroupReadAll = GroupReadResult (*)(ReadObserver *observer);

struct GroupEntry
{
    ParameterGroup group;
    const char *fileName;      // "01.txt"
    const char *saveMemo;      // object name of the window's hidden save memo
    const char *readAllButton; // object names of the hidden buttons
    const char *writeAllButton;
    const char *tabName;       // the group's tab
    GroupReadAll readAll;      // nullptr while the group cannot be read yet
    bool inSequences;          // backed up and restored by the folder sequences
    bool readOnOpen;           // read when the parameter window opens
};

// The eleven groups in file order; backups and restores run them in this order.
std::span<const GroupEntry> ParameterGroups();
const GroupEntry &GroupOf(ParameterGroup group);

GroupReadResult ReadSystemGroup(ReadObserver *observer);
// How many commands the group's read-all sends (0 while it has none), so
// that a long backup can show how far it has come. A read-all entered in the
// table above gets its count here.
int GroupReadCount(const GroupEntry &entry);

} // namespace doralix::parameters
