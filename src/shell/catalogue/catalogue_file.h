#pragma once
// The catalogue's data file: UTF-8 text, one entry per line, four fields
// separated by tabs: entry number, English, Traditional Chinese, Simplified
// Chinese. Entries appear in order 0, 1, 2, ...; spaces at either end of a
// text belong to the text and are kept.

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace doralix {

using CatalogueRow = std::array<QString, 3>;

// The rows of a catalogue file, or nothing (and the reason in `error`) when a
// line is malformed or out of order, or the count is not `expectedRows`.
std::optional<QList<CatalogueRow>> ParseCatalogueFile(const QByteArray &data, int expectedRows,
                                                      QString *error = nullptr);

} // namespace doralix
