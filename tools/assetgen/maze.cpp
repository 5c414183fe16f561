// The maze: the eleven wall slabs that the game's walls table describes, each
// 10 units thick, standing on a floor that reaches past the outer fence.
#include "meshes_build.h"
#include "meshes_shapes.h"

namespace {

struct Slab {
    float x0, x1, z0, z1;
};

const Slab kSlabs[11] = {
    {-100, 100, 100, 110}, {0, 200, 0, 10},       {-100, 100, -90, -80}, {-100, 200, -200, -190},
    {-200, -100, -250, -240}, {-200, -100, 190, 200}, {0, 200, 190, 200}, {-100, -90, -90, 110},
    {190, 200, 0, 200},     {190, 200, -200, -100}, {-200, -190, -250, 200},
};

const float kFloorHalf = 330.0f;      // the fence circle has radius about 316
const float kFloorTextureScale = 0.05f;  // one tile of the floor texture per 20 units
const float kWallTextureScale = 1.0f / 14.0f;  // one panel per wall height (14)

}  // namespace

XMesh BuildMazeMesh() {
    XMesh mesh;
    mesh.name = "laby";
    XMaterial floor = Matte(0.35f, 0.5f, 0.35f);
    floor.texture = kMazeFloorTexture;
    XMaterial wall = Matte(1.0f, 1.0f, 1.0f);
    wall.texture = kMazeWallTexture;
    mesh.materials = {wall, floor};
    const uint32_t walls = 0, ground = 1;
    AddFace(mesh,
            {{-kFloorHalf, kMazeFloorY, -kFloorHalf}, {-kFloorHalf, kMazeFloorY, kFloorHalf},
             {kFloorHalf, kMazeFloorY, kFloorHalf}, {kFloorHalf, kMazeFloorY, -kFloorHalf}},
            {0, 1, 0}, ground, kFloorTextureScale);
    for (const Slab& s : kSlabs)
        AddBox(mesh, s.x0, s.x1, kMazeFloorY, kMazeWallTopY, s.z0, s.z1, walls, kWallTextureScale);
    return mesh;
}
