// The per-view frame: the clock's gate and the order of its steps.
#include <cstdlib>
#include "game_fixtures.h"
#include "app/params.h"

namespace {

using gametest::ExpectOnlyPlaceAndTurnWritten;
using gametest::ExpectPlacedAt;
using gametest::FrameRig;
using gametest::Placement;
using gametest::SoundSlots;
using gametest::WorldTransforms;

// Every reading is 1000, the same value the test stores in the frame clock, so no ticks pass
// between the clock and the counter, and the test expects the frame to be refused at its gate.
BOOL FrozenCounter(LARGE_INTEGER* count) {
    count->QuadPart = 1000;
    return TRUE;
}

// Thrust, fire and a running game-over counter are all set, so any work the frame did would show
// in the counter, the fire timer, the speed, the missile list or the device's call list.
TEST(Frame, RefusedByTheGateDoesNothing) {
    SoundSlots sounds;
    FrameRig rig;
    // Replaces the steady hook the rig installed; the rig's destructor clears the hook again.
    standin::testing::SetPerformanceCounterHook(FrozenCounter);
    LARGE_INTEGER clock;
    clock.QuadPart = 1000;
    // The rig's destructor restores the frame-clock pointer it saved, so this local clock is not
    // left in use after the test.
    g_FrameClock = &clock;
    rig.controls1.thrust = 1;
    rig.controls1.fire = 1;
    g_GameOverTicks = 5;
    const PlayerState before = rig.player1;
    rig.RunView1();
    EXPECT_TRUE(rig.device.calls.empty());
    EXPECT_EQ(g_GameOverTicks, 5);
    EXPECT_EQ(rig.player1.fireTimer, before.fireTimer);
    EXPECT_EQ(rig.player1.speed, before.speed);
    EXPECT_EQ(rig.player1.missiles, nullptr);
}

TEST(Frame, DrawsInItsOrderAndPresents) {
    SoundSlots sounds;
    FrameRig rig;
    const D3DCOLOR savedAmbient = g_AmbientColor;
    // A value the test can recognise in the D3DRS_AMBIENT call below; the global is restored right
    // after the frame so later tests see the old value.
    g_AmbientColor = 0x00303030;
    rig.controls1.fire = 1;
    rig.player1.speed = 5.0f;
    rig.RunView1();
    g_AmbientColor = savedAmbient;
    const std::vector<std::string> names = rig.device.Names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Clear");
    EXPECT_EQ(names[1], "BeginScene");
    EXPECT_EQ(names[names.size() - 2], "EndScene");
    EXPECT_EQ(names.back(), "Present");
    const fakes::Call* clear = rig.device.Find("Clear");
    // Clear's recorded arguments: no rectangles, flags 3 (the target and the z-buffer), the
    // colour, depth 1.0 and stencil 0.
    EXPECT_EQ(clear->numbers, (std::vector<double>{0, 3, (double)0xFF0000FFu, 1.0, 0}));

    // Hearts (3), own ship, own missile, maze, other ship, glows (2).
    std::vector<D3DMATRIX> worlds = WorldTransforms(rig.device);
    // Nine world transforms: three hearts, own ship, the missile fired this frame, maze, other
    // ship and two glows. Neither fence is active, so no lightning is drawn.
    ASSERT_EQ(worlds.size(), 9u);
    EXPECT_EQ(worlds[0]._42, -5.0f);
    EXPECT_EQ(worlds[3]._42, -15.0f);
    EXPECT_EQ(worlds[4]._42, -15.0f) << "the own missile at the ship's height";
    EXPECT_EQ(worlds[4]._43, 0.0f) << "drawn at the ship's centre in its launch frame";
    EXPECT_EQ(worlds[6]._43, 98.5f) << "the other ship ahead, after this frame's step of 1.5";
    EXPECT_EQ(worlds[7]._42, -18.0f);
    // Lighting on, with the parameter file's ambient level, before the light.
    std::vector<const fakes::Call*> states = rig.device.All("SetRenderState");
    // Lighting and ambient are the first two render states, so they are set before the light
    // below.
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[0]->numbers, (std::vector<double>{D3DRS_LIGHTING, TRUE}));
    EXPECT_EQ(states[1]->numbers, (std::vector<double>{D3DRS_AMBIENT, (double)0x00303030u}));
    // One white directional light, twice as bright as full, down and ahead.
    const fakes::Call* light = rig.device.Find("SetLight");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->numbers.at(0), 0.0) << "light 0";
    EXPECT_EQ(light->light.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(light->light.Diffuse.r, 2.0f);
    EXPECT_EQ(light->light.Diffuse.g, 2.0f);
    EXPECT_EQ(light->light.Diffuse.b, 2.0f);
    EXPECT_EQ(light->light.Direction.x, 0.0f);
    // The direction is not normalised: equal parts down (-Y) and forward (+Z).
    EXPECT_EQ(light->light.Direction.y, -707.0f);
    EXPECT_EQ(light->light.Direction.z, 707.0f);
    EXPECT_EQ(light->light.Range, 1000.0f);
    const fakes::Call* enable = rig.device.Find("LightEnable");
    ASSERT_NE(enable, nullptr);
    EXPECT_EQ(enable->numbers, (std::vector<double>{0, 1}));
}

