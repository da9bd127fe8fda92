#pragma once
// What a controller sends is shown on a terminal only in a safe form: control
// characters (escape sequences included) and bytes outside printable ASCII
// become \xNN, so a reply can never move the cursor, recolour or retitle the
// user's terminal.

#include <QByteArray>
#include <QString>

namespace doralix::cli {

QString PrintableText(const QByteArray &bytes);
// The same for text already decoded (a clock or version built from a reply).
QString PrintableText(const QString &text);

} // namespace doralix::cli
