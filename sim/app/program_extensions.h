#pragma once
// Where other sim folders add options to the doralix-sim program.
//
// The card folder may provide sim/cards/card_program_options.h declaring, in
// namespace doralix::sim:
//
//   // Adds --desk-reader, --desk-family, --present-cards, --present-interval ...
//   void AddCardProgramOptions(QCommandLineParser &parser);
//   // Starts what those options ask for once the controller and its transports
//   // run. Returns false and sets `error` when an option is wrong; appends the
//   // words it wants in the ready line to `readyParts` (e.g. "desk-reader", "/tmp/desk").
//   bool StartCardProgramOptions(const QCommandLineParser &parser, ProgramContext &context,
//                                QStringList &readyParts, QString &error);
//
// The program calls both when that header exists (its option parsing lives in
// sim/app/sim_options.cpp).

#include <QObject>

namespace doralix::sim {

class VirtualController;
class SimServer;

// What an option extension may use: the running controller and its transports,
// and a parent for the objects it creates (they live as long as the program).
struct ProgramContext
{
    VirtualController &controller;
    SimServer &server;
    QObject *owner;
};

} // namespace doralix::sim
