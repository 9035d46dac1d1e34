/*
 * Checks how a user record is read from the server's JSON. fromSource() needs an object with three
 * inner records and fails without them; missing single values fall back to defaults or stay unset.
 * The slot list and its prices tell "no source" apart from "a source that lacks the value".
 */
#include "framework/facebook/TindarosUser.hpp"

#include <gtest/gtest.h>

namespace {

using framework::facebook::TindarosUser;
using framework::facebook::UnlockedTindaroData;
using nlohmann::json;

TEST(TindarosUser, DefaultsWithoutASourceAndTheServerNamesWithOne) {
  const TindarosUser bare;
  EXPECT_FALSE(bare.arrUnlockedSlots()) << "no source, no list";
  EXPECT_EQ(bare.idIdioma(), "en");
  EXPECT_EQ(bare.nextBonusSeconds(), -1);

  auto user = TindarosUser::fromSource(json::parse(R"({
    "newUser": 1, "idFacebook": 1000, "fechaAlta": 1700000000000,
    "userStateFB": {"secondsToNextBonus": 30, "bonusCredit": 500, "fichas": 9,
                    "nivelInfoFB": {"nivel": 4, "nivelSlots": 2}},
    "userConfig": {"sonido": false},
    "userPerfil": {"nombre": "  Ana ", "isAdmin": 1, "idIdioma": "pt"}})"));
  ASSERT_TRUE(user);
  EXPECT_TRUE(user->newUser());
  // The time is above the 32-bit range but still exact as a double.
  EXPECT_EQ(user->fechaAlta(), 1700000000000.0);
  EXPECT_FALSE(user->ultimoAcceso());
  // The bonus values lie in the inner userStateFB record under other names: secondsToNextBonus
  // gives 30 here.
  EXPECT_EQ(user->nextBonusSeconds(), 30);
  EXPECT_EQ(user->nextBonusCredit(), 500);
  ASSERT_TRUE(user->nivelInfoFB());
  EXPECT_EQ(user->nivelInfoFB()->nivelSlots, 2);
  ASSERT_TRUE(user->arrUnlockedSlots());
  EXPECT_TRUE(user->arrUnlockedSlots()->empty()) << "a source without slots gives an empty list";
  EXPECT_FALSE(user->sonido());
  EXPECT_EQ(user->nombre(), "  Ana ") << "built from a source the text stays as it came";
  EXPECT_TRUE(user->isAdmin());
  EXPECT_EQ(user->idIdioma(), "pt");

  TindarosUser edited;
  // Only the setter trims; fromSource() above keeps the spaces of the same name.
  edited.setNombre("  Ana ");
  EXPECT_EQ(edited.nombre(), "Ana");
}

TEST(TindarosUser, ASourceWithoutItsThreeRecordsIsAnError) {
  // Two of the three records are present, and the missing userPerfil alone is enough to fail.
  EXPECT_FALSE(TindarosUser::fromSource(json::parse(R"({"userStateFB":{},"userConfig":{}})")));
  EXPECT_FALSE(TindarosUser::fromSource(json::array()));
}

TEST(UnlockedTindaroData, ThePriceIsZeroWithoutASourceAndMinusOneWhenTheSourceHasNone) {
  EXPECT_EQ(UnlockedTindaroData().precioDesbloqueo, 0);
  EXPECT_EQ(UnlockedTindaroData(json::object()).precioDesbloqueo, -1);
  // The empty second object still yields an entry, with -1 for what it lacks.
  const auto slots = UnlockedTindaroData::listOf(json::parse(R"([{"iDSlot":"s1","precioDesbloqueo":250},{}])"));
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0].iDSlot, "s1");
  EXPECT_EQ(slots[0].precioDesbloqueo, 250);
  EXPECT_EQ(slots[1].razonDesbloqueo, -1);
}

}  // namespace
