// Steering: the turn rate builds while a key is held and dies away after it,
// the heading follows the rate, and the skid leans the ship.
#include "game/game.h"

static const double TURN_SCALE = 0.02;
static const float TURN_STEP = 0.2f;
static const float SKID_STEP = 0.1f;
static const double SKID_BOUND = 12.566370616;
static const float SKID_LIMIT = 12.566371f;

static void TurnBy(PlayerState* player, float rateStep, float skidStep)
{
    player->heading = (float)(player->heading + player->turnRate * TURN_SCALE);
    player->turnRate += rateStep;
    player->skid += skidStep;
}

// Six rows, each tested on what the rows before it left.
void SteerShip(const ControlState* controls, PlayerState* player)
{
    // Left held: the left turn grows.
    if (controls->steerLeft == 1 && player->turnRate >= 0.0f) {
        TurnBy(player, TURN_STEP, SKID_STEP);
        if (player->skid > SKID_BOUND) player->skid = SKID_LIMIT;
    }
    // Right held: the right turn grows.
    if (controls->steerRight == 1 && player->turnRate <= 0.0f) {
        TurnBy(player, -TURN_STEP, -SKID_STEP);
        if (player->skid < -SKID_BOUND) player->skid = -SKID_LIMIT;
    }
    // Right held against a left turn.
    if (controls->steerRight == 1 && player->turnRate >= 0.0f) {
        TurnBy(player, -TURN_STEP, -SKID_STEP);
        if (player->skid < 0.0f) player->skid = 0.0f;
    }
    // Left released: the left turn dies away.
    if (controls->steerLeft == 2 && player->turnRate >= 0.0f) {
        TurnBy(player, -TURN_STEP, -SKID_STEP);
        if (player->skid < 0.0f) player->skid = 0.0f;
    }
    // Left held against a right turn.
    if (controls->steerLeft == 1 && player->turnRate <= 0.0f) {
        TurnBy(player, TURN_STEP, SKID_STEP);
        if (player->skid > 0.0f) player->skid = 0.0f;
    }
    // Right released: the right turn dies away.
    if (controls->steerRight == 2 && player->turnRate <= 0.0f) {
        TurnBy(player, TURN_STEP, SKID_STEP);
        if (player->skid > 0.0f) player->skid = 0.0f;
    }
}