// The first frame starts with zoom 0 and thrust changes it, but the view matrix must stay byte for
// byte as it was. The second frame starts with a non-zero zoom and must rebuild it.
TEST(Frame, ZoomOnlyRebuildsTheViewWhenTheFrameStartsWithIt) {
    FrameRig rig;
    rig.controls1.thrust = 1;   // the zoom changes during this frame
    const D3DMATRIX before = rig.player1.viewMatrix;
    rig.RunView1();
    EXPECT_EQ(std::memcmp(&before, &rig.player1.viewMatrix, sizeof before), 0);
    EXPECT_NE(rig.player1.zoom, 0.0f);
    rig.RunView1();
    EXPECT_NE(std::memcmp(&before, &rig.player1.viewMatrix, sizeof before), 0);
}

// Player 1 starts outside the fence. View 1's frame sets the bounce and the fence, and steps the
// lightning from frame 1 to 2. View 2's frame draws that lightning but leaves its frame at 2. Each
// view draws one lightning quad and two glow quads, six DrawPrimitive calls in all.
TEST(Frame, FenceLightningShownInBothViewsAdvancedInOne) {
    SoundSlots sounds;
    FrameRig rig;
    rig.player1.position = D3DXVECTOR3(300.0f, 0.0f, 110.0f);   // outside the fence
    rig.player1.speed = 2.0f;
    rig.controls1.thrust = 1;
    rig.RunView1();
    EXPECT_EQ(rig.player1.collided, 1);
    EXPECT_EQ(rig.player1.fenceActive, 1);
    EXPECT_EQ(rig.player1.lightningFrame, 2u);
    rig.RunView2();
    EXPECT_EQ(rig.player1.lightningFrame, 2u);
    EXPECT_EQ(rig.device.Count("DrawPrimitive"), 1u + 2u + 1u + 2u) << "lightning and glows in each view";
}

// Player 1 at stored (30, -40) heading 0.5, leaning with a skid of 2, bouncing
// off the fence and firing; player 2 at (-10, 20) heading 2.0, bouncing too,
// with one missile in flight.
void SetUpBusyFrame(FrameRig& rig) {
    rig.player1.position = D3DXVECTOR3(30.0f, 0.0f, -40.0f);
    rig.player1.heading = 0.5f;
    rig.player1.skid = 2.0f;
    rig.player1.collided = 1;
    rig.player1.fenceActive = 1;
    rig.player1.fencePoint = {-25.0f, 60.0f, 2.0f};
    rig.controls1.fire = 1;
    rig.player2.position = D3DXVECTOR3(-10.0f, 0.0f, 20.0f);
    rig.player2.heading = 2.0f;
    rig.player2.collided = 1;
    rig.player2.fenceActive = 1;
    rig.player2.fencePoint = {12.0f, 0.0f, 4.0f};
    // The missile is made through LaunchMissile on a copy of player 2 placed at (50, -90) with
    // heading 5.5, so it is set up as a real launch would set it.
    gametest::AddMissile(rig.player2, 50.0f, -90.0f, 5.5f);
}

