// Missiles: launched from the ship's centre, flying 4 units a frame of their
// owner's view until a wall band, the other ship or the edge of the field.
#include <cmath>
#include <new>
#include "game/game.h"
#include "math/vecmath.h"
#include "app/transforms.h"
#include "app/models.h"
#include "app/sound.h"

static const double FLIGHT_STEP = 4.0;
static const float WALL_BAND = 20.0f;
static const float FIELD_RADIUS_SQUARED = 100000.0f;

// Appended at the end of the list; with no memory left nothing is launched.
void LaunchMissile(PlayerState* player)
{
    MissileNode* node = new (std::nothrow) MissileNode;
    if (!node) {
        return;
    }
    node->position.x = player->position.x;
    node->position.z = player->position.z;
    node->heading = player->heading;
    node->next = nullptr;

    if (!player->missiles) {
        node->previous = nullptr;
        player->missiles = node;
        return;
    }
    MissileNode* last = player->missiles;
    while (last->next) {
        last = last->next;
    }
    node->previous = last;
    last->next = node;
}

// Placement of a missile in the viewer's frame, turned by the viewer's heading
// less the missile's.
static void PlaceMissile(D3DMATRIX& world, const PlayerState* viewer, const MissileNode* node)
{
    const float dx = viewer->position.x - node->position.x;
    const float dz = viewer->position.z - node->position.z;
    const double h = viewer->heading;
    world._41 = (float)(dx * std::cos(h) + dz * std::sin(h));
    world._43 = (float)(dz * std::cos(h) - dx * std::sin(h));
    SetMatrixRotationY(world, viewer->heading - node->heading);
}

// Each own missile is drawn where it stands, then moved one flight step.
void DrawAndAdvanceMissiles(IDirect3DDevice9** device, ModelRecord* missile, PlayerState* player,
                            MissileNode* first)
{
    for (MissileNode* node = first; node; node = node->next) {
        PlaceMissile(player->worldMatrix, player, node);
        ApplyWorldTransform(&player->worldMatrix, device);
        DrawModel(missile->materialCount, missile, device, &missile->mesh);

        const double heading = node->heading;
        node->position.x = (float)(node->position.x + FLIGHT_STEP * std::sin(heading));
        node->position.z = (float)(node->position.z - FLIGHT_STEP * std::cos(heading));
    }
}

// Within the band of a face of groups A (Z faces) or B (X faces).
static bool MissileInWallBand(const MissileNode* node)
{
    const float x = node->position.x;
    const float z = node->position.z;
    for (int row = 0; row < 7; row++) {
        const WallSegment& wall = g_Walls[row];
        const float across = z + wall.line;
        if (-WALL_BAND < across && across < WALL_BAND && wall.end0 < -x && -x < wall.end1) {
            return true;
        }
    }
    for (int row = 7; row < 15; row++) {
        const WallSegment& wall = g_Walls[row];
        const float across = x + wall.line;
        if (-WALL_BAND < across && across < WALL_BAND && wall.end0 < -z && -z < wall.end1) {
            return true;
        }
    }
    return false;
}

static bool MissileHitsShip(const MissileNode* node, const PlayerState* other)
{
    const float dz = other->position.z - node->position.z;
    const float dx = other->position.x - node->position.x;
    return dz * dz + dx * dx < other->radius * other->radius;
}

// The impact, the spinning heart, the energy lost and perhaps the end begun.
static void ApplyMissileHit(PlayerState* other)
{
    if (g_Sounds[SOUND_IMPACT]) {
        g_Sounds[SOUND_IMPACT]->SetCurrentPosition(0);
        g_Sounds[SOUND_IMPACT]->Play(0, 0, 0);
    }
    other->heartSpin = 0.2f;
    other->energy = other->energy - 0.1f;
    if (other->energy < 0.0f && g_GameOverTicks == 0) {
        g_GameOverTicks = 1;
    }
}

static bool MissileOutsideField(const MissileNode* node)
{
    const float x = node->position.x;
    const float z = node->position.z;
    return z * z + x * x > FIELD_RADIUS_SQUARED;
}

// The first test that holds removes the missile; a wall stops it before a hit.
static bool MissileRemoved(const MissileNode* node, PlayerState* other)
{
    if (MissileInWallBand(node)) {
        return true;
    }
    if (MissileHitsShip(node, other)) {
        ApplyMissileHit(other);
        return true;
    }
    return MissileOutsideField(node);
}

void CheckMissileHits(PlayerState* player, PlayerState* other, MissileNode* first)
{
    MissileNode* node = first;
    while (node) {
        if (MissileRemoved(node, other)) {
            UnlinkMissile(&player->missiles, &node);
            MissileNode* removed = node;
            node = removed->next;
            delete removed;
        } else {
            node = node->next;
        }
    }
}

// Takes the node out of the list; the node itself and its slot are left as they are.
void UnlinkMissile(MissileNode** head, MissileNode** node)
{
    MissileNode* n = *node;
    if (n->previous) {
        n->previous->next = n->next;
        if (n->next) {
            n->next->previous = n->previous;
        }
    } else {
        *head = n->next;
        if (*head) {
            (*head)->previous = nullptr;
        }
    }
}

// The other player's missiles where their owner's last frame left them.
void DrawOpponentMissiles(IDirect3DDevice9** device, PlayerState* viewer, PlayerState* other,
                          ModelRecord* missile, MissileNode* first)
{
    for (MissileNode* node = first; node; node = node->next) {
        other->worldMatrix._42 = -15.0f;
        PlaceMissile(other->worldMatrix, viewer, node);
        ApplyWorldTransform(&other->worldMatrix, device);
        DrawModel(missile->materialCount, missile, device, &missile->mesh);
    }
}
