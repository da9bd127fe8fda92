#pragma once
// What every doralix-cli verb gets: the parsed connection, the remaining
// arguments, and the output streams.

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

namespace doralix::cli {

class JsonOutput;

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

struct Connection
{
    enum class Kind { None, Tcp, Udp, Serial } kind = Kind::None;
    QString host;
    quint16 port = 5001;
    quint16 localPort = 5001;
    QString serialDevice; // resolved device path
    QString serialMode = QStringLiteral("19200,e,8,1");
    QByteArray deviceId = "0001";
};

struct Context
{
    Connection connection;
    QStringList args; // arguments after the verb
    QTextStream &out; // with --json: discarded, the result goes to `json`
    QTextStream &err;
    JsonOutput *json = nullptr; // set when --json is given
};

struct Verb
{
    QString name;
    QString synopsis;    // e.g. "send TEXT [ECHO]"; one line per form of the verb
    QString description; // for --help: one paragraph, or one per form, separated by '\n'
    bool needsConnection = true;
    int minArgs = 0;
    int maxArgs = 0;
    // Optional: checks the arguments before any connection is opened; false
    // (after a message on `err`) is a usage error.
    std::function<bool(const QStringList &args, QTextStream &err)> checkArgs;
    // Optional: whether these arguments have a --json form; without it the
    // verb has none and --json is a usage error.
    std::function<bool(const QStringList &args)> jsonForm;
    std::function<int(Context &)> run;
};

// Every verb of the program, in the order --help lists them.
QList<Verb> AllVerbs();

// Opens the link described by `connection` (waiting for a TCP connection);
// prints a reason and returns false when it cannot.
bool OpenConnection(const Connection &connection, QTextStream &err);

} // namespace doralix::cli