TEST(Frame, EveryDrawingInItsOrderAndAtItsPlace) {
    SoundSlots sounds;
    FrameRig rig;
    SetUpBusyFrame(rig);
    rig.RunView1();
    // The recoil at speed 0 leaves the ship where it was and the speed at -0.2,
    // so the glows are drawn at a scale of -0.02.
    const struct {
        const char* what;
        Placement place;
    } drawings[] = {
        {"first heart", {10.0f, -5.0f, 20.0f, 1.0f, 0.0f}},
        {"second heart", {5.0f, -5.0f, 20.0f, 1.0f, 0.0f}},
        {"third heart", {0.0f, -5.0f, 20.0f, 1.0f, 0.0f}},
        {"own ship", {0.0f, -15.0f, 0.0f, 0.87758f, -0.47943f}},
        {"own missile, launched this frame", {0.0f, -15.0f, 0.0f, 1.0f, 0.0f}},
        {"maze", {7.1505f, -15.0f, -49.4861f, 0.87758f, 0.47943f}},
        {"other ship", {6.3378f, -15.0f, -71.8320f, 0.07074f, -0.99749f}},
        {"other's missile", {6.4196f, -15.0f, 53.4676f, 0.28366f, 0.95892f}},
        {"own lightning", {0.3245f, -15.0f, -114.1267f, 0.07074f, -0.99749f}},
        {"other's lightning", {-3.3805f, -15.0f, -43.7330f, -0.93646f, 0.35078f}},
        {"first glow", {14.4607f, -18.0f, -12.2436f, -0.02f, 0.0f}},
        {"second glow", {1.6480f, -18.0f, -19.5765f, -0.02f, 0.0f}},
    };
    std::vector<D3DMATRIX> worlds = WorldTransforms(rig.device);
    // Twelve world transforms: the nine of a quiet frame plus the other's missile and the two
    // lightnings, in the order of the table above.
    ASSERT_EQ(worlds.size(), 12u);
    for (size_t i = 0; i < worlds.size(); i++) {
        ExpectPlacedAt(worlds[i], drawings[i].place, drawings[i].what);
        // Entries 10 and 11 are the glows, whose _22 holds the speed-based scale (-0.02) instead
        // of the identity's 1.
        ExpectOnlyPlaceAndTurnWritten(worlds[i], drawings[i].what, i >= 10 ? -0.02f : 1.0f);
    }
    // The frame draws through player 1's own world matrix. Afterwards it holds the second glow's
    // place, with the turn reset and _22 back at 1, and player 2's matrix has only place and turn
    // written too.
    ExpectOnlyPlaceAndTurnWritten(rig.player1.worldMatrix, "player 1's matrix afterwards");
    ExpectPlacedAt(rig.player1.worldMatrix, {1.6480f, -18.0f, -19.5765f, 1.0f, 0.0f},
                   "player 1's matrix afterwards: the second glow's place, no scale");
    ExpectOnlyPlaceAndTurnWritten(rig.player2.worldMatrix, "player 2's matrix afterwards");
    // Firing at speed 0 leaves the stored position alone and only sets the speed to -0.2.
    EXPECT_EQ(rig.player1.position.x, 30.0f);
    EXPECT_EQ(rig.player1.position.z, -40.0f);
    EXPECT_FLOAT_EQ(rig.player1.speed, -0.2f);
}

// A model of one subset drawn with a fake mesh, whose draws the shared log names.
struct OneSubsetModel {
    // The fake mesh takes the label under which its draws appear in the shared log.
    explicit OneSubsetModel(const std::string& label) : mesh(label) {}
    // The model record is given pointers into this object, so the object must outlive every frame
    // that draws the model.
    void Into(ModelRecord& model) {
        model.materials = &material;
        model.textures = &texture;
        model.materialCount = 1;
        model.mesh = &mesh;
    }
    fakes::FakeMesh mesh;
    D3DMATERIAL9 material{};
    IDirect3DTexture9* texture = nullptr;
};

