// Direct3D 9: filled in by the Direct3D work.
#pragma once
#include <windows.h>
#include <d3d9types.h>
