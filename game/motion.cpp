// Ship motion: bounds on turn and speed, this frame's step, contact with the
// other ship and the outer fence, the move itself and the walls' say on it.
#include <cmath>
#include "game/game.h"
#include "app/sound.h"

static const double STEP_SCALE = 0.3;
static const float FENCE_RADIUS_SQUARED = 100000.0f;

void ClampTurnRate(PlayerState* player)
{
    if (player->turnRate < -10.0f) player->turnRate = -10.0f;
    if (player->turnRate > 10.0f) player->turnRate = 10.0f;
}

void WrapHeading(PlayerState* player)
{
    if (player->heading > 6.283185307) player->heading = 0.0f;
    if (player->heading < 0.0f) player->heading = 6.2831855f;
}

// The bounce is over: silence the fence.
void StopFenceSound(PlayerState* player)
{
    if (player->collided == 0 && player->fenceActive == 1) {
        if (g_Sounds[SOUND_FENCE]) g_Sounds[SOUND_FENCE]->Stop();
        player->fenceActive = 0;
    }
}

// Leaving the speed range ends a bounce.
void ClampSpeed(PlayerState* player)
{
    if (player->speed < 0.0f) {
        player->speed = 0.0f;
        player->collided = 0;
    }
    if (player->speed > 10.0f) {
        player->speed = 10.0f;
        player->collided = 0;
    }
}

ShipStep ComputeStepComponents(const PlayerState* player)
{
    const double distance = player->speed * STEP_SCALE;
    ShipStep step;
    step.cosStep = (float)(std::cos((double)player->heading) * distance);
    step.sinStep = (float)(std::sin((double)player->heading) * distance);
    return step;
}

// Positions from before this frame's move; only the own flag is set.
void TestShipContact(PlayerState* player, const PlayerState* other)
{
    const float reach = player->radius + other->radius;
    const float dx = other->position.x - player->position.x;
    const float dz = other->position.z - player->position.z;
    if (reach * reach > dx * dx + dz * dz) {
        player->collided = 1;
    }
}

// Outside the fence: bounce, mark the crossing and restart the crackle.
void TestFence(PlayerState* player)
{
    const float x = player->position.x;
    const float z = player->position.z;
    if (z * z + x * x > FENCE_RADIUS_SQUARED) {
        player->collided = 1;
        player->fencePoint.x = x;
        player->fencePoint.z = z;
        player->fencePoint.heading = player->heading;
        if (g_Sounds[SOUND_FENCE]) {
            g_Sounds[SOUND_FENCE]->SetCurrentPosition(0);
            g_Sounds[SOUND_FENCE]->Play(0, 0, 0);
        }
        player->fenceActive = 1;
    }
}

// Recoil while bouncing; otherwise forward, speeding up or slowing down.
void MoveShip(PlayerState* player, const ControlState* controls, ShipStep step)
{
    if (controls->thrust == 0) {
        return;     // no poll yet
    }
    if (player->collided == 1) {
        NudgeShip(player, step.cosStep, -step.sinStep, -0.2f, 0.0f);
    } else if (controls->thrust == 1) {
        NudgeShip(player, -step.cosStep, step.sinStep, 0.2f, -0.3f);
    } else if (controls->thrust == 2) {
        NudgeShip(player, -step.cosStep, step.sinStep, -0.2f, 0.3f);
    }
}

void NudgeShip(PlayerState* player, float dz, float dx, float dSpeed, float dZoom)
{
    player->position.z += dz;
    player->position.x += dx;
    player->speed += dSpeed;
    player->zoom += dZoom;
}

void ClampZoom(PlayerState* player)
{
    if (player->zoom > 0.0f) player->zoom = 0.0f;
    if (player->zoom < -20.0f) player->zoom = -20.0f;
}

// A recoil moved the ship the other way, so its undo is the other way too.
void NegateUndoValues(const PlayerState* player, ShipStep* step)
{
    if (player->collided == 1) {
        step->sinStep *= -1.0f;
        step->cosStep *= -1.0f;
    }
}

// One group of faces: across and along in the group's order, tested, copied back.
static void PassWallGroup(PlayerState* player, float firstWall, float endWall, bool acrossIsZ,
                          BYTE lowEnd, BYTE highEnd, float undo)
{
    float scratch[2];
    float* across = acrossIsZ ? &player->position.z : &player->position.x;
    float* along = acrossIsZ ? &player->position.x : &player->position.z;
    scratch[0] = *across;
    scratch[1] = *along;
    ResolveWallContacts(player, firstWall, endWall, scratch, lowEnd, highEnd, undo);
    *across = scratch[0];
    *along = scratch[1];
}

// Each group while the ship heads toward its faces, all four while it recoils.
void PassWalls(PlayerState* player, ShipStep step)
{
    const bool recoiling = player->collided == 1;
    const float heading = player->heading;

    if (recoiling || (0.0f <= heading && heading < 1.5708) ||
        (4.7124 <= heading && heading < 6.283185307)) {
        PassWallGroup(player, 0.0f, 7.0f, true, 0, 1, step.cosStep);
    }
    if (recoiling || (0.0f <= heading && heading < 3.141592654)) {
        PassWallGroup(player, 7.0f, 15.0f, false, 0, 1, -step.sinStep);
    }
    if (recoiling || (1.570796327 <= heading && heading < 4.71238898)) {
        PassWallGroup(player, 15.0f, 23.0f, true, 1, 0, step.cosStep);
    }
    if (recoiling || (3.141592654 <= heading && heading < 6.283185307)) {
        PassWallGroup(player, 23.0f, 30.0f, false, 1, 0, -step.sinStep);
    }
}
