#pragma once
// Running doralix-cli (the program DORALIX_CLI names) from a test, the event
// loop running meanwhile so that a controller in the test's own process
// keeps answering.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace doralix::test {

struct CliRun
{
    // -1 when the program did not start, did not end within the limit
    // (it is killed then) or crashed.
    int exitCode = -1;
    QString out;
    QString err;
};

inline constexpr int kCliRunLimitMs = 30000; // only reached when a test fails

// Starts the program with `arguments` and waits for it to end.
CliRun RunCli(const QStringList &arguments, int limitMs = kCliRunLimitMs);
// Waits for a program the test started itself (to signal it, to read its
// output as it comes) to end.
CliRun FinishCli(QProcess &process, int limitMs = kCliRunLimitMs);

// The transports a test runs doralix-cli over, as the rows of a "transport"
// column: "tcp", "udp" and, on Unix, "serial" (a pseudo-terminal named COM7).
void AddTransportRows();

} // namespace doralix::test
