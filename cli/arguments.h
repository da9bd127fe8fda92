#pragma once
// Parsing of doralix-cli's command line: connection options, then a verb and
// its arguments.

#include "cli/cli_context.h"

#include <QStringList>
#include <optional>

namespace doralix::cli {

struct ParsedCommandLine
{
    Connection connection;
    QString verb;
    QStringList verbArgs;
    bool help = false;
    bool version = false;
    bool json = false; // --json: the verb prints one JSON document
    bool verbose = false; // --verbose: the debug log on standard error
};

// Returns nothing and fills `error` when the options are malformed.
std::optional<ParsedCommandLine> ParseCommandLine(const QStringList &arguments, QString &error);

// A text that is a positive number, or `fallback`.
int NumberOr(const QString &text, int fallback);

} // namespace doralix::cli