// The calls of a frame that show its steps, from the shared log: each transform
// named by its kind, each of the view's textures by its place in the five, each
// mesh drawn by its name; render states, streams, vertex formats, materials and
// the meshes' own (empty) textures left out.
std::vector<std::string> FrameCalls(const FrameRig& rig) {
    std::vector<std::string> names;
    // This works only if each device call also appears in the shared log as one "Device." entry,
    // in the same order; at() throws if the log holds more such entries than the device recorded.
    size_t next = 0;   // the device call that the next "Device." entry is
    for (const std::string& entry : fakes::SharedLog()) {
        // Entries not starting with "Device." are mesh draws, named by the text before
        // ".DrawSubset". If that suffix is missing, find gives npos and substr keeps the whole
        // entry.
        if (entry.rfind("Device.", 0) != 0) {
            names.push_back("draw " + entry.substr(0, entry.find(".DrawSubset")));
            continue;
        }
        const fakes::Call& call = rig.device.calls.at(next++);
        const std::string& name = call.name;
        if (name == "SetTransform") {
            // A SetTransform with no recorded numbers gets kind -1, which names it "other
            // transform".
            const double kind = call.numbers.empty() ? -1 : call.numbers[0];
            names.push_back(kind == D3DTS_WORLD ? "world" : kind == D3DTS_VIEW ? "view"
                            : kind == D3DTS_PROJECTION ? "projection" : "other transform");
        } else if (name == "SetTexture") {
            // The texture is the call's last pointer argument. A texture that is none of the
            // view's five, such as a mesh's null texture, adds no name, so those calls drop out of
            // the list.
            const void* texture = call.pointers.empty() ? nullptr : call.pointers.back();
            for (int i = 0; i < 5; i++)
                if (texture && texture == rig.textures[i]) names.push_back("texture " + std::to_string(i));
        } else if (name != "SetRenderState" && name != "SetStreamSource" && name != "SetFVF" &&
                   name != "SetMaterial") {
            names.push_back(name);
        }
    }
    return names;
}

TEST(Frame, CallsInTheFrameOrder) {
    SoundSlots sounds;
    FrameRig rig;
    // Five distinct fake textures, so each SetTexture can be named by its index.
    std::vector<std::unique_ptr<fakes::FakeTexture>> textures;
    for (int i = 0; i < 5; i++) {
        textures.emplace_back(new fakes::FakeTexture(4, 4, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED));
        rig.textures[i] = textures.back().get();
    }
    OneSubsetModel ownShip("own ship"), otherShip("other ship"), maze("maze"), missile("missile"),
        heart("heart");
    ownShip.Into(rig.ship1);
    otherShip.Into(rig.ship2);
    maze.Into(rig.maze);
    missile.Into(rig.missile);
    heart.Into(rig.heart);
    SetUpBusyFrame(rig);
    // Lightning picks its texture by its frame: player 1 starts at frame 1 and draws with texture
    // 1, and player 2 at frame 3 draws with texture 3. The glows use texture 0.
    rig.player2.lightningFrame = 3;
    // Anything logged during setup is dropped. FrameCalls reads device calls from index 0, so the
    // rig's device must also hold no earlier calls.
    fakes::SharedLog().clear();
    rig.RunView1();
    const std::vector<std::string> expected = {
        "Clear", "BeginScene",
        "SetLight", "LightEnable",
        "view", "projection",
        "world", "draw heart", "world", "draw heart", "world", "draw heart",
        "world", "draw own ship",
        "world", "draw missile",                // own, launched this frame
        "world", "draw maze",
        "world", "draw other ship",
        "world", "draw missile",                // the other's
        "texture 1", "world", "DrawPrimitive",  // own lightning, its first frame
        "texture 3", "world", "DrawPrimitive",  // the other's lightning, at its frame
        "texture 0", "world", "DrawPrimitive", "world", "DrawPrimitive",   // glows
        "EndScene", "Present",
    };
    EXPECT_EQ(FrameCalls(rig), expected);
    // The glows' additive drawing is switched off again before the scene ends.
    const size_t last = rig.device.calls.size();
    std::vector<std::vector<double>> statesAfterGlows;
    // Walks back from the last call to the last DrawPrimitive (the second glow), collecting the
    // render states set after it. The `i-- > 0` form stops after index 0 without the unsigned
    // index wrapping.
    for (size_t i = last; i-- > 0 && rig.device.calls[i].name != "DrawPrimitive";)
        if (rig.device.calls[i].name == "SetRenderState") statesAfterGlows.push_back(rig.device.calls[i].numbers);
    EXPECT_NE(std::find(statesAfterGlows.begin(), statesAfterGlows.end(),
                        std::vector<double>{D3DRS_ALPHABLENDENABLE, FALSE}), statesAfterGlows.end());
    EXPECT_NE(std::find(statesAfterGlows.begin(), statesAfterGlows.end(),
                        std::vector<double>{D3DRS_LIGHTING, TRUE}), statesAfterGlows.end());
}

