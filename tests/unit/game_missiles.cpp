// Missiles: launch, flight, the removal tests in order, hits, unlinking, and
// the release of every removed missile.
#include "game_fixtures.h"

namespace {

using gametest::AddMissile;
using gametest::CountMissiles;
using gametest::FrameRig;
using gametest::ReleaseMissiles;
using gametest::SoundSlots;
using gametest::StartPlayer;

// Shared setting for the missile tests: the owner starts at stored (0, 50) and the other ship at
// stored (0, -150). Maze coordinates are the stored ones negated, which is how the probes below
// build them with AddMissile(owner, -mazeX, -mazeZ).
class Missiles : public ::testing::Test {
protected:
    // The game-over counter is global, so it is zeroed before each test; the energy test below
    // expects it to read exactly 0 or 1.
    void SetUp() override { g_GameOverTicks = 0; }
    // Tests leave missiles in the owner's list, so releasing them here keeps one test's nodes from
    // outliving it; the counter is zeroed again for whatever runs next.
    void TearDown() override {
        ReleaseMissiles(owner);
        g_GameOverTicks = 0;
    }
    // Tests read its log and its per-sound buffers to see which sound calls the game made.
    SoundSlots sounds;
    PlayerState owner = StartPlayer(0.0f, 50.0f);
    // Out in the free strip between the maze's top walls: maze (0, 150).
    PlayerState other = StartPlayer(0.0f, -150.0f);
};

// Each launch copies the ship's stored x, z and heading at that moment, and the newer missile goes
// after the older one; the list stays doubly linked with null at both ends.
TEST_F(Missiles, LaunchedAtTheShipAppendedAtTheEnd) {
    owner.position = D3DXVECTOR3(12.0f, 0.0f, -7.0f);
    owner.heading = 0.75f;
    LaunchMissile(&owner);
    owner.heading = 2.0f;
    LaunchMissile(&owner);
    ASSERT_EQ(CountMissiles(owner), 2u);
    MissileNode* first = owner.missiles;
    EXPECT_EQ(first->position.x, 12.0f);
    EXPECT_EQ(first->position.z, -7.0f);
    EXPECT_EQ(first->heading, 0.75f);
    EXPECT_EQ(first->previous, nullptr);
    EXPECT_EQ(first->next->previous, first);
    EXPECT_EQ(first->next->heading, 2.0f);
    EXPECT_EQ(first->next->next, nullptr);
}

// The missiles are drawn from their stored places before they move. Then each steps 4 along its
// heading: x grows by 4 sin h and z falls by 4 cos h, so heading 2.0 takes (-10, 20) to (-6.3628,
// 21.6646). The heading itself is kept.
TEST_F(Missiles, OwnMissilesDrawnWhereTheyStandThenFlown) {
    fakes::RecordingDevice device;
    IDirect3DDevice9* slot = &device;
    ModelRecord model{};
    owner.position = D3DXVECTOR3(30.0f, 0.0f, -40.0f);
    owner.heading = 0.5f;
    // Every missile is drawn at the height -15 taken from this entry.
    owner.worldMatrix._42 = -15.0f;   // as the own ship leaves it
    // Stored place and heading of each missile; where the viewer sees it; where it flies to.
    struct {
        float x, z, heading;
        gametest::Placement seen;
        float nextX, nextZ;
    } cases[] = {
        {-10.0f, 20.0f, 2.0f, {6.3378f, -15.0f, -71.8320f, 0.07074f, -0.99749f}, -6.3628f, 21.6646f},
        {50.0f, -90.0f, 5.5f, {6.4196f, -15.0f, 53.4676f, 0.28366f, 0.95892f}, 47.1778f, -92.8347f},
        {0.0f, 0.0f, 1.5707964f, {7.1505f, -15.0f, -49.4861f, 0.47943f, -0.87758f}, 4.0f, 0.0f},
    };
    // Each seen place is the viewer less the missile, turned by the viewer's heading. For the
    // first case d = (40, -60) at heading 0.5 gives x = 40 cos 0.5 - 60 sin 0.5 = 6.3378 and z =
    // -60 cos 0.5 - 40 sin 0.5 = -71.832. The last two values are cos and minus sin of 2.0 - 0.5.
    for (const auto& c : cases) AddMissile(owner, c.x, c.z, c.heading);
    DrawAndAdvanceMissiles(&slot, &model, &owner, owner.missiles);
    std::vector<D3DMATRIX> worlds = gametest::WorldTransforms(device);
    ASSERT_EQ(worlds.size(), 3u);
    const MissileNode* node = owner.missiles;
    // The world matrices come in list order, one per missile, so index i pairs with the i-th node.
    for (int i = 0; i < 3; i++, node = node->next) {
        gametest::ExpectPlacedAt(worlds[i], cases[i].seen, "missile " + std::to_string(i));
        gametest::ExpectOnlyPlaceAndTurnWritten(worlds[i], "missile " + std::to_string(i));
        EXPECT_NEAR(node->position.x, cases[i].nextX, 1e-4f) << i;
        EXPECT_NEAR(node->position.z, cases[i].nextZ, 1e-4f) << i;
        EXPECT_EQ(node->heading, cases[i].heading);
    }
}

// In one frame the missile is launched, moved 4 ahead of player 1 and tested. Player 2 lies 16
// from that point, inside its radius of 20, so the hit costs 0.1 of energy (3 to 2.9), sets the
// heart spin to 0.2, and rewinds and plays the impact sound; fire reads 2 afterwards.
TEST_F(Missiles, HitsInTheFrameOfItsLaunch) {
    FrameRig rig;
    rig.controls1.fire = 1;
    rig.controls1.thrust = 0;
    rig.player2.position.z = 30.0f;   // 16 from the point 4 ahead of player 1
    rig.RunView1();
    EXPECT_EQ(rig.controls1.fire, 2);
    EXPECT_EQ(CountMissiles(rig.player1), 0u);
    EXPECT_FLOAT_EQ(rig.player2.energy, 2.9f);
    EXPECT_FLOAT_EQ(rig.player2.heartSpin, 0.2f);
    EXPECT_EQ(sounds.buffers[SOUND_IMPACT].calls,
              (std::vector<std::string>{"SetCurrentPosition(0)", "Play(0,0,0)"}));
}

// The other ship sits right on the missile, yet the wall test runs first: the missile, 5 from the
// face Z = 100, is removed in silence and no energy is lost.
TEST_F(Missiles, WallBandRemovesBeforeAHit) {
    other.position = D3DXVECTOR3(0.0f, 0.0f, -95.0f);   // maze (0, 95), 5 from the face Z = 100
    AddMissile(owner, 0.0f, -95.0f);
    CheckMissileHits(&owner, &other, owner.missiles);
    EXPECT_EQ(owner.missiles, nullptr);
    EXPECT_EQ(other.energy, 3.0f);
    EXPECT_EQ(other.heartSpin, 0.0f);
    EXPECT_TRUE(sounds.log.empty());
}

// The missile starts on its owner, and only the other ship, 100 away, is tested for a hit, so the
// missile stays and the owner's energy is unchanged.
TEST_F(Missiles, NeverHitsItsOwner) {
    owner.position = D3DXVECTOR3(0.0f, 0.0f, -150.0f);
    other.position = D3DXVECTOR3(100.0f, 0.0f, -150.0f);
    AddMissile(owner, 0.0f, -150.0f);
    CheckMissileHits(&owner, &other, owner.missiles);
    EXPECT_EQ(CountMissiles(owner), 1u);
    EXPECT_EQ(owner.energy, 3.0f);
}

// One probe: a missile at stored (x, z) and whether a single check should remove it.
struct BoundaryCase {
    const char* name;
    float x, z;     // the missile, stored coordinates
    bool removed;
};

// The other ship sits at stored (0, -150).
const BoundaryCase kBoundaryCases[] = {
    {"exactly 20 from the face Z = 100", 0.0f, -80.0f, false},
    {"19.9 from it", 0.0f, -80.1f, true},
    {"level with the face's end X = 100", -100.0f, -95.0f, false},
    {"just inside that end", -99.9f, -95.0f, true},
    {"exactly 20 from the face X = 200", -220.0f, -100.0f, false},
    {"exactly at the other ship's radius", 20.0f, -150.0f, false},
    {"just inside it", 19.9f, -150.0f, true},
    {"exactly on the field's circle", 300.0f, 100.0f, false},
    {"just outside it", 300.0f, 100.004f, true},
};

class MissileBoundary : public Missiles, public ::testing::WithParamInterface<BoundaryCase> {};

// Every limit is strict. A missile exactly 20 from a face, level with a face's end, exactly 20
// from the other ship or exactly on the field's circle stays, while one slightly further in or out
// is removed.
TEST_P(MissileBoundary, StrictComparisons) {
    const BoundaryCase& c = GetParam();
    AddMissile(owner, c.x, c.z);
    CheckMissileHits(&owner, &other, owner.missiles);
    // An empty list means the only missile was removed, whichever test caught it.
    EXPECT_EQ(owner.missiles == nullptr, c.removed) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Missiles, MissileBoundary, ::testing::ValuesIn(kBoundaryCases), gametest::CaseName());

// Every face of the walls that stop missiles (the first fifteen), probed at
// eight places in maze coordinates: at the middle of the face 19.9 before and
// behind its line, 20 before and behind it, then on the line level with the
// low end, 0.5 inside it, 0.5 inside the high end and level with it. "R" where
// the missile is removed; a place level with an end can lie in another face's band
// or, for row 4, outside the field.
struct BandRow {
    int row;
    // Eight letters, one per place in the order listed above: 'R' means removed, '-' means kept.
    const char* removed;
};

// Most rows read RR---RR-: within 19.9 of the line on either side lies in the band, 20 does not,
// and the band stops strictly inside the face's ends. Any other letter fixes the expected outcome
// of that place for that face.
const BandRow kBandRows[] = {
    {0, "RR---RR-"},  {1, "RR---RR-"},  {2, "RR---RR-"},  {3, "RR---RR-"},  {4, "RR--RRR-"},
    {5, "RR---RR-"},  {6, "RR---RRR"},  {7, "RRR--RR-"},  {8, "RRR--RR-"},  {9, "RR--RRR-"},
    {10, "RRR--RR-"}, {11, "RRR--RR-"}, {12, "RR---RR-"}, {13, "RR---RR-"}, {14, "RR--RRR-"},
};

TEST_F(Missiles, WallBandOfEveryFaceThatStopsMissiles) {
    // Far from every probe, so no hit can remove a missile and only the walls and the field
    // decide.
    other.position = D3DXVECTOR3(5000.0f, 0.0f, 5000.0f);   // far from every place
    for (const BandRow& band : kBandRows) {
        const WallSegment& face = gametest::kMazeFaces[band.row];
        // Halfway along the face, away from both ends.
        const float middle = (face.end0 + face.end1) / 2.0f;
        const float places[8][2] = {   // along the face, across it
            {middle, face.line - 19.9f}, {middle, face.line + 19.9f},
            {middle, face.line - 20.0f}, {middle, face.line + 20.0f},
            {face.end0, face.line},      {face.end0 + 0.5f, face.line},
            {face.end1 - 0.5f, face.line}, {face.end1, face.line},
        };
        // For the first seven faces the first coordinate of a place runs along X; for the rest the
        // two are swapped so that the line is an X value.
        const bool faceOnZ = band.row < 7;   // the first seven lie on Z = line
        for (int i = 0; i < 8; i++) {
            const float mazeX = faceOnZ ? places[i][0] : places[i][1];
            const float mazeZ = faceOnZ ? places[i][1] : places[i][0];
            // Stored coordinates are the maze ones negated.
            AddMissile(owner, -mazeX, -mazeZ);
            CheckMissileHits(&owner, &other, owner.missiles);
            EXPECT_EQ(owner.missiles == nullptr, band.removed[i] == 'R')
                << "row " << band.row << ", place " << i << ": maze (" << mazeX << ", " << mazeZ << ")";
            // Each probe starts from an empty list, so a null head afterwards speaks only for this
            // place.
            ReleaseMissiles(owner);
        }
    }
    // Removal by a wall plays no sound.
    EXPECT_TRUE(sounds.log.empty());
}

// Stored z -150, -149 and -148 all lie within 20 of the other ship, so each of the three missiles
// hits. The energy must equal the three float subtractions in this order, and the heart spin is
// set to 0.2 rather than added to. Each hit makes two impact-sound calls.
TEST_F(Missiles, SeveralHitsInOneFrameEachCount) {
    for (int i = 0; i < 3; i++) AddMissile(owner, 0.0f, -150.0f + i);
    other.heartSpin = 5.0f;
    CheckMissileHits(&owner, &other, owner.missiles);
    EXPECT_EQ(owner.missiles, nullptr);
    EXPECT_EQ(other.energy, 3.0f - 0.1f - 0.1f - 0.1f);
    EXPECT_FLOAT_EQ(other.heartSpin, 0.2f);
    EXPECT_EQ(sounds.buffers[SOUND_IMPACT].calls.size(), 6u);
}

// Each hit takes 0.1 from 3.0, and the loop stops once energy is below zero, capped at 100 hits.
// The counter stays 0 while energy is not negative and becomes 1 on the hit that crosses zero.
TEST_F(Missiles, TheHitThatTakesEnergyBelowZeroStartsTheCounterOnce) {
    other.energy = 3.0f;
    int hits = 0;
    while (other.energy >= 0.0f && hits < 100) {
        AddMissile(owner, 0.0f, -150.0f);
        CheckMissileHits(&owner, &other, owner.missiles);
        hits++;
        EXPECT_EQ(g_GameOverTicks, other.energy < 0.0f ? 1 : 0);
    }
    // Thirty float subtractions of 0.1 still leave energy at or above zero, so the thirty-first
    // hit is the one that crosses.
    EXPECT_EQ(hits, 31);
    // A running counter is not restarted by a further hit, though that hit still sets the heart
    // spin.
    g_GameOverTicks = 40;
    AddMissile(owner, 0.0f, -150.0f);
    CheckMissileHits(&owner, &other, owner.missiles);
    EXPECT_EQ(g_GameOverTicks, 40) << "a later hit leaves the counter alone";
    EXPECT_FLOAT_EQ(other.heartSpin, 0.2f);
}

// Removed missiles sit at maze (0, 95), inside the band of the face Z = 100. Kept ones sit at
// stored x 60 to 63, z -150, at least 60 from the other ship, so nothing hits. The list left must
// be the kept nodes in their order.
TEST_F(Missiles, RemovingFirstMiddleAndLastKeepsTheWalkGoing) {
    // Removed (in a wall band) or kept (in the free strip), in list order.
    const bool removedCases[][4] = {
        {true, false, false, false},
        {false, true, false, false},
        {false, false, false, true},
        {true, false, true, true},
        {true, true, true, true},
    };
    for (const auto& removed : removedCases) {
        std::vector<MissileNode*> kept;
        for (int i = 0; i < 4; i++) {
            MissileNode* node = AddMissile(owner, removed[i] ? 0.0f : 60.0f + i, removed[i] ? -95.0f : -150.0f);
            if (!removed[i]) kept.push_back(node);
        }
        CheckMissileHits(&owner, &other, owner.missiles);
        std::vector<MissileNode*> left;
        const MissileNode* previous = nullptr;
        // Each node's previous must be the node walked just before it, which shows both directions
        // were relinked after every removal.
        for (MissileNode* node = owner.missiles; node; node = node->next) {
            EXPECT_EQ(node->previous, previous);
            previous = node;
            left.push_back(node);
        }
        EXPECT_EQ(left, kept);
        ReleaseMissiles(owner);
    }
}

// UnlinkMissile repairs the neighbours and the head, but it leaves the unlinked node's own links
// and the caller's slot pointing at it, so a walk can still follow its next. Freeing the node is
// the caller's job, as the deletes show.
TEST_F(Missiles, UnlinkLeavesTheNodeItself) {
    MissileNode* a = AddMissile(owner, 0, 0);
    MissileNode* b = AddMissile(owner, 0, 0);
    MissileNode* c = AddMissile(owner, 0, 0);
    MissileNode* slot = b;
    UnlinkMissile(&owner.missiles, &slot);
    EXPECT_EQ(slot, b);
    EXPECT_EQ(b->next, c);
    EXPECT_EQ(b->previous, a);
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(c->previous, a);
    delete b;

    // Unlinking the head moves the head to the next node and clears that node's previous.
    slot = a;
    UnlinkMissile(&owner.missiles, &slot);
    EXPECT_EQ(owner.missiles, c);
    EXPECT_EQ(c->previous, nullptr);
    delete a;

    // Unlinking the only node leaves an empty list.
    slot = c;
    UnlinkMissile(&owner.missiles, &slot);
    EXPECT_EQ(owner.missiles, nullptr);
    delete c;
}

// The viewer at (-10, 20) with heading 2, less the missile at (30, -40), gives d = (-40, 60), so x
// = -40 cos 2 + 60 sin 2 = 71.2037, the same turn as in the own view. The -18 left in the
// shooter's matrix is not the drawn height.
TEST_F(Missiles, OtherPlayersMissilesDrawnWhereTheyStand) {
    fakes::RecordingDevice device;
    IDirect3DDevice9* slot = &device;
    ModelRecord model{};
    PlayerState viewer = StartPlayer(-10.0f, 20.0f);
    viewer.heading = 2.0f;
    PlayerState shooter = other;
    shooter.worldMatrix._42 = -18.0f;   // as its engine glows leave it
    AddMissile(shooter, 30.0f, -40.0f, 0.5f);
    AddMissile(shooter, 0.0f, 20.0f, 0.5f);
    DrawOpponentMissiles(&slot, &viewer, &shooter, &model, shooter.missiles);
    std::vector<D3DMATRIX> worlds = gametest::WorldTransforms(device);
    ASSERT_EQ(worlds.size(), 2u);
    gametest::ExpectPlacedAt(worlds[0], {71.2037f, -15.0f, 11.4031f, 0.07074f, 0.99749f}, "first missile");
    gametest::ExpectPlacedAt(worlds[1], {4.1615f, -15.0f, 9.0930f, 0.07074f, 0.99749f}, "second missile");
    for (const D3DMATRIX& world : worlds) gametest::ExpectOnlyPlaceAndTurnWritten(world, "other's missile");
    // Unlike in the own view, these missiles are drawn but not moved.
    EXPECT_EQ(shooter.missiles->position.x, 30.0f) << "not moved by the other view";
    EXPECT_EQ(shooter.missiles->position.z, -40.0f);
    ReleaseMissiles(shooter);
}

// Both ships spin and fire again whenever fire reads 0, with energy too large to run out; at least
// six missiles must fly at once.
TEST_F(Missiles, LongBattleReleasesEveryMissile) {
    FrameRig rig;
    rig.controls1.steerLeft = 1;
    rig.controls2.steerRight = 1;
    rig.player1.energy = 1e6f;
    rig.player2.energy = 1e6f;
    size_t most = 0;
    for (int frame = 0; frame < 6000; frame++) {
        if (rig.controls1.fire == 0) rig.controls1.fire = 1;
        if (rig.controls2.fire == 0) rig.controls2.fire = 1;
        rig.RunView1();
        rig.RunView2();
        most = std::max(most, CountMissiles(rig.player1) + CountMissiles(rig.player2));
        // Clearing the recorded device calls each frame keeps the recording from growing over
        // thousands of frames.
        rig.device.calls.clear();
    }
    EXPECT_GT(most, 5u);
    // No one presses fire now. 400 frames at 4 a frame carry any missile 1600 units, so each must
    // meet a wall, the field's edge or a ship, and both lists must end empty.
    for (int frame = 0; frame < 400; frame++) {
        rig.RunView1();
        rig.RunView2();
        rig.device.calls.clear();
    }
    EXPECT_EQ(rig.player1.missiles, nullptr);
    EXPECT_EQ(rig.player2.missiles, nullptr);
}

}  // namespace
