#pragma once
// A parameter group described once, as data shared by the parameter window,
// doralix-cli, the virtual controller's tests and the backup sequences: its
// file and hidden controls, its records and the fields inside them, its
// reads (each with its reply rule and backup line), whether it is read when
// the window opens and whether the folder sequences take it. Writes are
// built from its records by records::RecordWrite.

#include "parameters/core/field_layout.h"
#include "parameters/core/parameter_group.h"
#include "parameters/core/read_steps.h"
#include "parameters/records/record_shapes.h"

#include <span>

namespace doralix::parameters {

struct GroupDefinition
{
    ParameterGroup group;
    const char *fileName;      // "01.txt"
    const char *saveMemo;      // object name of the window's hidden save memo
    const char *readAllButton; // object names of the hidden buttons
    const char *writeAllButton;
    const char *tabName;       // the group's tab
    // The group's reads in order.
    QList<ReadStep> (*readSteps)() = nullptr;
    bool inSequences = true;   // backed up and restored by the folder sequences
    bool readOnOpen = false;   // read when the parameter window opens
    bool sendsFile = true;     // its write-all sends its file's lines
    // Sent before the file's lines when the lines alone would leave records
    // the file does not hold (the flow table is emptied first, so that a
    // backup of fewer flows than the controller holds restores exactly).
    const char *restoreOpening = nullptr;
    // The records it reads and writes, and the fields inside them.
    std::span<const records::RecordShape *const> records = {};
    std::span<const FieldLayout *const> layouts = {};

    QList<ReadStep> ReadSteps() const { return readSteps(); }
    // What its write-all sends for the lines of its file.
    QList<QByteArray> RestoreCommands(QList<QByteArray> lines) const
    {
        if (restoreOpening)
            lines.prepend(QByteArray(restoreOpening));
        return lines;
    }
};

// Runs the group's reads (an observer may follow them) and returns its lines.
GroupReadResult ReadGroup(const GroupDefinition &group, ReadObserver *observer = nullptr);

} // namespace doralix::parameters
