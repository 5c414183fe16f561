// Window system: filled in by the window-system work.
#pragma once
#include <windows.h>
