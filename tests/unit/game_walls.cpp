// The maze's wall faces and the contact test that stops a ship at them.
#include "game_fixtures.h"

namespace {

using gametest::kMazeFaces;
using gametest::StartPlayer;

struct ContactCase {
    const char* name;
    float across;   // maze coordinate across the face line (P)
    float along;    // maze coordinate along it (Q)
    bool contact;
};

// Row 0: the face Z = 100 from X = -90 to X = 100, radius 20.
const ContactCase kRowZeroCases[] = {
    {"beside the face", 90.0f, 0.0f, true},
    {"edge exactly on the line, near side", 80.0f, 0.0f, false},
    {"edge exactly on the line, far side", 120.0f, 0.0f, false},
    {"centre level with the low end", 90.0f, -90.0f, true},
    {"centre level with the high end", 90.0f, 100.0f, true},
    {"corner 15 across, 15 beyond (450)", 85.0f, -105.0f, false},
    {"corner 10 across, 15 beyond (325)", 90.0f, -105.0f, true},
    {"corner beyond the high end (325)", 110.0f, 115.0f, true},
    {"too far beyond the end", 95.0f, -115.0f, false},
};

class RowZeroContact : public ::testing::TestWithParam<ContactCase> {};

TEST_P(RowZeroContact, UndoAppliedOnlyOnContact) {
    const ContactCase& c = GetParam();
    PlayerState ship = StartPlayer(0.0f, 0.0f);
    float scratch[2] = {-c.across, -c.along};
    ResolveWallContacts(&ship, 0.0f, 1.0f, scratch, 0, 1, 2.5f);
    EXPECT_FLOAT_EQ(scratch[0], c.contact ? -c.across + 2.5f : -c.across) << c.name;
    EXPECT_FLOAT_EQ(scratch[1], -c.along) << "the along coordinate is never changed";
}

INSTANTIATE_TEST_SUITE_P(Walls, RowZeroContact, ::testing::ValuesIn(kRowZeroCases), gametest::CaseName());

TEST(Walls, TableHoldsTheThirtyFacesOfTheMaze) {
    for (int row = 0; row < 30; row++) {
        EXPECT_EQ(g_Walls[row].end0, kMazeFaces[row].end0) << "row " << row;
        EXPECT_EQ(g_Walls[row].end1, kMazeFaces[row].end1) << "row " << row;
        EXPECT_EQ(g_Walls[row].line, kMazeFaces[row].line) << "row " << row;
    }
}

TEST(Walls, OnlyTheFirstTouchedRowOfAGroupCounts) {
    // A wide circle at Z = 190, X = 50 reaches rows 5 and 6 (both on Z = 190).
    PlayerState ship = StartPlayer(0.0f, 0.0f);
    ship.radius = 60.0f;
    float both[2] = {-190.0f, 50.0f};
    ResolveWallContacts(&ship, 5.0f, 7.0f, both, 0, 1, 1.0f);
    EXPECT_FLOAT_EQ(both[0], -189.0f);

    float rowSixAlone[2] = {-190.0f, 50.0f};
    ResolveWallContacts(&ship, 6.0f, 7.0f, rowSixAlone, 0, 1, 1.0f);
    EXPECT_FLOAT_EQ(rowSixAlone[0], -189.0f) << "row 6 is touched too";
}

TEST(Walls, EveryRowOfTheRangeIsTestedInTurn) {
    // Rows 0 to 6; only row 6 (Z = 190, X from 0 to 190) lies at Z = 190, X = 100.
    PlayerState ship = StartPlayer(0.0f, 0.0f);
    float scratch[2] = {-190.0f, -100.0f};
    ResolveWallContacts(&ship, 0.0f, 7.0f, scratch, 0, 1, 1.0f);
    EXPECT_FLOAT_EQ(scratch[0], -189.0f);
}

TEST(Walls, EmptyRangeTestsNothing) {
    PlayerState ship = StartPlayer(0.0f, 0.0f);
    float scratch[2] = {-90.0f, 0.0f};   // touches row 0
    ResolveWallContacts(&ship, 0.0f, 0.0f, scratch, 0, 1, 5.0f);
    EXPECT_EQ(scratch[0], -90.0f);
}

TEST(Walls, ShipThatDidNotMoveKeepsItsPlace) {
    PlayerState ship = StartPlayer(0.0f, 0.0f);
    float scratch[2] = {-90.0f, 0.0f};
    ResolveWallContacts(&ship, 0.0f, 7.0f, scratch, 0, 1, 0.0f);
    EXPECT_EQ(scratch[0], -90.0f);
}

TEST(Walls, HighAndLowEndsSwapForGroupsCAndD) {
    // Row 17: Z = 110 seen from +Z, X from -100 (end1) to 100 (end0).
    PlayerState ship = StartPlayer(0.0f, 0.0f);
    float beside[2] = {-120.0f, 0.0f};
    ResolveWallContacts(&ship, 17.0f, 18.0f, beside, 1, 0, -3.0f);
    EXPECT_FLOAT_EQ(beside[0], -123.0f);
    float reversed[2] = {-120.0f, 0.0f};
    ResolveWallContacts(&ship, 17.0f, 18.0f, reversed, 0, 1, -3.0f);
    EXPECT_FLOAT_EQ(reversed[0], -120.0f) << "with the ends named the wrong way round nothing lies between them";
}

TEST(Walls, RangeBeyondTheTableStopsAtItsEnd) {
    PlayerState ship = StartPlayer(0.0f, 0.0f);
    float scratch[2] = {1000.0f, 1000.0f};
    ResolveWallContacts(&ship, 25.0f, 1000.0f, scratch, 1, 0, 1.0f);
    EXPECT_EQ(scratch[0], 1000.0f);
}

}  // namespace
