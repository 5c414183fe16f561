// The maze's walls as the rules know them: thirty faces of eleven slabs, and
// the test that keeps a ship's circle out of them.
#include "game/game.h"

// end0, end1, line. Groups: A rows 0-6 (faces on Z = line, met moving +Z),
// B rows 7-14 (X = line, met moving -X), C rows 15-22 (Z = line, met moving
// -Z), D rows 23-29 (X = line, met moving +X). In C and D end0 is the high end.
const WallSegment g_Walls[30] = {
    {-90, 100, 100},    // A
    {0, 200, 0},
    {-100, 100, -90},
    {-100, 200, -200},
    {-200, -100, -250},
    {-190, -100, 190},
    {0, 190, 190},
    {190, 200, -100},   // B
    {-250, -240, -100},
    {-80, 100, -90},
    {100, 110, 100},
    {-90, -80, 100},
    {0, 200, 200},
    {-200, -100, 200},
    {-240, 190, -190},
    {-100, -200, 200},  // C
    {200, 0, 200},
    {100, -100, 110},
    {190, 0, 10},
    {100, -90, -80},
    {200, 190, -100},
    {190, -100, -190},
    {-100, -190, -240},
    {200, -250, -200},  // D
    {110, -90, -100},
    {-190, -200, -100},
    {200, 190, 0},
    {10, 0, 0},
    {190, 10, 190},
    {-100, -190, 190},
};

static const unsigned WALL_COUNT = sizeof(g_Walls) / sizeof(g_Walls[0]);

static float WallEnd(const WallSegment& wall, BYTE which)
{
    return which ? wall.end1 : wall.end0;
}

// Tests rows firstWall up to endWall in order; the first face the ship's circle
// reaches takes back the across part of this frame's move (undo) and ends the test.
void ResolveWallContacts(PlayerState* player, float firstWall, float endWall, float* scratch,
                         BYTE lowEnd, BYTE highEnd, float undo)
{
    const float p = -scratch[0];
    const float q = -scratch[1];
    const float r = player->radius;

    // Never a row outside the table, whatever range is asked for.
    unsigned row = firstWall > 0.0f ? (unsigned)firstWall : 0;
    for (; row < WALL_COUNT && (float)row < endWall; row++) {
        const WallSegment& wall = g_Walls[row];
        const float low = WallEnd(wall, lowEnd);
        const float high = WallEnd(wall, highEnd);

        if (!(p + r > wall.line && p - r < wall.line)) {
            continue;
        }
        bool contact = false;
        if (q > low && q < high) {
            contact = true;     // the centre lies beside the face
        } else if (q + r > low && q - r < high) {
            const float across = (p - wall.line) * (p - wall.line);
            if (r * r > across + (q - low) * (q - low) ||
                r * r > across + (q - high) * (q - high)) {
                contact = true; // an end of the face lies inside the circle
            }
        }
        if (contact) {
            scratch[0] = undo + scratch[0];
            return;
        }
    }
}
