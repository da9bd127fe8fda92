#pragma once
// Options of the doralix-sim program for cards: the virtual desk reader on a
// pseudo-terminal and the cards presented to it, and cards held at the
// controller's own reader while enrolment runs.
//
//   --desk-reader LINK        a pseudo-terminal for the desk reader; LINK becomes
//                             a symbolic link to its serial side
//   --desk-family A|H|K       the reader family whose probe it answers (default A)
//   --present-cards ID,ID,... cards presented to the desk reader, the first at
//                             once, then one per interval; each waits for a poll
//   --present-interval MS     the interval of both card lists (default 1000)
//   --reader-cards ID,ID,...  cards held at the controller's reader, one per
//                             interval, while an enrolment (HM) runs
// Card IDs are hexadecimal, 1 to 16 characters.

#include "sim/app/program_extensions.h"

#include <QStringList>

class QCommandLineParser;

namespace doralix::sim {

void AddCardProgramOptions(QCommandLineParser &parser);
bool StartCardProgramOptions(const QCommandLineParser &parser, ProgramContext &context, QStringList &readyParts, QString &error);

} // namespace doralix::sim
