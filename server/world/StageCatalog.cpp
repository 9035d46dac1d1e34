/*
 * Holds the fixed table of stages and finds entries in it by id, extension name or room id. The
 * table is a compile-time constant, so the pointers and the span given out stay valid for the
 * whole run, and the room list relies on this when it stores stage addresses. Each room id is one
 * above its stage id, because id 1 belongs to the lobby: stage 3 is played in room 4.
 */
#include "server/world/StageCatalog.hpp"

#include <algorithm>
#include <array>

namespace server::world {

namespace {

// Challenge types: 1 = win a number of hands, 2 = win a given prize (modificador = prize id) a number of
// times, 3 = win a number of credits in total.
constexpr std::array<Stage, 8> kStages{{
    {1, "Las Vegas", "VIDEO_POKER_1", 2, 1, "América", 1, 1,
     "<reto><objetivo>10</objetivo><objetivo>25</objetivo><objetivo>50</objetivo></reto>", 101, 0},
    {2, "Reno", "VIDEO_POKER_2", 3, 1, "América", 2, 3,
     "<reto><objetivo>2000</objetivo><objetivo>5000</objetivo><objetivo>10000</objetivo></reto>", 102, 500},
    {3, "Atlantic City", "VIDEO_POKER_3", 4, 1, "América", 4, 2,
     "<reto><objetivo modificador=\"7\">3</objetivo><objetivo modificador=\"6\">3</objetivo>"
     "<objetivo modificador=\"5\">2</objetivo></reto>",
     103, 1000},
    {4, "Montecarlo", "VIDEO_POKER_4", 5, 2, "Europa", 6, 1,
     "<reto><objetivo>20</objetivo><objetivo>40</objetivo><objetivo>80</objetivo></reto>", 104, 2000},
    {5, "Niza", "VIDEO_POKER_5", 6, 2, "Europa", 9, 3,
     "<reto><objetivo>10000</objetivo><objetivo>25000</objetivo><objetivo>50000</objetivo></reto>", 105, 5000},
    {6, "San Remo", "VIDEO_POKER_6", 7, 2, "Europa", 12, 2,
     "<reto><objetivo modificador=\"6\">3</objetivo><objetivo modificador=\"5\">3</objetivo>"
     "<objetivo modificador=\"4\">2</objetivo></reto>",
     106, 10000},
    {7, "Macao", "VIDEO_POKER_7", 8, 3, "Asia", 16, 1,
     "<reto><objetivo>30</objetivo><objetivo>60</objetivo><objetivo>120</objetivo></reto>", 107, 20000},
    {8, "Singapur", "VIDEO_POKER_8", 9, 3, "Asia", 20, 3,
     "<reto><objetivo>50000</objetivo><objetivo>100000</objetivo><objetivo>250000</objetivo></reto>", -1, 50000},
}};

// Gives the first entry that satisfies the predicate, so ids, extension names and room ids must
// each stay unique in the table; a duplicate further down could not be reached. No match gives
// null, which callers have to check.
template <typename Pred>
const Stage* find(Pred pred) {
  const auto it = std::find_if(kStages.begin(), kStages.end(), pred);
  return it == kStages.end() ? nullptr : &*it;
}

}  // namespace

std::span<const Stage> StageCatalog::all() { return kStages; }

const Stage* StageCatalog::byId(int id) {
  return find([id](const Stage& stage) { return stage.id == id; });
}

// The comparison is exact, including case: "VIDEO_POKER_2" finds Reno, while "video_poker_2" finds
// nothing.
const Stage* StageCatalog::byExtensionName(std::string_view name) {
  return find([name](const Stage& stage) { return stage.extensionName == name; });
}

const Stage* StageCatalog::byRoomId(int roomId) {
  return find([roomId](const Stage& stage) { return stage.roomId == roomId; });
}

}  // namespace server::world
