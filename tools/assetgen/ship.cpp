// The ships: a flat hull, nose toward +Z, a cockpit, a fin and two engines
// whose nozzles end just before the engine glows at (±7.3, -3, -16.8).
#include "meshes_build.h"
#include "meshes_shapes.h"

XMesh BuildShipMesh(const char* name, float red, float green, float blue) {
    XMesh mesh;
    mesh.name = name;
    mesh.materials = {Matte(red, green, blue), Matte(0.15f, 0.2f, 0.3f), Matte(0.55f, 0.55f, 0.6f)};
    const uint32_t hull = 0, glass = 1, metal = 2;
    AddPrism(mesh, {{0, 16}, {5, 7}, {12, -8}, {12, -12}, {4, -14}, {-4, -14}, {-12, -12}, {-12, -8}, {-5, 7}},
             -1.5f, 1.5f, hull);
    AddBox(mesh, -2.5f, 2.5f, 1.5f, 3.5f, -3.0f, 7.0f, glass);
    AddBox(mesh, -0.5f, 0.5f, 1.5f, 6.0f, -14.0f, -8.0f, hull);
    AddBox(mesh, 4.3f, 10.3f, -5.0f, -1.0f, -16.5f, -6.0f, metal);
    AddBox(mesh, -10.3f, -4.3f, -5.0f, -1.0f, -16.5f, -6.0f, metal);
    return mesh;
}
