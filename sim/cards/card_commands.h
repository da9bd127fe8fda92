#pragma once
// The card commands of the virtual controller: read one card (HB), write one
// card (HA), write batches of cards and of show texts (HP, HQ), delete all
// (HK), enrolment start/stop and poll (HM, HN), delete one card (HJ) and the
// card-ID length item (AF72). Malformed records are refused with 0x0E + 'B',
// card numbers outside 1 .. 100000 with 0x0E + 'C'.

#include "sim/command_table.h"

// REQUEST to the owner of sim/CMakeLists.txt: the card commands and the card
// store reuse the card record codecs, so doralix_sim needs
// `doralix_card_records` in its DEPENDS list.

namespace doralix::sim {

class CardStore;

void RegisterCardCommands(CommandTable &table, CardStore &cards);

} // namespace doralix::sim
