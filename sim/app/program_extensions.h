#pragma once
// What the program hands to the parts that add options of their own to
// doralix-sim (the card folder's desk reader and reader options).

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