// One frame of view 1 from a given start: what it leaves. Each case turns on
// the order of two steps of the frame.
struct ShipFrame {
    // The ship's state before and after the frame. Position is stored as (x, z), and the height is
    // always 0.
    float x, z, heading, turnRate, speed, zoom;
    BYTE collided, fenceActive;
};

struct OrderCase {
    const char* name;
    ShipFrame start;
    BYTE steering, thrust;   // steering: 0 none, 1 left held, 2 right held
    float otherX, otherZ;
    ShipFrame end;
    bool fenceStopped;
};

// Each case is built so that the opposite order of its two steps gives a different end. For
// example, speed 10.2 is bounded to 10 before the step: the ship moves 3 at heading 0.5 (x +1.438,
// z -2.633), then thrust 1 raises the speed to 10.2 again. In the contact case the other ship is
// 41 away before the move and 38 after, and no bounce is expected. Heading 6.2 plus the turn
// passes the wrap and ends at 0.
const OrderCase kOrderCases[] = {
    {"the turn rate is bounded before steering",
     {-50, -150, 0.5f, 10.4f, 0, 0, 0, 0}, 1, 2, 1000, 1000,
     {-50, -150, 0.7f, 10.2f, -0.2f, 0, 0, 0}, false},
    {"the right turn rate is bounded before steering",
     {-50, -150, 0.5f, -10.4f, 0, 0, 0, 0}, 2, 2, 1000, 1000,
     {-50, -150, 0.3f, -10.2f, -0.2f, 0, 0, 0}, false},
    {"the heading is wrapped after steering",
     {-50, -150, 6.2f, 10.0f, 0, 0, 0, 0}, 1, 2, 1000, 1000,
     {-50, -150, 0.0f, 10.2f, -0.2f, 0, 0, 0}, false},
    {"the speed is bounded before the step",
     {-50, -150, 0.5f, 0, 10.2f, -10, 0, 0}, 0, 1, 1000, 1000,
     {-48.56172f, -152.63275f, 0.5f, 0, 10.2f, -10.3f, 0, 0}, false},
    {"contact is tested before the move",
     {-50, -120, 0.0f, 0, 10.0f, -10, 0, 0}, 0, 1, -50, -161,
     {-50, -123, 0.0f, 0, 10.2f, -10.3f, 0, 0}, false},
    {"touching the other ship starts a bounce",
     {-50, -120, 0.0f, 0, 0, 0, 0, 0}, 0, 2, -50, -150,
     {-50, -120, 0.0f, 0, -0.2f, 0, 1, 0}, false},
    {"a ship driving into a wall stops at it",
     {-50, -78, 0.0f, 0, 10.0f, -10, 0, 0}, 0, 1, 1000, 1000,
     {-50, -78, 0.0f, 0, 10.2f, -10.3f, 0, 0}, false},
    {"a ship bouncing back into a wall stops at it",
     {-50, -78, 3.1415927f, 0, 10.0f, -10, 1, 0}, 0, 1, 1000, 1000,
     {-50, -78, 3.1415927f, 0, 9.8f, -10, 1, 0}, false},
    {"the fence is tested before the move",
     {0, 316, 3.1415927f, 0, 10.0f, -10, 0, 0}, 0, 1, 1000, 1000,
     {0, 319, 3.1415927f, 0, 10.2f, -10.3f, 0, 0}, false},
    {"the zoom is bounded after the move",
     {-50, -150, 0.0f, 0, 0, -19.9f, 0, 0}, 0, 1, 1000, 1000,
     {-50, -150, 0.0f, 0, 0.2f, -20.0f, 0, 0}, false},
    {"the bounce ends this frame, the crackle stops the next",
     {-50, -150, 0.0f, 0, -0.1f, 0, 1, 1}, 0, 2, 1000, 1000,
     {-50, -150, 0.0f, 0, -0.2f, 0, 0, 1}, false},
    {"the crackle stops once the bounce is over",
     {-50, -150, 0.0f, 0, 0, 0, 0, 1}, 0, 2, 1000, 1000,
     {-50, -150, 0.0f, 0, -0.2f, 0, 0, 0}, true},
};

class FrameOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(FrameOrder, OneFrameFromTheStart) {
    const OrderCase& c = GetParam();
    SoundSlots sounds;
    FrameRig rig;
    PlayerState& ship = rig.player1;
    ship.position = D3DXVECTOR3(c.start.x, 0.0f, c.start.z);
    ship.heading = c.start.heading;
    ship.turnRate = c.start.turnRate;
    ship.speed = c.start.speed;
    ship.zoom = c.start.zoom;
    ship.collided = c.start.collided;
    ship.fenceActive = c.start.fenceActive;
    // Case steering 1 holds only left and 2 holds only right; 0 holds neither.
    rig.controls1.steerLeft = c.steering == 1 ? 1 : 0;
    rig.controls1.steerRight = c.steering == 2 ? 1 : 0;
    rig.controls1.thrust = c.thrust;
    rig.player2.position = D3DXVECTOR3(c.otherX, 0.0f, c.otherZ);
    rig.RunView1();
    EXPECT_NEAR(ship.position.x, c.end.x, 1e-4f) << c.name;
    EXPECT_NEAR(ship.position.z, c.end.z, 1e-4f) << c.name;
    EXPECT_NEAR(ship.heading, c.end.heading, 1e-5f) << c.name;
    EXPECT_NEAR(ship.turnRate, c.end.turnRate, 1e-5f) << c.name;
    EXPECT_NEAR(ship.speed, c.end.speed, 1e-5f) << c.name;
    EXPECT_NEAR(ship.zoom, c.end.zoom, 1e-5f) << c.name;
    EXPECT_EQ(ship.collided, c.end.collided) << c.name;
    EXPECT_EQ(ship.fenceActive, c.end.fenceActive) << c.name;
    // The fence crackle counts as stopped only when the fence slot logged a Stop call during the
    // frame.
    const bool stopped = std::find(sounds.log.begin(), sounds.log.end(), "fence.Stop") != sounds.log.end();
    EXPECT_EQ(stopped, c.fenceStopped) << c.name;
    // Even when player 1 touches player 2, only the frame's own player is marked as bouncing.
    EXPECT_EQ(rig.player2.collided, 0) << c.name << ": a frame sets only its own player's flag";
}

INSTANTIATE_TEST_SUITE_P(Frame, FrameOrder, ::testing::ValuesIn(kOrderCases), gametest::CaseName());

// Fire state and timer at the start of a frame: what the frame leaves.
struct FireCase {
    const char* name;
    BYTE fire;
    DWORD fireTimer;
    int gameOverTicks;
    BYTE fireAfter;
    DWORD timerAfter;
    size_t missilesAfter;
};

// The rows show fire 1 as a pending request and 2 as launched, with the timer counting frames.
// From 0, a request launches and the timer goes to 1. From 10, the step past it re-arms, clearing
// fire and the timer in the same frame as a launch. With the counter at 60, no missile leaves:
// timer 3 only steps to 4, and timer 10 still re-arms.
const FireCase kFireCases[] = {
    {"a request is served", 1, 0, 0, 2, 1, 1},
    {"a launch and the re-arm in one frame", 1, 10, 0, 0, 0, 1},
    {"the re-arm clears a launched state", 2, 10, 0, 0, 0, 0},
    {"after the cut-off the re-arm clears a pending request", 1, 10, 60, 0, 0, 0},
    {"after the cut-off a request stays pending", 1, 3, 60, 1, 4, 0},
};

class FrameFire : public ::testing::TestWithParam<FireCase> {};

TEST_P(FrameFire, LaunchComesBeforeTheFireTimer) {
    const FireCase& c = GetParam();
    FrameRig rig;
    // The test expects the launch to succeed from this stored position.
    rig.player1.position = D3DXVECTOR3(-50.0f, 0.0f, -150.0f);   // in the open
    rig.controls1.fire = c.fire;
    rig.player1.fireTimer = c.fireTimer;
    g_GameOverTicks = c.gameOverTicks;
    rig.RunView1();
    EXPECT_EQ(rig.controls1.fire, c.fireAfter) << c.name;
    EXPECT_EQ(rig.player1.fireTimer, c.timerAfter) << c.name;
    EXPECT_EQ(gametest::CountMissiles(rig.player1), c.missilesAfter) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Frame, FrameFire, ::testing::ValuesIn(kFireCases), gametest::CaseName());

}  // namespace
